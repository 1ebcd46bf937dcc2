/*
 * Checks the printed reports, the hide-fields dialog and the activity log window end to end. The
 * OutputTest fixture builds a ProgramState with a fixed clock, activity logging on and a
 * ScriptedPrompter that records every message box, and openFileWith fills an in-memory file with
 * numbered entries. Each print test first arranges an answer to the modal FRM_HIDE_FIELDS dialog
 * with whenShown, then calls the print command with a PdfPrintTarget, and reads the result back
 * through pdftotext and the log file text. The answer has to exist before the print call, because
 * the dialog blocks inside that call.
 */
#include "ui/output/FrmHideFields.h"
#include "ui/output/FrmLog.h"
#include "ui/output/PrintCommands.h"

#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "platform/ReportPrinter.h"
#include "store/Clock.h"
#include "store/Cp1252.h"
#include "store/InfoFile.h"

#include "ClipboardDouble.h"
#include "EntryBuilders.h"
#include "LogFile.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "WidgetDriving.h"

#include <QCheckBox>
#include <QDir>
#include <QListView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Members are declared in the order dir, clock, state, log, so the log is built from a directory,
// clock and config that already exist.
class OutputTest : public ::testing::Test
{
protected:
    OutputTest()
    {
        state.programDir = dir.path();
        // RECORD_ACTIVITY is set after SUB_SET_CONFIG so the fill cannot undo it; tests that need
        // logging off clear it themselves.
        SUB_SET_CONFIG(state.config);
        state.config.RECORD_ACTIVITY = 1;
        state.clock = &clock;
        state.log = &log;
        // The run starts in the Saved state, so nothing is treated as an unsaved change.
        state.stateTag = RunState::Saved;
    }

    // Titles are padded to two digits (7 gives "Title07"), so sorting them as text keeps their
    // numeric order. Entry i gets password "pw-i", which lets a test show that no password reached
    // the page.
    void openFileWith(int entries)
    {
        // The path gets a trailing slash here, whereas the ownership tests pass the bare
        // directory.
        initNewFile(state.file, dir.path() + QLatin1Char('/'), QStringLiteral("Bank"), QString(), false, clock);
        for (int i = 1; i <= entries; ++i)
            state.file.table.append(makeEntry(QStringLiteral("Title%1").arg(i, 2, 10, QLatin1Char('0')),
                                              QStringLiteral("pw-%1").arg(i)));
        // The first entry is made current so that printCurrentEntry has an entry to print.
        state.file.table.setCurrentIndex(0);
        state.fileOpen = true;
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString logText() const { return logFileText(log.path()); }
    // Only boxes with the unknown-error title count, so that a later confirmation or information
    // box cannot hide a missing or extra error.
    QVector<Message> errorBoxes() const
    {
        QVector<Message> out;
        for (const Message& m : prompter.messages)
            if (m.title == QStringLiteral("Tessarin - Unknown Error"))
                out << m;
        return out;
    }

    // The text of each page of a PDF, as pdftotext reads it.
    static QStringList pdfPages(const QString& pdf)
    {
        // pdftotext writes the layout text to standard output ("-"). A start failure, a timeout of
        // 30 s or a non-zero exit returns no pages, and the callers' page-count assertions then
        // fail with their own message.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        // Runs of spaces as pdftotext guesses them from glyph positions vary;
        // each line is compared with its spaces collapsed.
        QStringList pages;
        // pdftotext ends each page with a form feed, so splitting on it gives one piece per page.
        for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))) {
            QStringList lines;
            for (const QString& line : page.split(QLatin1Char('\n')))
                lines << line.simplified();
            pages << lines.join(QLatin1Char('\n'));
        }
        // Because the output ends with a form feed, the last piece holds nothing and is dropped.
        // Without this, a three-page PDF would count as four.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Answers FRM_HIDE_FIELDS: ticks `hide` (and unticks the rest), then OK.
    ModalAnswer answerHideFields(std::vector<int> hide, Reports::HiddenFields* seen = nullptr)
    {
        // The hide list is captured by value because the dialog shows later, inside the print
        // call. `seen` receives the dialog's preselection before any box is changed, which lets a
        // test see what the command started from.
        return whenShown(QStringLiteral("FRM_HIDE_FIELDS"), [hide, seen](QWidget* w) {
            auto* d = static_cast<FrmHideFields*>(w);
            if (seen)
                *seen = d->selection();
            // Each field index i has a box named CHK_FIELDS_i. For example, hide = {Password}
            // ticks only that box and unticks every other one, whatever was preselected.
            for (int i = 0; i < Reports::Field::Count; ++i)
                d->findChild<QCheckBox*>(QStringLiteral("CHK_FIELDS_%1").arg(i))
                    ->setChecked(std::find(hide.begin(), hide.end(), i) != hide.end());
            click(w, "CMD_OK");
        });
    }

    QTemporaryDir dir;
    // The fixed time appears in the output as "3/7/2026 @ 4:05:09 PM" and in the archive name
    // TS-030726.LOG, as month, day and two-digit year.
    FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(16, 5, 9))};
    ProgramState state;
    ActivityLog log{dir.path(), state.config, clock};
    // The ScriptedPrompter records each box's title, icon and lines, and answers from its queue.
    ScriptedPrompter prompter;
};

// With twelve entries at five to a page, the pages hold 5, 5 and 2 entries. The order runs from
// index 11 down to 0, so the pages start with Title12, Title07 (index 6) and Title02 (index 1).
TEST_F(OutputTest, AllEntriesPrintToAPdfFiveToAPageWithThePasswordsHidden)
{
    openFileWith(12);
    PdfPrintTarget pdf(path(QStringLiteral("all.pdf")));
    PrintContext p{nullptr, state, prompter, &pdf};
    FieldSelection fields;
    std::vector<int> order;
    for (int i = 11; i >= 0; --i)
        order.push_back(i); // the list's order, not the table's
    {
        const ModalAnswer ok = answerHideFields({Reports::Field::Password});
        ASSERT_TRUE(printAllEntries(p, order, QStringLiteral("12"), fields));
    }
    // No box was shown. The next check masks QFileDevice's group and other permission bits
    // (0x0077), and all of them must be clear.
    EXPECT_TRUE(prompter.messages.isEmpty());
    // The pages may hold passwords: owner-only.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("all.pdf"))).permissions() & 0x0077, QFileDevice::Permissions());

    const QStringList pages = pdfPages(path(QStringLiteral("all.pdf")));
    ASSERT_EQ(pages.size(), 3) << "pdftotext (poppler-utils) read nothing";
    // Every page starts with the first title of its five.
    QStringList firstTitles;
    for (const QString& page : pages) {
        // The first "Entry Title:" on a page is taken up to the end of its line. Pages without one
        // are skipped, and the checks below are containment checks, so page order is not tested
        // here.
        const qsizetype at = page.indexOf(QStringLiteral("Entry Title:"));
        if (at >= 0)
            firstTitles << page.mid(at).section(QLatin1Char('\n'), 0, 0).simplified();
    }
    EXPECT_TRUE(firstTitles.contains(QStringLiteral("Entry Title: Title12")));
    EXPECT_TRUE(firstTitles.contains(QStringLiteral("Entry Title: Title07")));
    EXPECT_TRUE(firstTitles.contains(QStringLiteral("Entry Title: Title02")));
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(pages.first().contains(Reports::headingText()));
    // The heading is printed on the first page only.
    EXPECT_EQ(all.count(Reports::headingText()), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Access Date: 3/7/2026 @ 4:05:09 PM")));
    EXPECT_EQ(all.count(QStringLiteral("Password: <?????????????\?>")), 12);
    EXPECT_FALSE(all.contains(QStringLiteral("pw-")));
    // The selection stays for the next print, and the job is logged with
    // where it went.
    ASSERT_TRUE(fields.kept);
    // Hiding only the password gives exactly the defaults, and that selection is kept in `fields`
    // for the next print.
    EXPECT_EQ(*fields.kept, Reports::HiddenFields::defaults());
    EXPECT_TRUE(logText().contains(QStringLiteral("\u2022 ALL ENTRIES PRINTED - PDF file ") + path(QStringLiteral("all.pdf"))));
}

// A PDF on a page size of its own.
class SizedPdfTarget : public PdfPrintTarget
{
public:
    SizedPdfTarget(const QString& path, QPageSize::PageSizeId size) : PdfPrintTarget(path), m_size(size) {}

    // The file name is recorded as the printer carries it when the dialog opens. The page size is
    // set after the base call, so that call cannot override it.
    Choice choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        offered << printer.outputFileName();
        const Choice c = PdfPrintTarget::choosePrinter(printer, parent);
        printer.setPageSize(QPageSize(m_size));
        return c;
    }

    // One element is added for each print dialog shown, so its size is the number of dialogs.
    QStringList offered; // the output file the dialog was given each time

private:
    QPageSize::PageSizeId m_size;
};

// On A4 and on Letter a page holds five entries with the heading, and a
// notes line broken at 90 characters prints as one line.
TEST_F(OutputTest, FiveEntriesAndANinetyColumnLineFitOnA4AndLetter)
{
    // Ten digits repeated nine times makes a 90-character line with no spaces, so collapsing
    // spaces in pdfPages leaves it unchanged.
    const QString ninety = QStringLiteral("0123456789").repeated(9);
    for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter}) {
        const QString name = size == QPageSize::A4 ? QStringLiteral("a4") : QStringLiteral("letter");
        // The table is emptied for each page size and opened with no entries, so the loop below
        // supplies all twelve entries both times.
        state.file.table.reset();
        openFileWith(0);
        for (int i = 1; i <= 12; ++i)
            state.file.table.append(makeEntry(QStringLiteral("Title%1").arg(i, 2, 10, QLatin1Char('0')),
                                              QStringLiteral("pw"), QStringLiteral("NONE"),
                                              i == 1 ? ninety : QStringLiteral("Notes of %1").arg(i)));
        SizedPdfTarget pdf(path(name + QStringLiteral(".pdf")), size);
        PrintContext p{nullptr, state, prompter, &pdf};
        FieldSelection fields;
        std::vector<int> order;
        for (int i = 0; i < 12; ++i)
            order.push_back(i);
        {
            const ModalAnswer ok = answerHideFields({Reports::Field::Password});
            // The page size is named in the failure, so an A4 failure can be told from a Letter
            // failure.
            ASSERT_TRUE(printAllEntries(p, order, QStringLiteral("12"), fields)) << name.toStdString();
        }
        const QStringList pages = pdfPages(path(name + QStringLiteral(".pdf")));
        // The pages hold 5, 5 and 2 entries on both paper sizes, as in the reversed-order test.
        ASSERT_EQ(pages.size(), 3) << name.toStdString();
        // The fifth entry, down to its notes, is on the first page.
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Entry Title: Title05"))) << name.toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Notes of 5"))) << name.toStdString();
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Entry Title: Title06"))) << name.toStdString();
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Notes of 10"))) << name.toStdString();
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Notes of 12"))) << name.toStdString();
        // A line equal to the whole 90 characters shows the notes were printed unbroken on the
        // first page. The page text is attached to the failure for inspection.
        EXPECT_TRUE(pages[0].split(QLatin1Char('\n')).contains(ninety)) << name.toStdString() << "\n"
                                                                        << pages[0].toStdString();
    }
}

// The print dialog offers the file the last print of the run went to.
TEST_F(OutputTest, ThePrintDialogOffersTheLastOutputFile)
{
    // Two prints in the same run go to different targets. Only the second target's dialog is
    // checked: it must be handed first.pdf, the file the previous print went to.
    openFileWith(2);
    FieldSelection fields;
    SizedPdfTarget first(path(QStringLiteral("first.pdf")), QPageSize::A4);
    PrintContext p1{nullptr, state, prompter, &first};
    ASSERT_TRUE(printEntryTitles(p1, {QStringLiteral("Title01")}, QStringLiteral("2"), fields));
    SizedPdfTarget second(path(QStringLiteral("second.pdf")), QPageSize::A4);
    PrintContext p2{nullptr, state, prompter, &second};
    ASSERT_TRUE(printEntryTitles(p2, {QStringLiteral("Title01")}, QStringLiteral("2"), fields));
    // Exactly one dialog was shown for the second print.
    ASSERT_EQ(second.offered.size(), 1);
    EXPECT_EQ(second.offered.first(), path(QStringLiteral("first.pdf")));
}

// Print All keeps its field selection in `fields`. A current-entry print starts from that
// selection and then clears it.
TEST_F(OutputTest, CurrentEntryDropsTheSelectionThatPrintAllKept)
{
    openFileWith(2);
    PdfPrintTarget pdf(path(QStringLiteral("one.pdf")));
    PrintContext p{nullptr, state, prompter, &pdf};
    FieldSelection fields;
    Reports::HiddenFields seen;
    {
        // Print All is run with the file name and user name hidden, which become the kept
        // selection.
        const ModalAnswer ok = answerHideFields({Reports::Field::FileName, Reports::Field::UserName});
        ASSERT_TRUE(printAllEntries(p, {0, 1}, QStringLiteral("2"), fields));
    }
    {
        // The current entry starts from what Print All kept...
        const ModalAnswer ok = answerHideFields({Reports::Field::Password}, &seen);
        ASSERT_TRUE(printCurrentEntry(p, QStringLiteral("2"), fields));
    }
    // The current-entry dialog opened with Print All's choice, which hides the file name and user
    // name but not the password, not with the defaults.
    EXPECT_TRUE(seen.isHidden(Reports::Field::FileName));
    EXPECT_TRUE(seen.isHidden(Reports::Field::UserName));
    EXPECT_FALSE(seen.isHidden(Reports::Field::Password));
    // ...and then it is gone: the next print starts with the password only.
    EXPECT_FALSE(fields.kept);
    {
        const ModalAnswer ok = answerHideFields({Reports::Field::Password}, &seen);
        ASSERT_TRUE(printCurrentEntry(p, QStringLiteral("2"), fields));
    }
    // Once the kept selection is gone, the dialog opens with the defaults again.
    EXPECT_EQ(seen, Reports::HiddenFields::defaults());
    const QString text = logText();
    // Each current-entry print writes one line, which ends in a space and CRLF.
    EXPECT_EQ(text.count(QStringLiteral("\u2022 CURRENT ENTRY PRINTED \r\n")), 2);
}

TEST_F(OutputTest, CancelAPreviewLeftUnprintedAndAFailedJob)
{
    openFileWith(1);
    PdfPrintTarget pdf(path(QStringLiteral("t.pdf")));
    PrintContext p{nullptr, state, prompter, &pdf};
    FieldSelection fields;

    // Cancelled dialog: no field selection, no file, no message, no log.
    pdf.choice = PrintTarget::Choice::Cancelled;
    // The cancelled dialog makes the print return false, and no selection is kept.
    EXPECT_FALSE(printAllEntries(p, {0}, QStringLiteral("1"), fields));
    EXPECT_FALSE(fields.kept);

    // A preview closed without printing logs nothing either.
    pdf.choice = PrintTarget::Choice::Preview;
    // A preview that is closed without printing counts as not printed.
    pdf.printFromPreview = false;
    EXPECT_FALSE(printEntryTitles(p, {QStringLiteral("Title01")}, QStringLiteral("1"), fields));
    // The preview was really shown once, so the false result above came from closing it and not
    // from skipping it.
    EXPECT_EQ(pdf.previewsShown, 1);

    // Printed from the preview: logged.
    pdf.printFromPreview = true;
    // The same preview, printed from this time, returns true and logs one titles line.
    EXPECT_TRUE(printEntryTitles(p, {QStringLiteral("Title01")}, QStringLiteral("1"), fields));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(logText().count(QStringLiteral("\u2022 ENTRY TITLES PRINTED ")), 1);

    // A PDF that cannot be written: the command's error box, nothing logged.
    PdfPrintTarget nowhere(path(QStringLiteral("no/such/folder/x.pdf")));
    // The folder does not exist, so the PDF cannot be written.
    EXPECT_FALSE(printExpiredEntries(nullptr, state, prompter, {QStringLiteral("Title01")}, {QStringLiteral("1/1/2026")},
                                     {QStringLiteral("65")}, &nowhere));
    ASSERT_EQ(errorBoxes().size(), 1);
    // The error box's last line names the form and the handler where the failure happened.
    EXPECT_EQ(errorBoxes().first().lines.last(), QStringLiteral("FRM_EXPIRATIONS: CMD_PRINT_CLICK"));
    EXPECT_FALSE(logText().contains(QStringLiteral("CURRENT ENTRY PRINTED")));
    // The `pdf` target showed its dialog three times: once for the cancel, once for the unprinted
    // preview and once for the printed preview. The failed print used its own target.
    EXPECT_EQ(pdf.dialogsShown, 3);
}

TEST_F(OutputTest, HideFieldsRefusesToHideEverythingAndOnlyOkCloses)
{
    Reports::HiddenFields all;
    // Every field starts hidden, which is the one selection OK must refuse.
    all.hidden.fill(true);
    FrmHideFields d(all, prompter, true);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Hide Entry Fields"));
    // With no close button, and Escape ignored below, OK is the only way out.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    // With every field hidden, OK shows a warning and leaves the dialog open.
    d.onOk();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.first().title, QStringLiteral("Tessarin - Hide Fields Error"));
    EXPECT_EQ(prompter.messages.first().icon, MsgIcon::Warning);
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());

    // Box 11 corresponds to the entry notes, as the check below shows. Unticking it leaves one
    // field visible, so OK accepts.
    d.findChild<QCheckBox*>(QStringLiteral("CHK_FIELDS_11"))->setChecked(false);
    d.onOk();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.selection().isHidden(Reports::Field::EntryNotes));
    // The captions are the fields' names, each box reachable by keyboard.
    for (QCheckBox* box : d.findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_NE(box->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(OutputTest, LogWindowShowsTheLogCountsItAndCopiesEveryLine)
{
    // In code page 1252, 0x95 is the bullet and 0xE9 is é, which the model shows decoded. The file
    // ends with an empty line, so it has three events but four rows.
    const QByteArray bytes("1/2/2026 9:00:00 AM \x95 PROGRAM LOADED \r\n"
                           "1/2/2026 9:01:00 AM \x95 FILE OPENED (NOT Encrypted) /home/u/Caf\xe9.TSP\r\n"
                           "1/2/2026 9:02:00 AM \x95 PROGRAM UNLOADED \r\n\r\n");
    writeAll(log.path(), bytes);
    // With logging off, opening, copying and clearing add nothing to the file, so the counts below
    // see only the written bytes.
    state.config.RECORD_ACTIVITY = 0;
    ClipboardDouble clipboard;
    FrmLog w(state, prompter, &clipboard, nullptr);
    // A log this small does not trigger the archive question; the threshold is tested in
    // ALargeLogOffersTheArchive.
    EXPECT_TRUE(prompter.messages.isEmpty()); // small: no archive question
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessarin Activity Log"));
    QStringListModel* m = w.model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->stringList().at(1),
              QStringLiteral("1/2/2026 9:01:00 AM \u2022 FILE OPENED (NOT Encrypted) /home/u/Caf\u00e9.TSP"));
    // The last row, the empty one after the final CRLF, is made current, so the list opens at the
    // end of the log.
    EXPECT_EQ(w.list()->currentIndex().row(), 3);
    // The event count is 3, while the row count is 4, because the trailing empty row is not an
    // event.
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LBL_LOG_EVENTS"))->property("text").toString(), QStringLiteral("3"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LBL_LOG_SIZE"))->property("text").toString(),
              QString::number(bytes.size()));

    w.onCopy();
    // The copy places the whole file, decoded from code page 1252, on the clipboard, not just the
    // selected row.
    EXPECT_EQ(clipboard.text, Cp1252::decode(bytes));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.first().lines,
              QStringList({QStringLiteral("The activity log file information has"),
                           QStringLiteral("been copied to the system clipboard.")}));

    // The queued Yes answers the clear question that onClear asks.
    prompter.answers.enqueue(MsgAnswer::Yes);
    w.onClear();
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Clear Log"));
    EXPECT_EQ(QFileInfo(log.path()).size(), 0);
    EXPECT_EQ(m->rowCount(), 0);
    // With the log empty, Clear is disabled and both counters read zero.
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("CMD_CLEAR"))->isEnabled());
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LBL_LOG_EVENTS"))->property("text").toString(), QStringLiteral("0"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LBL_LOG_SIZE"))->property("text").toString(), QStringLiteral("0"));
    EXPECT_FALSE(logText().contains(QStringLiteral("\u2022"))); // clearing logs nothing
}

// Long log lines need room: the window can be made larger, the list taking
// the room, and the next log window of the run opens with that size.
TEST_F(OutputTest, TheLogWindowGrowsAndKeepsItsSizeForTheRun)
{
    writeAll(log.path(), "1/2/2026 9:00:00 AM \x95 PROGRAM LOADED \r\n");
    QSize first, listBefore;
    {
        // This window is destroyed at the end of the block. The next window, built from the same
        // state, has to come back at the grown size.
        FrmLog w(state, prompter, nullptr, nullptr);
        w.show();
        settleLayout(&w);
        // Minimum and maximum sizes that differ mean the window can be resized in both directions.
        EXPECT_LT(w.minimumWidth(), w.maximumWidth());
        EXPECT_LT(w.minimumHeight(), w.maximumHeight());
        first = w.size();
        listBefore = w.list()->size();
        w.resize(first + QSize(300, 200));
        settleLayout(&w);
        // The window grew, and the list took most of the added room.
        const QSize grown = w.size() - first;
        ASSERT_GT(grown.width(), 0);
        ASSERT_GT(grown.height(), 0);
        // The list must gain at least three quarters of the added room. For example, 300 extra
        // pixels of width must give the list at least 225 more.
        EXPECT_GE(w.list()->width() - listBefore.width(), grown.width() * 3 / 4);
        EXPECT_GE(w.list()->height() - listBefore.height(), grown.height() * 3 / 4);
    }
    // The next log window of the run opens as large, its list too.
    FrmLog again(state, prompter, nullptr, nullptr);
    again.show();
    settleLayout(&again);
    EXPECT_GT(again.width(), first.width());
    EXPECT_GT(again.height(), first.height());
    EXPECT_GT(again.list()->width(), listBefore.width());
    EXPECT_GT(again.list()->height(), listBefore.height());
}

TEST_F(OutputTest, ALargeLogOffersTheArchive)
{
    // One log line is used to build content of an exact size.
    const QByteArray line("1/2/2026 9:00:00 AM \x95 FILE CLOSED \r\n"); // 38 bytes
    QByteArray big;
    // Whole lines are added while they fit in 200000 bytes, and 'x' bytes fill the rest, so the
    // size is exactly 200000 however long the line is.
    while (big.size() + line.size() <= 200000)
        big += line;
    big += QByteArray(200000 - big.size(), 'x');
    ASSERT_EQ(big.size(), 200000);

    struct Case
    {
        const char* name;
        QByteArray content;
        bool archiveThere;
        QStringList titles; // the boxes shown on load
        qint64 logSizeAfter;
    } cases[] = {
        {"200000 bytes: no question", big, false, {}, 200000},
        {"200001 bytes, Yes", big + "x", false,
         {QStringLiteral("Tessarin - Clear Log File"), QStringLiteral("Tessarin - Log File Archived")}, 0},
        {"archive of today exists", big + "x", true,
         {QStringLiteral("Tessarin - Clear Log File"), QStringLiteral("Tessarin - Unknown Error")}, 200001},
    };
    for (const Case& c : cases) {
        writeAll(log.path(), c.content);
        // The archive is named from the fixed clock's date.
        const QString archive = path(QStringLiteral("TS-030726.LOG"));
        // Each case starts without an archive, so a file left by one case cannot change the next.
        QFile::remove(archive);
        if (c.archiveThere)
            writeAll(archive, "earlier\r\n");
        prompter.messages.clear();
        FrmLog w(state, prompter, nullptr, nullptr);
        EXPECT_EQ(prompter.titles(), c.titles) << c.name;
        EXPECT_EQ(QFileInfo(log.path()).size(), c.logSizeAfter) << c.name;
        // Only in the Yes case the box's last line is the archive path, the archive holds the old
        // log byte for byte, and the window opens empty.
        if (c.titles.size() == 2 && !c.archiveThere) {
            EXPECT_EQ(prompter.messages.last().lines.last(), archive);
            EXPECT_EQ(readAll(archive), c.content);
            EXPECT_EQ(w.model()->rowCount(), 0);
        }
        if (c.archiveThere) {
            // The existing archive is not overwritten, and the error box names the form's load
            // handler.
            EXPECT_EQ(prompter.messages.last().lines.last(), QStringLiteral("FRM_LOG: FORM_LOAD"));
            EXPECT_EQ(readAll(archive), QByteArray("earlier\r\n"));
        }
    }
}

TEST_F(OutputTest, ViewingALogThatIsEmptyOrMissing)
{
    state.config.RECORD_ACTIVITY = 0;
    // With logging off and no log file written, viewing the log gives the menu command's error
    // box.
    showActivityLog(nullptr, nullptr, state, prompter, nullptr, nullptr);
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_EQ(errorBoxes().first().lines.last(), QStringLiteral("FRM_MAIN: MNU_VIEW_LOG_CLICK"));

    writeAll(log.path(), QByteArray());
    prompter.messages.clear();
    // An empty log file shows one information line instead of the window.
    showActivityLog(nullptr, nullptr, state, prompter, nullptr, nullptr);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.first().lines,
              QStringList{QStringLiteral("Their are currently no entries in the activity log.")});

    // With logging on the viewed event is there first, so the window opens.
    state.config.RECORD_ACTIVITY = 1;
    prompter.messages.clear();
    // The window blocks, so this answer checks its single row and then closes it.
    const ModalAnswer close = whenShown(QStringLiteral("FRM_LOG"), [](QWidget* w) {
        auto* list = w->findChild<QListView*>(QStringLiteral("LST_LOG"));
        EXPECT_EQ(list->model()->rowCount(), 1);
        EXPECT_TRUE(list->model()->index(0, 0).data().toString().endsWith(
            QStringLiteral("\u2022 PROGRAM ACTIVITY LOG ENTRIES VIEWED ")));
        click(w, "CMD_CLOSE");
    });
    // No box was shown, because the window opened on the one logged viewing event.
    showActivityLog(nullptr, nullptr, state, prompter, nullptr, nullptr);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(OutputTest, PrintLogFromTheLogWindow)
{
    writeAll(log.path(), "1/2/2026 9:00:00 AM \x95 PROGRAM LOADED \r\n");
    PdfPrintTarget pdf(path(QStringLiteral("log.pdf")));
    // The window prints to a PDF target. No clipboard is given, since this test only prints.
    FrmLog w(state, prompter, nullptr, &pdf);
    w.onPrint();
    EXPECT_TRUE(prompter.messages.isEmpty());
    const QStringList pages = pdfPages(path(QStringLiteral("log.pdf")));
    ASSERT_EQ(pages.size(), 1);
    // The page heading names TS.LOG and the fixed clock's time.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Program Activity Log - TS.LOG - 3/7/2026 @ 4:05:09 PM")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("\u2022 PROGRAM LOADED")));
    // Printing from the window writes its own log line, which is the last one in the file.
    EXPECT_TRUE(logText().endsWith(QStringLiteral("\u2022 ACTIVITY LOG PRINTED \r\n")));
}

TEST(ReportPrinting, TabsLineUpInColumnsOfEight)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"File Name: \t/x", "File Name:      /x"},
        {"Total Entries: \t12", "Total Entries:  12"},
        {"General: \tg", "General:        g"},
        {"no tab", "no tab"},
        {"\ta", "        a"},
    };
    // A tab moves to the next multiple of eight. "File Name: " is 11 characters, so five spaces
    // reach column 16. "Total Entries: " is 15, so one space reaches 16. A leading tab becomes
    // eight spaces.
    for (const auto& c : cases)
        EXPECT_EQ(ReportPrinting::expandTabs(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The preview of a print to an existing PDF file paints on the screen
// only: the file keeps every byte until a real print.
TEST(PrintPreview, APreviewLeavesTheOutputFileAsItWas)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kept.pdf"));
    // The file already holds content that the preview must not touch.
    writeAll(pdf, "%PDF-1.4 the user's own document");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPrintPreviewWidget preview(&printer);
    int painted = 0;
    // paint draws one line into whatever printer the preview hands over, here the preview's own
    // device.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview, [&](QPrinter* p) {
        EXPECT_FALSE(ReportPrinting::paint(*p, [](Reports::ReportSink& sink) {
            sink.line(QStringLiteral("Bank"));
        }));
        ++painted;
    });
    // updatePreview emits paintRequested. QTRY waits until at least one paint has happened before
    // the file is compared.
    preview.updatePreview();
    QTRY_VERIFY(painted > 0);
    EXPECT_EQ(readAll(pdf), QByteArray("%PDF-1.4 the user's own document"));
}

} // namespace
