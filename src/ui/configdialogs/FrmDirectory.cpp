/*
 * Lets the user choose the folder that backup copies go to, by four routes: the folder list, the
 * volume box, a typed path with the refresh button, and the system folder chooser. Each route
 * first tests its target with checkFolder or checkTypedFolder, and only a listable result reaches
 * showFolder. showFolder is the single place that rebuilds the list, records m_folder and
 * m_volume, moves the volume box and fills the path label, which also decides whether OK is
 * enabled. When the code itself moves the volume box, it blocks the box's signals so the change
 * does not loop back into onVolumeChanged. OK hands m_folder back through folder().
 */
#include "ui/configdialogs/FrmDirectory.h"

#include "commands/ConfigurationCommands.h"
#include "config/BackupFolder.h"
#include "config/ProgramState.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/WindowSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <cerrno>

namespace {

// Item data role holding a row's full path; the row text is only its last part, so activation
// reads the path from here.
constexpr int PathRole = Qt::UserRole;

// The folder list: the chain from "/" down to the folder shown, then the
// folders inside it. Enter or a double click opens one; Enter stays here
// instead of reaching the window's default button.
class FolderList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The base handler runs first, so Enter still activates the current row. Accepting the event
    // afterwards keeps it from reaching the dialog, where Enter would press the default button,
    // which is the refresh button.
    void keyPressEvent(QKeyEvent* event) override
    {
        QTreeWidget::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

// Adds a slash only when the folder lacks one: "/" and "usr" give "/usr", while "/home" and "me"
// give "/home/me".
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

FrmDirectory::FrmDirectory(CommandContext& c, const QString& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_DIRECTORY"));
    setWindowTitle(QStringLiteral("Backup Directory"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(0, 1);
    auto* prompt = new QLabel(QStringLiteral("Select the directory to save your backup files in..."), this);
    prompt->setObjectName(QStringLiteral("LBL_PROMPT"));
    WindowSupport::makeHeading(prompt, 0);
    grid->addWidget(prompt, 0, 0, 1, 3);

    auto* foldersCaption = new QLabel(QStringLiteral("&Folders:"), this);
    grid->addWidget(foldersCaption, 1, 0, 1, 3);
    m_folders = new FolderList(this);
    m_folders->setObjectName(QStringLiteral("DIR_MAIN"));
    m_folders->setHeaderHidden(true);
    m_folders->setRootIsDecorated(false);
    m_folders->setItemsExpandable(false);
    m_folders->setExpandsOnDoubleClick(false);
    m_folders->setIndentation(12);
    m_folders->setUniformRowHeights(true);
    m_folders->setMinimumSize(380, 220);
    m_folders->setAccessibleName(QStringLiteral("Folders"));
    foldersCaption->setBuddy(m_folders);
    grid->addWidget(m_folders, 2, 0, 1, 3);

    auto* drivesCaption = new QLabel(QStringLiteral("&Volume:"), this);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DRV_MAIN"));
    drivesCaption->setBuddy(m_drives);
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(drivesCaption);
    driveRow->addWidget(m_drives, 1);
    grid->addLayout(driveRow, 3, 0, 1, 3);

    auto* netCaption = new QLabel(QStringLiteral("&Enter Network/Local Path:"), this);
    grid->addWidget(netCaption, 4, 0, 1, 3);
    m_net = new QLineEdit(this);
    m_net->setObjectName(QStringLiteral("TXT_NET"));
    m_net->setToolTip(QStringLiteral("Enter network or local path name"));
    netCaption->setBuddy(m_net);
    grid->addWidget(m_net, 5, 0);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("CMD_BROWSE"));
    m_browse->setToolTip(QStringLiteral("Browse for a backup directory"));
    m_browse->setAccessibleName(QStringLiteral("Browse for a backup directory"));
    m_browse->setFixedWidth(36);
    grid->addWidget(m_browse, 5, 1);
    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(QStringLiteral("CMD_NET_REFRESH"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(QStringLiteral("Refresh network directory/server listing (Press Enter)"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh network directory/server listing"));
    // Default button, so Enter in the typed-path field runs a refresh. The folder list keeps Enter
    // for itself.
    m_refresh->setDefault(true);
    m_refresh->setFixedWidth(36);
    grid->addWidget(m_refresh, 5, 2);

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("LBL_PATH"));
    m_path->setToolTip(QStringLiteral("Currently selected backup path"));
    m_path->setTextFormat(Qt::PlainText);
    m_path->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setWordWrap(true);
    grid->addWidget(m_path, 6, 0, 1, 3);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 7, 0, 1, 3);

    // The volume box is filled before its signal is connected, so filling it cannot start a folder
    // change.
    fillVolumes();
    connect(m_drives, qOverload<int>(&QComboBox::currentIndexChanged), this, &FrmDirectory::onVolumeChanged);
    connect(m_folders, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { if (item) onFolderActivated(item->data(0, PathRole).toString()); });
    connect(m_refresh, &QPushButton::clicked, this, &FrmDirectory::onNetRefresh);
    connect(m_browse, &QPushButton::clicked, this, &FrmDirectory::onBrowse);
    connect(m_ok, &QPushButton::clicked, this, &FrmDirectory::onOk);
    connect(cancel, &QPushButton::clicked, this, &FrmDirectory::reject);

    // A folder that is gone (an unplugged drive, a share no longer mounted)
    // is reported, and the home folder offered instead.
    FolderCheck start = checkFolder(folder);
    // Fallback order: the requested folder, then the default backup folder, then the root. The
    // root is shown even if it fails its check.
    if (start.access != FolderAccess::Listable) {
        tellBackupFolderUnavailable(c.prompter, folder);
        start = checkFolder(defaultBackupFolder());
        if (start.access != FolderAccess::Listable)
            start = checkFolder(QStringLiteral("/"));
    }
    // An empty checked path is shown as the root.
    showFolder(start.path.isEmpty() ? QStringLiteral("/") : start.path);

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    m_folders->setFocus();
}

// Each entry carries the volume root as its item data; showFolder and onVolumeChanged look entries
// up by that root with findData.
void FrmDirectory::fillVolumes()
{
    m_volumes = listedVolumes();
    QSignalBlocker block(m_drives);
    m_drives->clear();
    for (const Volume& v : m_volumes)
        m_drives->addItem(v.label, v.root);
}

// Rebuilds the whole list each time. The chain runs from "/" down to path, each level nested in
// the one above. The folders inside path hang under its last level with closed icons.
void FrmDirectory::showFolder(const QString& path)
{
    m_folder = path;
    m_folders->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    auto* item = new QTreeWidgetItem(m_folders, QStringList(QStringLiteral("/")));
    item->setData(0, PathRole, QStringLiteral("/"));
    item->setIcon(0, open);
    QString soFar;
    // For "/home/me" this adds "home" holding "/home" and "me" holding "/home/me" under the "/"
    // row; soFar builds each row's full path.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        soFar += QLatin1Char('/') + part;
        auto* child = new QTreeWidgetItem(item, QStringList(part));
        child->setData(0, PathRole, soFar);
        child->setIcon(0, open);
        item = child;
    }
    QTreeWidgetItem* current = item;
    // Folders and links to folders; hidden ones stay out of the way.
    const QDir dir(path);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(current, QStringList(name));
        child->setData(0, PathRole, joined(path, name));
        child->setIcon(0, closed);
    }
    // The user cannot expand or collapse rows, so every level is opened here.
    m_folders->expandAll();
    m_folders->setCurrentItem(current);
    m_folders->scrollToItem(current);

    m_volume = volumeHolding(m_volumes, path);
    {
        QSignalBlocker block(m_drives);
        // findData gives -1 when the folder's volume has no entry in the box; qMax then selects
        // the first entry instead. Signals are blocked so this does not trigger onVolumeChanged.
        m_drives->setCurrentIndex(qMax(0, m_drives->findData(m_volume)));
    }
    showPath(path);
}

void FrmDirectory::showPath(const QString& path)
{
    // Shown as it is: on this system letter case names another folder.
    m_path->setText(path);
    m_path->setAccessibleName(QStringLiteral("Selected backup path"));
    m_path->setAccessibleDescription(path);
    // OK is disabled for the program directory. onOk checks the same state again.
    m_ok->setEnabled(!isProgramDirectory(path, m_c.state.programDir));
}

void FrmDirectory::onVolumeChanged(int index)
{
    // The index is -1 when the box is emptied.
    if (index < 0)
        return;
    const QString root = m_drives->itemData(index).toString();
    // Reselecting the volume already shown keeps the current folder rather than jumping to that
    // volume's root.
    if (root == m_volume)
        return;
    const FolderCheck check = checkFolder(root);
    if (check.access == FolderAccess::Listable) {
        showFolder(check.path);
        return;
    }
    // On an unreadable volume, the box is put back on the shown folder's volume, with signals
    // blocked, so the box and the list agree.
    tellDriveNotReady(m_c.prompter);
    QSignalBlocker block(m_drives);
    m_drives->setCurrentIndex(qMax(0, m_drives->findData(m_volume)));
}

void FrmDirectory::onFolderActivated(const QString& path)
{
    const FolderCheck check = checkFolder(path);
    if (check.access == FolderAccess::Listable)
        showFolder(check.path);
    else
        tellDirectoryError(m_c.prompter, check.access == FolderAccess::Failed ? check.error : ENOENT);
}

void FrmDirectory::onNetRefresh()
{
    // A blank or all-space entry does nothing. A nonblank entry is passed untrimmed, together with
    // the shown folder.
    if (m_net->text().trimmed().isEmpty())
        return;
    const FolderCheck check = checkTypedFolder(m_net->text(), m_folder);
    switch (check.access) {
    case FolderAccess::Listable:
        showFolder(check.path);
        return;
    case FolderAccess::NotFound:
        tellTypedPathNotFound(m_c.prompter);
        return;
    case FolderAccess::Failed:
        tellDirectoryError(m_c.prompter, check.error);
        return;
    }
}

void FrmDirectory::onBrowse()
{
    const QString chosen =
        m_c.prompter.chooseFolder(QStringLiteral("Select a folder for file backups..."), QDir::homePath());
    // An empty answer from the chooser leaves everything as it was.
    if (chosen.isEmpty())
        return;
    m_net->setText(chosen);
    // A folder the chooser offered but that cannot be listed leaves the
    // list where it was.
    const FolderCheck check = checkFolder(chosen);
    if (check.access == FolderAccess::Listable)
        showFolder(check.path);
}

void FrmDirectory::onOk()
{
    // onOk is public, so it can be called while the button is disabled; this keeps the program
    // directory refused on that path too.
    if (!m_ok->isEnabled())
        return;
    // A folder too long to store keeps the dialog open, so the user can pick another.
    if (!backupFolderStorable(m_folder)) {
        tellBackupFolderTooLong(m_c.prompter, m_folder);
        return;
    }
    accept();
}
