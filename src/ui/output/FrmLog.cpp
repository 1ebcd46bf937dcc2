/*
 * Shows the activity log file in a list with its event count and byte size, and handles clearing,
 * copying and printing it. The constructor builds the window and calls load. load may first offer
 * to archive an oversized log, then reads the file into a string list model and selects its last
 * line. onCopy and onPrint work on the model's lines, while onClear clears the file first and then
 * empties the model. showActivityLog logs the viewing and checks the file before running the
 * window modally. The window's size is kept in a function-local static, so the next window opens
 * at the size the person last gave it.
 */
#include "ui/output/FrmLog.h"

#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "platform/ClipboardPort.h"
#include "platform/ErrorBoxes.h"
#include "platform/HelpPages.h"
#include "platform/Prompter.h"
#include "store/Clock.h"
#include "ui/ModalRun.h"
#include "ui/output/PrintCommands.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/KeptSize.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// Place names passed to showStandardError tell where an error arose.
const QString PlaceLoad = QStringLiteral("FRM_LOG: FORM_LOAD");
const QString PlaceViewLog = QStringLiteral("FRM_MAIN: MNU_VIEW_LOG_CLICK");

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

// The size the person last gave the window; the next one opens with it.
QSize& keptSize()
{
    // Lives for the whole run; it stays an empty QSize until the person first resizes a visible
    // log window.
    static QSize size;
    return size;
}

} // namespace

FrmLog::FrmLog(ProgramState& state, Prompter& prompter, ClipboardPort* clipboard, PrintTarget* printTarget,
               QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , m_state(state)
    , m_prompter(prompter)
    , m_clipboard(clipboard)
    , m_printTarget(printTarget)
{
    setObjectName(QStringLiteral("FRM_LOG"));
    setWindowTitle(QStringLiteral("Tessarin Activity Log"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Program &activity log:"), this);
    layout->addWidget(caption);

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("LST_LOG"));
    m_list->setModel(m_model);
    // Every row has the same height: a log of a hundred thousand lines
    // opens and scrolls without measuring each one.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setToolTip(QStringLiteral("Main entry log of all program activity"));
    m_list->setAccessibleName(QStringLiteral("Activity log"));
    m_list->setAccessibleDescription(QStringLiteral("Main entry log of all program activity"));
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor(0, 255, 255));
    colours.setColor(QPalette::Highlight, QColor(0, 128, 128));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    m_list->setPalette(colours);
    QFont fixed = m_list->font();
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFamily(QStringLiteral("monospace"));
    m_list->setFont(fixed);
    m_list->setMinimumSize(700, 340);
    caption->setBuddy(m_list);
    layout->addWidget(m_list, 1);

    auto* counts = new QGridLayout;
    const auto addCount = [&](int row, const QString& title, const char* name, const QString& tip) {
        auto* label = new QLabel(title, this);
        // A screen reader hears "Total Logged Events: 3".
        auto* panel = new ValuePanel(title.chopped(1), this);
        panel->setObjectName(QString::fromLatin1(name));
        // load overwrites this with the real counts once the log has been read.
        panel->setText(QStringLiteral("999,999"));
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->setMinimumWidth(100);
        panel->setToolTip(tip);
        counts->addWidget(label, row, 0);
        counts->addWidget(panel, row, 1);
        return panel;
    };
    m_events = addCount(0, QStringLiteral("Total Logged Events:"), "LBL_LOG_EVENTS",
                        QStringLiteral("Total number of logged events"));
    m_size = addCount(1, QStringLiteral("Log File Size (bytes):"), "LBL_LOG_SIZE",
                      QStringLiteral("Current log file size"));
    counts->setColumnStretch(2, 1);

    m_close = button(this, "CMD_CLOSE", QStringLiteral("&Close"), QString());
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    m_clear = button(this, "CMD_CLEAR", QStringLiteral("C&lear Log"), QStringLiteral("Clear all log event entries"));
    m_copy = button(this, "CMD_COPY", QStringLiteral("C&opy Log"),
                    QStringLiteral("Copy all log events to the clipboard"));
    m_print = button(this, "CMD_PRINT", QStringLiteral("&Print Log"), QStringLiteral("Print all log events"));
    m_help = button(this, "CMD_HELP", QStringLiteral("&Help"), QStringLiteral("Help on the activity log"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_close, m_clear, m_copy, m_print, m_help})
        buttons->addWidget(b);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts, 1);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // Close only rejects the dialog; the window changes nothing that needs saving.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, &FrmLog::onClear);
    connect(m_copy, &QPushButton::clicked, this, &FrmLog::onCopy);
    connect(m_print, &QPushButton::clicked, this, &FrmLog::onPrint);
    connect(m_help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_LOG")); });

    load();
    WindowSupport::clearToolTipsWhenOff(this, state.config.TOOL_TIPS != 0);
    // The log's lines are long: the window can be made larger, the list
    // taking the room.
    setSizeGripEnabled(true);
    // The laid-out size becomes the minimum, so the window can grow but never shrink below what
    // its content needs.
    setMinimumSize(sizeHint());
    WindowSupport::centreOnScreen(this);
    // The size kept from the last window of this run is applied after centring.
    KeptSize::restore(this, keptSize());
}

void FrmLog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only sizes of a shown window are kept, so sizes set during construction do not overwrite the
    // person's last size.
    if (isVisible())
        keptSize() = event->size();
}

void FrmLog::load()
{
    const QString dir = m_state.programDir;
    // The archive offer comes only when shouldOfferArchive accepts the file's size; any answer but
    // Yes loads the log as it is.
    if (shouldOfferArchive(QFileInfo(logFilePath(dir)).size())
        && ask(m_prompter, MsgIcon::Question, QStringLiteral("Tessarin - Clear Log File"),
               {QStringLiteral("The program activity log file is extremely large. Do you"),
                QStringLiteral("want to archive the log file now? (YES, Recommended)")})
            == MsgAnswer::Yes) {
        // The program's clock is preferred when one is set, so the archive's date follows it;
        // otherwise the system date is used.
        const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
        QString archive;
        if (const Error e = archiveLog(dir, today, &archive))
            showStandardError(m_prompter, e, PlaceLoad); // the log stays as it was
        else
            tell(m_prompter, MsgIcon::Question, QStringLiteral("Tessarin - Log File Archived"),
                 {QStringLiteral("The log file has been saved as:"), QString(), archive});
    }

    LogContents contents;
    // On a read error the list stays empty and Clear is disabled, so only a log that was read can
    // be cleared.
    if (const Error e = readLog(dir, contents)) {
        showStandardError(m_prompter, e, PlaceLoad);
        m_clear->setEnabled(false);
        return;
    }
    m_model->setStringList(contents.lines);
    // The event count comes from the lines through countEvents, and the size from what readLog
    // reported; both are formatted by formatCount.
    showCounts(formatCount(countEvents(contents.lines)), formatCount(contents.size));
    m_clear->setEnabled(true);
    // The end of the log in view, its last line selected.
    if (const int rows = m_model->rowCount(); rows > 0)
        m_list->setCurrentIndex(m_model->index(rows - 1));
}

void FrmLog::showCounts(const QString& events, const QString& size)
{
    m_events->setText(events);
    m_size->setText(size);
}

void FrmLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_list->scrollToBottom();
    m_list->setFocus();
}

void FrmLog::onClear()
{
    // Any answer but Yes leaves the log untouched.
    if (ask(m_prompter, MsgIcon::Question, QStringLiteral("Tessarin - Clear Log"),
            {QStringLiteral("Clear all activity log entries?")})
        != MsgAnswer::Yes)
        return;
    // A failed clear leaves the list and the counts as they were.
    if (const Error e = clearLog(m_state.programDir)) {
        showStandardError(m_prompter, e, QStringLiteral("FRM_LOG: CMD_CLEAR_CLICK"));
        return;
    }
    // Once the file is cleared, the list and counts are emptied to match, and Clear stays disabled
    // for the rest of this window.
    m_model->setStringList({});
    m_clear->setEnabled(false);
    showCounts(QStringLiteral("0"), QStringLiteral("0"));
    m_close->setFocus();
}

void FrmLog::onCopy()
{
    // The text comes from the model's lines, so it matches what the list shows rather than a fresh
    // read of the file.
    if (m_clipboard)
        m_clipboard->setText(logCopyText(m_model->stringList()));
    tell(m_prompter, MsgIcon::None, QString(),
         {QStringLiteral("The activity log file information has"),
          QStringLiteral("been copied to the system clipboard.")});
}

void FrmLog::onPrint()
{
    // Prints the lines already in the model through the shared print path in PrintCommands.
    printActivityLog(this, m_state, m_prompter, m_model->stringList(), m_printTarget);
}

void showActivityLog(QWidget* owner, MainWindowApi* main, ProgramState& state, Prompter& prompter,
                     ClipboardPort* clipboard, PrintTarget* printTarget)
{
    // The viewing is logged before the file is checked, so it is recorded even when no window
    // opens; a logging failure is shown but does not stop the viewer.
    if (state.log)
        if (const Error e = state.log->append(LogEvent::ActivityLogViewed))
            showStandardError(prompter, e, PlaceViewLog);
    const QFileInfo log(logFilePath(state.programDir));
    // The error code tells the two cases apart: an existing non-file, such as a directory, gets
    // EINVAL, and a missing file gets ENOENT.
    if (!log.exists() || !log.isFile()) {
        // Missing (logging off and never written) or not a plain file: the
        // viewer reads regular files only.
        showStandardError(prompter,
                          Error::make(log.exists() ? EINVAL : ENOENT, QStringLiteral("Tessarin"),
                                      (log.exists() ? QStringLiteral("Not a regular file: ")
                                                    : QStringLiteral("File not found: "))
                                          + LogFileName),
                          PlaceViewLog);
        return;
    }
    // An empty file opens no window, only a message.
    if (log.size() == 0) {
        tell(prompter, MsgIcon::None, QString(),
             {QStringLiteral("Their are currently no entries in the activity log.")});
        return;
    }
    runModal<FrmLog>(owner, main, state, prompter, clipboard, printTarget);
}
