/*
 * Sends every printed report down one path. Each public print function fills a PrintJob with its
 * error place, log event and report painter, and hands it to run. run opens the print dialog with
 * this run's last destination offered, and may ask for hidden fields through afterDialog. It then
 * paints the pages directly or through a preview, clears the status panel and progress, and logs
 * the event on success. The last destination lives in a function-local static. The entry prints
 * share a FieldSelection, whose kept value carries hidden fields from a print of all entries on to
 * later prints.
 */
#include "ui/output/PrintCommands.h"

#include "config/ProgramState.h"
#include "entries/DateText.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "platform/ErrorBoxes.h"
#include "platform/ReportPrinter.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "ui/ModalRun.h"
#include "ui/output/FrmHideFields.h"

#include <QPrinter>

namespace {

const QString PlaceAll = QStringLiteral("FRM_MAIN: MNU_PRINT_ALL_CLICK");
const QString PlaceCurrent = QStringLiteral("FRM_MAIN: MNU_PRINT_CURRENT_CLICK");
const QString PlaceTitles = QStringLiteral("FRM_MAIN: MNU_PRINT_TITLES");
const QString PlaceExpired = QStringLiteral("FRM_EXPIRATIONS: CMD_PRINT_CLICK");
const QString PlaceLog = QStringLiteral("FRM_LOG: CMD_PRINT_CLICK");

// Where the last print of this run went: the print dialog offers it again
// instead of its own default file.
struct LastDestination
{
    QString file;     // a PDF file
    QString printer;  // or a printer
};

LastDestination& lastDestination()
{
    static LastDestination last;
    return last;
}

void offerLastDestination(QPrinter& printer)
{
    const LastDestination& last = lastDestination();
    // A remembered PDF file wins over a printer; with neither remembered, the QPrinter keeps its
    // own defaults.
    if (!last.file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(last.file);
    } else if (!last.printer.isEmpty()) {
        printer.setPrinterName(last.printer);
    }
}

void rememberDestination(const QPrinter& printer)
{
    LastDestination& last = lastDestination();
    // Only a PDF with a file name, or a native printer with a name, is remembered. Either one
    // replaces both fields, so at most one of them is ever set.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        last = LastDestination{printer.outputFileName(), QString()};
    else if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        last = LastDestination{QString(), printer.printerName()};
}

QDateTime now(const ProgramState& s)
{
    return s.clock ? s.clock->now() : QDateTime::currentDateTime();
}

Reports::HeaderInfo headerInfo(const ProgramState& s, const QString& totalEntries)
{
    const HeaderRecord& h = s.file.header;
    const QDateTime when = now(s);
    // Directory and title are joined with no separator added, e.g. "docs/" and "bank" give
    // "docs/bank.TSP".
    return Reports::HeaderInfo{FixedText::trimmed(h.text(HeaderField::FileDirectory))
                                   + FixedText::trimmed(h.text(HeaderField::FileTitle)) + QStringLiteral(".TSP"),
                               DateText::shortDate(when.date()), longTimeText(when.time()), totalEntries};
}

struct PrintJob
{
    QString place;
    const char* event;
    // Set only by the all-entries print, whose log line names the device.
    bool eventNamesPrinter = false;
    // Runs after the print dialog; false ends the command quietly.
    std::function<bool()> afterDialog;
    std::function<void(Reports::ReportSink&)> report;
};

bool run(PrintContext& p, const PrintJob& job)
{
    // A null target falls back to the system print dialog, which lives on the stack for this call.
    SystemPrintTarget system;
    PrintTarget& target = p.target ? *p.target : system;
    QPrinter printer(QPrinter::HighResolution);
    offerLastDestination(printer);
    const double margin = Reports::Page::MarginMm;
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    const PrintTarget::Choice choice = target.choosePrinter(printer, p.parent);
    if (choice == PrintTarget::Choice::Cancelled)
        return false;
    // Remembered as soon as the dialog is accepted, even if afterDialog or painting later ends the
    // command.
    rememberDestination(printer);
    if (job.afterDialog && !job.afterDialog())
        return false;

    Error error;
    // Keeps the paint error for after printing; the false return also tells a preview that
    // painting failed.
    const auto paintPages = [&](QPrinter& on) {
        error = ReportPrinting::paint(on, job.report);
        return !error;
    };
    // A preview paints through the target's preview window; any other choice paints straight onto
    // the printer.
    const bool printed = choice == PrintTarget::Choice::Preview ? target.preview(printer, p.parent, paintPages)
                                                                : paintPages(printer);
    // Progress and status are cleared on every outcome after painting; with the QtPrompter, the
    // empty status also enables the main window again.
    p.prompter.progress(0);
    p.prompter.status(QString());
    if (error) {
        showStandardError(p.prompter, error, job.place);
        return false;
    }
    if (!printed)
        return false; // the preview was closed without printing
    // Logged only after a successful print; a failing log write shows an error, but the print
    // still counts as done.
    if (p.state.log) {
        const QString details = job.eventNamesPrinter ? ReportPrinting::deviceName(printer) : QString();
        if (const Error e = p.state.log->append(job.event, details))
            showStandardError(p.prompter, e, job.place);
    }
    return true;
}

// FRM_HIDE_FIELDS over the window that prints; false when it was closed by
// the program (exit) rather than by OK.
bool chooseFields(PrintContext& p, Reports::HiddenFields& chosen)
{
    bool ok = false;
    // chosen is also the starting selection. ok turns true only through accepted, which only OK
    // triggers here, while a close by the program rejects and leaves chosen unchanged.
    runModalWith<FrmHideFields>(
        p.parent, nullptr,
        [&](FrmHideFields& dialog) {
            QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] {
                chosen = dialog.selection();
                ok = true;
            });
        },
        chosen, p.prompter, p.state.config.TOOL_TIPS != 0);
    return ok;
}

} // namespace

bool printAllEntries(PrintContext& p, const std::vector<int>& listOrder, const QString& totalEntries,
                     FieldSelection& fields)
{
    Reports::HiddenFields hidden = fields.start();
    PrintJob job;
    job.place = PlaceAll;
    job.event = LogEvent::AllEntriesPrinted;
    job.eventNamesPrinter = true;
    job.afterDialog = [&] {
        if (!chooseFields(p, hidden))
            return false;
        // Kept for the next print of this run.
        fields.kept = hidden;
        return true;
    };
    job.report = [&](Reports::ReportSink& sink) {
        const EntryTable& table = p.state.file.table;
        Reports::allEntries(
            sink, headerInfo(p.state, totalEntries), hidden,
            [&](int i) -> const EntryRecord& { return table.at(listOrder[std::size_t(i)]); }, int(listOrder.size()),
            [&](int done, int total) {
                // Widened to 64 bits so that done * 100 cannot overflow, e.g. 37 of 120 entries
                // gives 3700 / 120 = 30 percent. Events run only on every 25th entry, which lets
                // the panel repaint without an event-loop pass per entry.
                p.prompter.progress(int(qint64(done) * 100 / total));
                if (done % 25 == 0)
                    p.prompter.processEvents();
            });
    };
    return run(p, job);
}

bool printCurrentEntry(PrintContext& p, const QString& totalEntries, FieldSelection& fields)
{
    const EntryTable& table = p.state.file.table;
    const int index = table.currentIndex();
    // Prints nothing, returning false, when no file is open, the table is empty or the current
    // index is out of range.
    if (!p.state.fileOpen || table.isEmpty() || index < 0 || index >= table.count())
        return false;
    Reports::HiddenFields hidden = fields.start();
    PrintJob job;
    job.place = PlaceCurrent;
    job.event = LogEvent::CurrentEntryPrinted;
    job.afterDialog = [&] {
        const bool ok = chooseFields(p, hidden);
        // Used once: the next print starts from the defaults again.
        fields.kept.reset();
        return ok;
    };
    job.report = [&](Reports::ReportSink& sink) {
        Reports::currentEntry(sink, headerInfo(p.state, totalEntries), hidden, table.at(index));
    };
    return run(p, job);
}

bool printEntryTitles(PrintContext& p, const QStringList& titles, const QString& totalEntries,
                      const FieldSelection& fields)
{
    PrintJob job;
    job.place = PlaceTitles;
    job.event = LogEvent::EntryTitlesPrinted;
    // Titles print with the file name hidden only when a kept all-entries selection hides it; with
    // nothing kept, the file name shows.
    const bool fileNameHidden = fields.kept && fields.kept->isHidden(Reports::Field::FileName);
    job.report = [&](Reports::ReportSink& sink) {
        Reports::entryTitles(sink, headerInfo(p.state, totalEntries), fileNameHidden, titles);
    };
    return run(p, job);
}

bool printExpiredEntries(QWidget* parent, ProgramState& state, Prompter& prompter, const QStringList& titles,
                         const QStringList& expiredDates, const QStringList& daysOver, PrintTarget* target)
{
    PrintContext p{parent, state, prompter, target};
    PrintJob job;
    job.place = PlaceExpired;
    job.event = LogEvent::CurrentEntryPrinted; // the list shares the current entry's event
    job.report = [&](Reports::ReportSink& sink) {
        // The expired list's header carries no entry count; an empty string is passed.
        Reports::expiredEntries(sink, headerInfo(state, QString()), titles, expiredDates, daysOver);
    };
    return run(p, job);
}

bool printActivityLog(QWidget* parent, ProgramState& state, Prompter& prompter, const QStringList& lines,
                      PrintTarget* target)
{
    PrintContext p{parent, state, prompter, target};
    PrintJob job;
    job.place = PlaceLog;
    job.event = LogEvent::ActivityLogPrinted;
    job.report = [&](Reports::ReportSink& sink) {
        // Date and time are taken when the report paints, not when the command began.
        const QDateTime when = now(state);
        Reports::activityLog(sink, DateText::shortDate(when.date()), longTimeText(when.time()), lines);
    };
    return run(p, job);
}
