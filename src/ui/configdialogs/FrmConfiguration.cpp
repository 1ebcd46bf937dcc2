/*
 * Shows one picture check box for each configuration option, set from the stored switches, with
 * the buttons and the backup folder row that belong to some of them. The folder being edited is
 * kept in m_backupFolder, where empty means no folder. Toggled handlers keep the dependent
 * controls in step with their boxes. The password boxes act at once: unchecking removes the
 * password, and checking opens the change window through runChangePassword. OK collects every box
 * in index order and hands the switches and the folder to acceptConfiguration. Child windows run
 * under runModalWith with no main window, and a QPointer check after each run covers this window
 * being destroyed meanwhile.
 */
#include "ui/configdialogs/FrmConfiguration.h"

#include "config/BackupFolder.h"
#include "config/ProgramState.h"
#include "platform/HelpPages.h"
#include "ui/ModalRun.h"
#include "ui/configdialogs/FrmChangeConfigPassword.h"
#include "ui/configdialogs/FrmDirectory.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PictureCheckBox.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The text colour used in the folder field when no backup folder is set.
const QColor NoFolderGrey(128, 128, 128);

} // namespace

FrmConfiguration::FrmConfiguration(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_CONFIGURATION"));
    setWindowTitle(QStringLiteral("Tessarin Configuration"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* grid = new QGridLayout(this);
    // Column 1 takes the spare width, so the buttons that sit beside boxes are pushed right.
    grid->setColumnStretch(1, 1);
    const ConfigSwitches switches = configSwitches(c.state.config);
    // The boxes are made in index order, so m_boxes[i] matches switches[i] here and in onOk.
    for (int i = 0; i < ConfigOptionCount; ++i) {
        const ConfigOptionInfo info = configOptionInfo(ConfigOption(i));
        auto* box = new PictureCheckBox(info.caption, this);
        box->setObjectName(QString::fromLatin1(info.control));
        box->setChecked(switches[i]);
        m_boxes[i] = box;
    }

    int row = 0;
    // A box without a button spans all three columns; a box with one takes column 0, and the
    // button spans columns 1 and 2, aligned right.
    auto addRow = [&](ConfigOption option, QWidget* extra = nullptr) {
        grid->addWidget(m_boxes[int(option)], row, 0, 1, extra ? 1 : 3);
        if (extra)
            grid->addWidget(extra, row, 1, 1, 2, Qt::AlignRight);
        ++row;
    };

    m_changePassword = new QPushButton(QStringLiteral("C&hange..."), this);
    m_changePassword->setObjectName(QStringLiteral("CMD_CHANGE_PASSWORD"));
    m_changePassword->setAccessibleDescription(QStringLiteral("Change the configuration password"));
    addRow(ConfigOption::RequirePassword, m_changePassword);

    m_suggestPassword = new QPushButton(QStringLiteral("C&onfigure..."), this);
    m_suggestPassword->setObjectName(QStringLiteral("CMD_SUGGEST_PASSWORD"));
    m_suggestPassword->setAccessibleDescription(QStringLiteral("Password generator options"));
    addRow(ConfigOption::SuggestPassword, m_suggestPassword);

    // The folder row goes straight under the Backup box, indented by 24 to line up beneath it.
    addRow(ConfigOption::Backup);
    auto* folderRow = new QHBoxLayout;
    folderRow->addSpacing(24);
    m_backupDir = new QLabel(this);
    m_backupDir->setObjectName(QStringLiteral("LBL_BACKUP_DIR"));
    m_backupDir->setTextFormat(Qt::PlainText);
    m_backupDir->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_backupDir->setMinimumWidth(300);
    m_backupDir->setAccessibleName(QStringLiteral("Backup directory"));
    folderRow->addWidget(m_backupDir, 1);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("CMD_BROWSE"));
    m_browse->setToolTip(QStringLiteral("Browse for backup directory"));
    m_browse->setAccessibleName(QStringLiteral("Browse for backup directory"));
    folderRow->addWidget(m_browse);
    grid->addLayout(folderRow, row++, 0, 1, 3);

    addRow(ConfigOption::LastOpened);
    // "Start locked" only makes sense when a file is opened at start; while
    // it does not, a plain grey square holds its place.
    auto* lockedRow = new QHBoxLayout;
    lockedRow->addSpacing(24);
    // StartLocked is placed by hand, indented under LastOpened, and is never added through addRow.
    lockedRow->addWidget(m_boxes[int(ConfigOption::StartLocked)]);
    // A label, so a screen reader reads it as text in its place, not as a
    // window of its own.
    m_startLockedSquare = new QLabel(this);
    m_startLockedSquare->setObjectName(QStringLiteral("PAN_START_LOCKED"));
    m_startLockedSquare->setAccessibleName(QStringLiteral("Start The Program LOCKED (only with the last opened file)"));
    m_startLockedSquare->setFixedSize(18, 18);
    m_startLockedSquare->setAutoFillBackground(true);
    QPalette grey = m_startLockedSquare->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    m_startLockedSquare->setPalette(grey);
    lockedRow->addWidget(m_startLockedSquare);
    lockedRow->addStretch(1);
    grid->addLayout(lockedRow, row++, 0, 1, 3);

    // The other options follow in the order listed, one row each.
    for (ConfigOption o : {ConfigOption::ViewExpirations, ConfigOption::AutoSaveOnExit, ConfigOption::StartMinimized,
                           ConfigOption::ClearClipboardOnExit, ConfigOption::SystemTray, ConfigOption::MinimizeLock,
                           ConfigOption::HidePassword, ConfigOption::RecordActivity, ConfigOption::FailAlert})
        addRow(o);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("CMD_HELP"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    // The buttons take the last row across all three columns.
    grid->addWidget(buttons, row, 0, 1, 3);

    // The keyboard goes through the window as it reads: each box, then the
    // button that belongs to it.
    QList<QWidget*> chain{m_boxes[int(ConfigOption::RequirePassword)], m_changePassword,
                          m_boxes[int(ConfigOption::SuggestPassword)], m_suggestPassword,
                          m_boxes[int(ConfigOption::Backup)], m_browse};
    // After the first six widgets come every box from LastOpened to the last option, in index
    // order.
    for (int i = int(ConfigOption::LastOpened); i < ConfigOptionCount; ++i)
        chain << m_boxes[i];
    chain << ok << cancel << help;
    // Each pair links a widget to the next one, so Tab follows the list from start to end.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Load: the password button follows its box, the folder its field, and
    // "start locked" is shown only with "last opened".
    m_changePassword->setEnabled(switches[int(ConfigOption::RequirePassword)]);
    const QString stored = pathSetting(c.state.config.BACKUP_DIR);
    // The stored no-folder value becomes empty, the form that showBackupFolder and onOk work with.
    m_backupFolder = stored == ConfigValue::NoBackupDir ? QString() : stored;
    showBackupFolder();
    const bool lastOpened = switches[int(ConfigOption::LastOpened)];
    // Only one of the box and the grey square is visible at a time, depending on LastOpened.
    m_boxes[int(ConfigOption::StartLocked)]->setVisible(lastOpened);
    m_startLockedSquare->setVisible(!lastOpened);

    // Toggled, not clicked: a screen reader's toggle action changes the
    // state without a click.
    connect(box(ConfigOption::RequirePassword), &QCheckBox::toggled, this, &FrmConfiguration::onRequirePassword);
    connect(box(ConfigOption::Backup), &QCheckBox::toggled, this, &FrmConfiguration::onBackup);
    connect(box(ConfigOption::LastOpened), &QCheckBox::toggled, this, &FrmConfiguration::onLastOpened);
    connect(m_changePassword, &QPushButton::clicked, this, &FrmConfiguration::onChangePassword);
    connect(m_suggestPassword, &QPushButton::clicked, this, &FrmConfiguration::onSuggestPassword);
    connect(m_browse, &QPushButton::clicked, this, &FrmConfiguration::onBrowse);
    connect(ok, &QPushButton::clicked, this, &FrmConfiguration::onOk);
    connect(cancel, &QPushButton::clicked, this, &FrmConfiguration::reject);
    connect(help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_CONFIGURATION")); });

    configurationAccessed(c);
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    // This window is centred on the screen, while the password windows open at the main window's
    // top-left corner.
    WindowSupport::centreOnScreen(this);
    m_boxes[0]->setFocus();
}

// With an empty folder, for example after Backup is unchecked, the field shows the no-folder text
// in grey and the browse button is off; any other path shows in black with browse on.
void FrmConfiguration::showBackupFolder()
{
    const bool none = m_backupFolder.isEmpty();
    m_backupDir->setText(none ? ConfigValue::NoBackupDir : m_backupFolder);
    m_backupDir->setAccessibleDescription(m_backupDir->text());
    QPalette pal = m_backupDir->palette();
    pal.setColor(QPalette::WindowText, none ? NoFolderGrey : QColor(Qt::black));
    m_backupDir->setPalette(pal);
    m_browse->setEnabled(!none);
}

// Returns true only when the change window was accepted and this window still exists afterwards.
bool FrmConfiguration::runChangePassword()
{
    bool definedBefore = false;
    const QPointer<FrmConfiguration> self(this);
    // The prepare step reads definedBefore before exec() runs, while the child window is known to
    // exist.
    const int result = runModalWith<FrmChangeConfigPassword>(
        this, nullptr, [&](FrmChangeConfigPassword& d) { definedBefore = d.definedBefore(); }, m_c);
    if (!self)
        return false;
    // A password is now defined, so the change button comes on.
    if (result == QDialog::Accepted) {
        m_changePassword->setEnabled(true);
        return true;
    }
    // Cancelled without a password to fall back on: nothing is required.
    if (!definedBefore) {
        // Unchecking fires toggled, which runs onRequirePassword(false) and so calls
        // removeConfigPassword as well.
        box(ConfigOption::RequirePassword)->setChecked(false);
        m_changePassword->setEnabled(false);
    }
    return false;
}

// Unchecking takes effect at once; Cancel on this window does not bring the password back.
void FrmConfiguration::onRequirePassword(bool on)
{
    if (!on) {
        removeConfigPassword(m_c);
        m_changePassword->setEnabled(false);
        return;
    }
    const QPointer<FrmConfiguration> self(this);
    // A message is shown first, and this window may be gone by the time it returns.
    tellDefineConfigPassword(m_c.prompter);
    if (!self)
        return;
    runChangePassword();
    // Covers a cancel while a password was already defined: the box stays checked and the change
    // button comes on.
    if (self && box(ConfigOption::RequirePassword)->isChecked())
        m_changePassword->setEnabled(true);
}

void FrmConfiguration::onChangePassword()
{
    runChangePassword();
}

void FrmConfiguration::onSuggestPassword()
{
    openGeneratorOptions(m_c.state, m_c.prompter, nullptr, this);
}

void FrmConfiguration::onBackup(bool on)
{
    // Checking the box proposes defaultBackupFolder(); unchecking empties the folder, which then
    // shows as no folder.
    m_backupFolder = on ? defaultBackupFolder() : QString();
    showBackupFolder();
}

void FrmConfiguration::onLastOpened(bool on)
{
    PictureCheckBox* locked = box(ConfigOption::StartLocked);
    // Unchecking LastOpened also unchecks StartLocked, so the hidden box can never be saved as on.
    if (!on)
        locked->setChecked(false);
    locked->setVisible(on);
    m_startLockedSquare->setVisible(!on);
}

void FrmConfiguration::onBrowse()
{
    QString chosen;
    const QPointer<FrmConfiguration> self(this);
    // `chosen` is set from the accepted signal while the directory window still exists; exec()
    // returns after that.
    const int result = runModalWith<FrmDirectory>(
        this, nullptr, [&](FrmDirectory& d) { QObject::connect(&d, &QDialog::accepted, [&] { chosen = d.folder(); }); },
        m_c, m_backupFolder);
    // A window destroyed during the run, or a cancelled choice, leaves the folder as it was.
    if (!self || result != QDialog::Accepted)
        return;
    m_backupFolder = chosen;
    showBackupFolder();
}

void FrmConfiguration::onOk()
{
    // Only the switches and the folder are handed over here; password changes already took effect
    // in the handlers above.
    ConfigSwitches switches{};
    for (int i = 0; i < ConfigOptionCount; ++i)
        switches[i] = m_boxes[i]->isChecked();
    acceptConfiguration(m_c, switches, m_backupFolder);
    accept();
}
