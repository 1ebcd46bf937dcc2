/*
 * The dialog for the four inactivity timers: save, lock, clear clipboard and exit. Each row has a
 * check box that switches its minutes field on and off. Rows and Fields are parallel tables,
 * indexed in the same timer order. One gives each row's object names and caption; the other gives
 * member pointers into CONFIG_RECORD, so one loop serves every row. OK resets the counters, stores
 * every row, restarts the switched-on timers, writes the configuration and logs the change.
 */
#include "ui/dialogs/FrmAutoTimers.h"

#include "commands/CommandSupport.h"
#include "config/ConfigFile.h"
#include "platform/HelpPages.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PictureCheckBox.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

struct RowLook
{
    const char* check;
    const char* caption;
    const char* minutes;
};

// Must stay in the same order as Fields and as the AutoTimer values; row i of each table describes
// the same timer.
constexpr RowLook Rows[AutoTimerCount] = {
    {"PIC_SAVE_EVERY", "Auto Save Files Every", "TXT_AUTO_SAVE"},
    {"PIC_AUTO_LOCK", "Lock Window After", "TXT_LOCK_WINDOW"},
    {"PIC_AUTO_CLEAR_CLIPBOARD", "Clear Clipboard Every", "TXT_CLEAR_CLIPBOARD"},
    {"PIC_AUTO_EXIT", "Exit Tessarin After", "TXT_AUTO_EXIT"},
};

// The switch and minutes fields of each row, in the rows' order.
struct FieldPair
{
    qint32 CONFIG_RECORD::*on;
    qint32 CONFIG_RECORD::*minutes;
};

// Member pointers let the same loop read and write a different pair of fields for each row, as in
// cfg.*Fields[i].on.
constexpr FieldPair Fields[AutoTimerCount] = {
    {&CONFIG_RECORD::AUTO_SAVE_ON, &CONFIG_RECORD::AUTO_SAVE_MINUTES},
    {&CONFIG_RECORD::AUTO_LOCK_ON, &CONFIG_RECORD::AUTO_LOCK_MINUTES},
    {&CONFIG_RECORD::AUTO_CLEAR_ON, &CONFIG_RECORD::AUTO_CLEAR_MINUTES},
    {&CONFIG_RECORD::AUTO_EXIT_ON, &CONFIG_RECORD::AUTO_EXIT_MINUTES},
};

} // namespace

FrmAutoTimers::FrmAutoTimers(CommandContext& c, AutoTimers& timers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
    , m_timers(timers)
{
    setObjectName(QStringLiteral("FRM_AUTO_TIMERS"));
    setWindowTitle(QStringLiteral("Configure Auto Timers"));
    setWindowIcon(DrawnIcons::windowIcon(false));

    auto* grid = new QGridLayout(this);
    const CONFIG_RECORD& cfg = c.state.config;
    for (int i = 0; i < AutoTimerCount; ++i) {
        const QString caption = QString::fromLatin1(Rows[i].caption);
        Row& row = m_rows[i];
        row.check = new PictureCheckBox(caption, this);
        row.check->setObjectName(QString::fromLatin1(Rows[i].check));
        // Only a stored value of exactly 1 shows as checked; any other number shows unchecked.
        row.check->setChecked(cfg.*Fields[i].on == 1);
        row.minutes = new QLineEdit(QString::number(cfg.*Fields[i].minutes), this);
        row.minutes->setObjectName(QString::fromLatin1(Rows[i].minutes));
        row.minutes->setAlignment(Qt::AlignCenter);
        // At most three characters, so no more than 999 minutes can be typed. The width fits four
        // digits plus a margin.
        row.minutes->setMaxLength(3);
        row.minutes->setFixedWidth(row.minutes->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        row.minutes->setAccessibleName(caption + QStringLiteral(", minutes"));
        auto* unit = new QLabel(QStringLiteral("Minute(s)"), this);
        grid->addWidget(row.check, i, 0, 1, 2);
        grid->addWidget(row.minutes, i, 2);
        grid->addWidget(unit, i, 3);
        showRowState(row);
        connect(row.check, &QAbstractButton::toggled, this, [this, i] { showRowState(m_rows[i]); });
    }
    // Only the save interval keeps to digits; the others take what is typed
    // and are read for their leading number.
    m_rows[int(AutoTimer::Save)].minutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));

    auto* note = new QLabel(
        QStringLiteral("NOTE: The above actions will be performed after the specified length of program INACTIVITY."),
        this);
    note->setObjectName(QStringLiteral("LBL_NOTE"));
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    grid->addWidget(note, AutoTimerCount, 0, 1, 4);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    QDialogButtonBox* box = WindowSupport::actionAndCancel(this, ok);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("CMD_HELP"));
    box->addButton(help, QDialogButtonBox::HelpRole);
    grid->addWidget(box, AutoTimerCount + 1, 0, 1, 4);
    connect(ok, &QPushButton::clicked, this, &FrmAutoTimers::onOk);
    connect(help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_AUTO_TIMERS")); });

    WindowSupport::centreOnScreen(this);
    // Fixes the size the layout produced, so the window cannot be resized.
    setFixedSize(size());
    CommandSupport::logEvent(c, QStringLiteral("FRM_AUTO_TIMERS: FORM_LOAD"), LogEvent::AutoTimerConfigurationAccessed);
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    m_rows[0].check->setFocus();
}

void FrmAutoTimers::showRowState(const Row& row)
{
    // White and open while its timer is switched on, greyed and closed off.
    const bool on = row.check->isChecked();
    row.minutes->setEnabled(on);
    QPalette p = row.minutes->palette();
    // Greyed with the window's background colour, as well as disabled, so an off row reads as
    // closed.
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Window));
    row.minutes->setPalette(p);
}

void FrmAutoTimers::onOk()
{
    ProgramState& s = m_c.state;
    // The counters are reset before any setting changes, so every timer counts from zero under its
    // new settings.
    s.counters.resetAll();
    for (int i = 0; i < AutoTimerCount; ++i) {
        // The switch is read from the check box's tag, not from isChecked.
        s.config.*Fields[i].on = m_rows[i].check->tag().toInt();
        // timerMinutes is given the typed text and the value stored so far.
        s.config.*Fields[i].minutes = timerMinutes(m_rows[i].minutes->text(), s.config.*Fields[i].minutes);
    }
    // Timers are restarted only after all four rows are stored, and the file is written only after
    // that.
    m_timers.startSwitchedOn();
    SUB_WRITE_CONFIG(s.programDir, s.config);
    CommandSupport::logEvent(m_c, QStringLiteral("FRM_AUTO_TIMERS: CMD_OK_CLICK"), LogEvent::AutoTimerConfigurationChanged);
    accept();
}
