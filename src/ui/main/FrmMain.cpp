#include "ui/main/FrmMain.h"

#include "commands/CommandSupport.h"
#include "commands/StartupShutdown.h"
#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "store/EntryListModel.h"
#include "platform/HelpPages.h"
#include "ui/ModalRun.h"
#include "ui/configdialogs/ConfigurationDialogs.h"
#include "commands/EntryCommands.h"
#include "commands/ExportCommands.h"
#include "commands/FileAdminCommands.h"
#include "commands/ImportCommands.h"
#include "ui/dialogs/FrmChangeFilePassword.h"
#include "ui/dialogs/FrmChangeFileTitle.h"
#include "ui/dialogs/FrmProperties.h"
#include "ui/dialogs/FrmEncryption.h"
#include "ui/dialogs/FrmNewFile.h"
#include "ui/dialogs/FrmOpenPassword.h"
#include "ui/dialogs/FrmPrograms.h"
#include "ui/dialogs/FrmWelcome.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/main/EntryDisplay.h"
#include "ui/main/EntryView.h"
#include "ui/main/QtPrompter.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/PanelButton.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

QKeySequence key(QKeyCombination k) { return QKeySequence(k); }
QKeySequence key(Qt::Key k) { return QKeySequence(k); }

} // namespace

FrmMain::FrmMain(ProgramState& state, Prompter* prompter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_ownPrompter(prompter ? nullptr : std::make_unique<QtPrompter>(this))
    , m_prompter(prompter ? prompter : m_ownPrompter.get())
    , m_ctx{state, *m_prompter, *this, *this, {}, &m_clipboard}
{
    setObjectName(QStringLiteral("FRM_MAIN"));
    setWindowTitle(QStringLiteral("Tessarin"));
    setWindowIcon(DrawnIcons::windowIcon(false));
    m_holdCount = std::make_shared<MainHoldCount>([this](bool held) { holdsChanged(held); });
    m_commandGate = new QActionGroup(this);
    m_commandGate->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    // The neutral picture that stands in for the keyboard focus: never a Tab
    // stop, never shown, so a screen reader never lands on it.
    m_focusHolder = new QWidget(this);
    m_focusHolder->setObjectName(QStringLiteral("PIC_FOCUS"));
    m_focusHolder->setFocusPolicy(Qt::NoFocus);
    m_focusHolder->hide();

    menuBar()->setObjectName(QStringLiteral("MNU_BAR"));
    buildFileMenu();
    buildEditMenu();
    buildOptionsMenu();
    buildProgramsMenu();
    buildHelpMenu();
    buildPopupMenus();
    buildFinding();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(4);
    setCentralWidget(central);
    buildToolBar();
    column->addWidget(m_toolBar);
    buildView();
    column->addWidget(m_view, 1);
    buildStatus();
    buildLockAndTray();
    buildLaunchCommands();

    if (m_ownPrompter)
        m_ownPrompter->setStatusWidgets(m_statusPanel, m_statusLabel, m_bar);

    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);

    m_state.stateTag = RunState::Start;
    SUB_ENABLE(false);
    setNoFileState();
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(820, 560)));
}

FrmMain::~FrmMain()
{
    // Holds that outlive the window from here on give back nothing.
    m_holdCount.reset();
    qApp->removeEventFilter(this);
    // A self-deleting dialog still open keeps a reference to this window.
    delete m_entryDialog.data();
    delete m_programsWindow.data();
}

// ---------------------------------------------------------------- building

QMenu* FrmMain::addMenu(const QString& caption, const char* name)
{
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    m_commandGate->addAction(menu->menuAction());
    return menu;
}

QAction* FrmMain::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          bool enabled)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    m_commandGate->addAction(a);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        // The window owns the shortcut too, so it works while the menu is
        // closed and whatever control has the focus.
        addAction(a);
    }
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, a] { runHandlerOf(a); });
    return a;
}

QAction* FrmMain::addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                             std::function<void()> handler)
{
    QAction* a = addItem(menu, name, caption, shortcut);
    setCommand(a, std::move(handler));
    return a;
}

void FrmMain::setCommand(const QObject* control, std::function<void()> handler)
{
    m_handlers.insert(control, std::move(handler));
}

void FrmMain::runHandlerOf(const QObject* control)
{
    if (!commandOpen(control))
        return;
    const auto it = m_handlers.constFind(control);
    if (it != m_handlers.constEnd())
        (*it)();
}

bool FrmMain::commandsOpen() const
{
    return !m_state.locked && !(m_holdCount && m_holdCount->held());
}

bool FrmMain::commandOpen(const QObject* control) const
{
    // The lock's own routes: the unlock window is a hold of its own, and
    // the tray can still show the locked window or end the program.
    if (control == m_lockTool || control == m_trayLockItem || control == m_trayRestoreItem
        || control == m_trayExitItem)
        return true;
    if (control == m_lockWindowItem)
        return !(m_holdCount && m_holdCount->held());
    return commandsOpen();
}

std::function<void()> FrmMain::gated(std::function<void()> handler)
{
    return [this, handler = std::move(handler)] {
        if (commandsOpen())
            handler();
    };
}

void FrmMain::updateCommandGate()
{
    m_commandGate->setEnabled(commandsOpen());
}

QAction* FrmMain::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void FrmMain::buildFileMenu()
{
    m_fileMenu = addMenu(QStringLiteral("&File"), "MNU_FILE");
    QMenu* f = m_fileMenu;
    m_newItem = addCommand(f, "MNU_NEW", QStringLiteral("&New Information File"), key(Qt::CTRL | Qt::Key_N),
                           [this] { MNU_NEW(m_ctx); });
    m_openItem = addCommand(f, "MNU_OPEN", QStringLiteral("&Open Information File..."), key(Qt::CTRL | Qt::Key_O),
                            [this] { MNU_OPEN(m_ctx); });
    m_closeItem = addCommand(f, "MNU_CLOSE", QStringLiteral("&Close Current File"), key(Qt::CTRL | Qt::Key_R),
                             [this] { MNU_CLOSE(m_ctx); });
    f->addSeparator();
    m_saveItem = addCommand(f, "MNU_SAVE", QStringLiteral("&Save"), key(Qt::CTRL | Qt::Key_S),
                            [this] { MNU_SAVE(m_ctx); });
    m_saveAsItem = addCommand(f, "MNU_SAVE_AS", QStringLiteral("S&ave As..."), {}, [this] { MNU_SAVE_AS(m_ctx); });
    f->addSeparator();
    QMenu* sendTo = f->addMenu(QStringLiteral("Send File To..."));
    sendTo->setObjectName(QStringLiteral("MNU_SEND_TO"));
    m_commandGate->addAction(sendTo->menuAction());
    m_floppyItem = addCommand(sendTo, "MNU_FLOPPY", QStringLiteral("&Send File to Floppy (A:)..."),
                              key(Qt::CTRL | Qt::Key_J), [this] { MNU_FLOPPY(m_ctx); });
    m_otherItem = addCommand(sendTo, "MNU_OTHER", QStringLiteral("Other Location..."), {}, [this] { MNU_OTHER(m_ctx); });
    // An SQLite database (SQLCipher when the file has a password).
    m_databaseItem = addCommand(f, "MNU_DATABASE", QStringLiteral("Cr&eate SQLite Database..."),
                                key(Qt::CTRL | Qt::Key_M), [this] { MNU_DATABASE(m_ctx); });
    m_importItem = addCommand(f, "MNU_IMPORT", QStringLiteral("&Import Information File..."), key(Qt::CTRL | Qt::Key_I),
                              [this] { MNU_IMPORT(m_ctx); });
    f->addSeparator();
    m_propertiesItem = addCommand(f, "MNU_PROPERTIES", QStringLiteral("&File Properties..."), key(Qt::CTRL | Qt::Key_F),
                                  [this] { onPropertiesMenu(); });
    m_deleteFileItem = addCommand(f, "MNU_DELETE_FILE", QStringLiteral("&Delete Current File..."),
                                  key(Qt::CTRL | Qt::Key_D), [this] { MNU_DELETE_FILE(m_ctx); });
    addItem(f, "MNU_WIPE", QStringLiteral("Secure File &Wipe..."), key(Qt::CTRL | Qt::Key_W));
    f->addSeparator();
    m_printAllItem = addCommand(f, "MNU_PRINT_ALL", QStringLiteral("&Print All Entries"), key(Qt::CTRL | Qt::Key_P),
                                [this] { onPrintAll(); });
    m_printCurrentItem = addCommand(f, "MNU_PRINT_CURRENT", QStringLiteral("P&rint Current Entry"), {},
                                    [this] { onPrintCurrent(); });
    m_printTitlesItem = addCommand(f, "MNU_PRINT_TITLES", QStringLiteral("Pr&int List Titles"), {},
                                   [this] { onPrintTitles(); });
    f->addSeparator();
    addCommand(f, "MNU_EXIT", QStringLiteral("E&xit"), key(Qt::CTRL | Qt::Key_X), [this] { exitProgram(); });
}

void FrmMain::buildEditMenu()
{
    m_editMenu = addMenu(QStringLiteral("&Edit"), "MNU_EDIT");
    QMenu* e = m_editMenu;
    addCommand(e, "MNU_ADD_ENTRY", QStringLiteral("&Add Entry"), key(Qt::CTRL | Qt::Key_Insert), [this] {
        if (editMenuEnabled())
            onAddEntry();
    });
    addCommand(e, "MNU_EDIT_ENTRY", QStringLiteral("&Edit Entry"), key(Qt::SHIFT | Qt::Key_Insert), [this] {
        if (editMenuEnabled())
            onEditEntry();
    });
    addCommand(e, "MNU_DELETE_ENTRY", QStringLiteral("&Delete Entry"), key(Qt::SHIFT | Qt::Key_Delete),
               [this] { onDeleteEntry(); });
    m_emailItem = addItem(e, "MNU_EMAIL", QStringLiteral("E-&Mail Current Entry..."), key(Qt::CTRL | Qt::Key_K));
    m_searchItem = addItem(e, "MNU_SEARCH", QStringLiteral("&Search and Find..."), key(Qt::CTRL | Qt::Key_Q));
    e->addSeparator();
    m_copyAllItem = addCommand(e, "MNU_COPY_ALL_ENTRIES", QStringLiteral("&Copy All Entries"),
                               key(Qt::CTRL | Qt::Key_A), [this] { MNU_COPY_ALL_ENTRIES(m_ctx); });
    m_copyEntryItem = addCommand(e, "MNU_COPY_ENTRY", QStringLiteral("C&opy Current Entry"),
                                 key(Qt::CTRL | Qt::Key_C), [this] { MNU_COPY_ENTRY(m_ctx); });
    addCommand(e, "MNU_COPY_LIST", QStringLiteral("Co&py List"), key(Qt::CTRL | Qt::Key_Y), [this] { onCopyList(); });
    e->addSeparator();
    m_clearClipboardItem = addCommand(e, "MNU_CLEAR_CLIPBOARD", QStringLiteral("C&lear Clipboard"), key(Qt::Key_Delete),
                                      [this] { MNU_CLEAR_CLIPBOARD(m_ctx); });
    m_clearClipboardItem->setEnabled(false);
    addCommand(e, "MNU_CLEAR_LIST", QStringLiteral("Cl&ear List"), {}, [this] { onClearList(); });
    connect(e, &QMenu::aboutToShow, this, &FrmMain::resetLockAndExitCounters);
}

void FrmMain::buildOptionsMenu()
{
    m_optionsMenu = addMenu(QStringLiteral("&Options"), "MNU_OPTIONS");
    QMenu* o = m_optionsMenu;
    m_lockWindowItem = addCommand(o, "MNU_LOCK_WINDOW", QStringLiteral("&Lock Window Now"), key(Qt::CTRL | Qt::Key_L),
                                  [this] { onLockCommand(); });
    m_onTopItem = addCommand(o, "MNU_ON_TOP", QStringLiteral("&Always On Top"), key(Qt::CTRL | Qt::Key_T),
                             [this] { onOnTopMenu(); });
    m_hideItem = addCommand(o, "MNU_HIDE", QStringLiteral("&Hide Entry Items"), key(Qt::CTRL | Qt::Key_H),
                            [this] { onHideMenu(); });
    m_largeViewItem = addCommand(o, "MNU_LARGE_VIEW", QStringLiteral("La&rge Entry View"), key(Qt::CTRL | Qt::Key_G),
                                 [this] { onLargeViewMenu(); });
    m_splashItem = addCommand(o, "MNU_SPLASH", QStringLiteral("Disable Splash Screen"), {}, [this] { onSplashMenu(); });
    for (QAction* a : {m_onTopItem, m_hideItem, m_largeViewItem, m_splashItem})
        a->setCheckable(true);
    o->addSeparator();
    m_configurationItem = addCommand(o, "MNU_CONFIGURATION", QStringLiteral("&Configuration..."), {},
                                     [this] { onConfigurationMenu(); });
    addCommand(o, "MNU_TIMERS", QStringLiteral("A&uto Timers..."), {}, [this] { onTimersMenu(); });
    addCommand(o, "MNU_PASSWORD_GENERATOR", QStringLiteral("Password Generator Options..."), {},
               [this] { onGeneratorOptions(); });
    m_changePasswordItem = addCommand(o, "MNU_CHANGE_PASSWORD", QStringLiteral("Change &File Password..."), {},
                                      [this] { onChangePasswordMenu(); });
    m_changeFileTitleItem = addCommand(o, "MNU_CHANGE_FILE_TITLE", QStringLiteral("Change File &Title..."), {},
                                       [this] { onChangeFileTitleMenu(); });
    o->addSeparator();
    m_deleteConfirmItem = addItem(o, "MNU_DELETE_CONFIRM", QStringLiteral("&Prompt When Deleting Entries"));
    m_deleteConfirmItem->setCheckable(true);
    m_deleteConfirmItem->setChecked(true);
    m_viewLogItem = addCommand(o, "MNU_VIEW_LOG", QStringLiteral("&View Activity Log..."), {},
                               [this] { onViewLog(); });
    m_viewExpirationsItem = addItem(o, "MNU_VIEW_EXPIRATIONS", QStringLiteral("View &Expired Entries..."),
                                    key(Qt::CTRL | Qt::Key_E));
}

void FrmMain::buildProgramsMenu()
{
    m_programsMenu = addMenu(QStringLiteral("&Programs"), "MNU_PROGRAMS");
    QMenu* p = m_programsMenu;
    m_programItem = addItem(p, "MNU_PROGRAM", QStringLiteral("&Add/Change Programs..."));
    p->addSeparator();
    const Qt::Key fkeys[5] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_P" + QByteArray::number(n);
        m_programSlots[n - 1] = addItem(p, name.constData(), QStringLiteral("Empty"), key(Qt::CTRL | fkeys[n - 1]), false);
    }
    p->addSeparator();
    m_loadBrowserItem = addItem(p, "MNU_LOAD_BROWSER", QStringLiteral("Load &Web Browser"), key(Qt::CTRL | Qt::Key_B));
}

void FrmMain::buildHelpMenu()
{
    m_helpMenu = addMenu(QStringLiteral("&Help"), "MNU_HELP");
    QMenu* h = m_helpMenu;
    m_helpContentsItem = addCommand(h, "MNU_HELP_CONTENTS", QStringLiteral("&Help Contents..."), key(Qt::Key_F1),
                                     [this] { onHelpContents(); });
    m_aboutItem = addItem(h, "MNU_ABOUT", QStringLiteral("&About Tessarin..."));
    addCommand(h, "MNU_ENCRYPTION", QStringLiteral("&Encryption Information..."), {}, [this] { onEncryptionMenu(); });
    h->addSeparator();
    addItem(h, "MNU_WEB_PAGE", QStringLiteral("Tessarin &Home Page"));
    h->addSeparator();
    m_toolTipsItem = addCommand(h, "MNU_TOOL_TIPS", QStringLiteral("&Show Tool Tips"), {}, [this] { onToolTipsMenu(); });
    m_toolTipsItem->setCheckable(true);
    m_toolTipsItem->setChecked(true);

    // The items SUB_ENABLE switches, in its order (the Edit menu is switched
    // as a whole after MNU_PRINT_TITLES).
    m_fileItems = {m_propertiesItem, m_closeItem, m_emailItem, m_saveItem, m_saveAsItem, m_floppyItem,
                   m_otherItem, m_deleteFileItem, m_printAllItem, m_printCurrentItem, m_printTitlesItem,
                   m_viewExpirationsItem, m_changePasswordItem, m_changeFileTitleItem, m_lockWindowItem,
                   m_importItem, m_databaseItem, m_searchItem};
}

void FrmMain::buildPopupMenus()
{
    // Pop-up menus of the tray icon and the quick file list; they fill up
    // with their commands.
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("MNU_TRAY"));
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_TRAY_P" + QByteArray::number(n);
        m_trayProgramSlots[n - 1] = addItem(m_trayMenu, name.constData(), QStringLiteral("Empty"), {}, false);
    }
    // The launch items get their commands with the other launch commands.
    m_trayBrowserItem = addItem(m_trayMenu, "MNU_TRAY_LOAD_BROWSER", QStringLiteral("Load &Web Browser"));
    m_trayMenu->addSeparator();
    m_trayLockItem = addCommand(m_trayMenu, "MNU_TRAY_LOCK", QStringLiteral("&Lock Window"), {},
                                [this] { onTrayLock(); });
    m_trayRestoreItem = addCommand(m_trayMenu, "MNU_TRAY_RESTORE", QStringLiteral("&Restore Tessarin"), {},
                                   [this] { onTrayRestore(); });
    m_trayMenu->addSeparator();
    m_trayWipeItem = addItem(m_trayMenu, "MNU_TRAY_WIPE", QStringLiteral("&Secure File Wipe..."));
    m_trayMenu->addSeparator();
    m_trayExitItem = addCommand(m_trayMenu, "MNU_TRAY_EXIT", QStringLiteral("E&xit Tessarin"), {},
                                [this] { exitProgram(); });
    // The tray's way back to a locked window and out of the program.
    for (QAction* open : {m_trayLockItem, m_trayRestoreItem, m_trayExitItem})
        m_commandGate->removeAction(open);
    m_filesMenu = new QMenu(this);
    m_filesMenu->setObjectName(QStringLiteral("MNU_FILES"));
}

QToolButton* FrmMain::addTool(const char* name, const char* icon, const QString& tip, QAction* command,
                              Availability availability)
{
    auto* b = new QToolButton(m_toolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(DrawnIcons::toolIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFocusPolicy(Qt::NoFocus);
    m_toolBar->layout()->addWidget(b);
    if (availability == Availability::Always)
        m_alwaysTools.push_back(b);
    // A tool-bar button runs its menu item's command; the list gives up the
    // keyboard while it runs and takes it back afterwards.
    const QObject* runs = command ? static_cast<const QObject*>(command) : b;
    connect(b, &QToolButton::clicked, this, [this, runs] {
        const QPointer<FrmMain> self(this);
        QApplication::processEvents();
        if (!self)
            return;
        runHandlerOf(runs);
        if (self)
            returnFocus();
    });
    return b;
}

void FrmMain::buildToolBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("PAN_TOOL_BAR"));
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_toolBar = bar;
    auto* row = new QHBoxLayout(m_toolBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    struct Tool {
        const char* name;
        const char* icon;
        const char* tip;
        QAction* command;
        Availability availability;
    };
    const Availability file = Availability::WithFile;
    const Availability always = Availability::Always;
    const Tool tools[] = {
        {"CMD_NEW", "new", "Create New File", m_newItem, always},
        {"CMD_SAVE", "save", "Save Current File", m_saveItem, file},
        {"CMD_CLOSE", "close", "Close Current File", m_closeItem, file},
        {"CMD_OPEN", "open", "Open Existing File", m_openItem, always},
        {"CMD_IMPORT", "import", "Import a File", m_importItem, file},
        {"CMD_EMAIL", "email", "E-Mail Current Entry", m_emailItem, file},
        {"CMD_PROPERTIES", "properties", "File Properties", m_propertiesItem, file},
        {"CMD_PRINT_ALL", "print", "Print ALL Entries", m_printAllItem, file},
        {"CMD_PRINT_CURRENT", "printone", "Print Current Entry", m_printCurrentItem, file},
        {"CMD_HIDE", "hide", "Toggle Hide/Unhide Entry Fields", m_hideItem, always},
        {"CMD_SEARCH", "search", "Search & Find", m_searchItem, file},
        {"CMD_COPY_ALL", "copyall", "Copy ALL Entries", m_copyAllItem, file},
        {"CMD_COPY_CURRENT", "copy", "Copy Current Entry", m_copyEntryItem, file},
        {"CMD_LARGE_VIEW", "large", "Toggle Large Entry View", m_largeViewItem, always},
        {"CMD_CONFIGURATION", "config", "Program Configuration Options", m_configurationItem, always},
        {"CMD_ON_TOP", "ontop", "Toggle Always on Top", nullptr, always},
        {"CMD_LOG", "log", "View Program Activity Log", m_viewLogItem, always},
        {"CMD_EXPIRATIONS", "expirations", "View All Expired Entry Items", m_viewExpirationsItem, file},
        {"CMD_SHORTCUTS", "shortcuts", "Customize Shortcuts", m_programItem, always},
        {"CMD_WEB_BROWSER", "web", "Load Default Web Browser", m_loadBrowserItem, always},
        {"CMD_HELP", "help", "Tessarin Help File", m_helpContentsItem, always},
        {"CMD_ABOUT", "about", "About Tessarin", m_aboutItem, always},
    };
    for (const Tool& t : tools) {
        QToolButton* b = addTool(t.name, t.icon, QString::fromLatin1(t.tip), t.command, t.availability);
        m_tools.push_back(b);
        if (!t.command)
            setCommand(b, [this] { onOnTopTool(); });
    }
    m_filesTool = addTool("CMD_FILES", "files",
                          QStringLiteral("Lists all data files in the program directory for quick open access"),
                          nullptr, Availability::Always);
    m_filesTool->setMinimumWidth(40);
    row->addStretch(1);

    m_lockTool = new QToolButton(m_toolBar);
    m_lockTool->setObjectName(QStringLiteral("PAN_LOCK"));
    m_lockTool->setIcon(QIcon(DrawnIcons::lockPicture(false, 24)));
    m_lockTool->setIconSize(QSize(20, 20));
    m_lockTool->setAutoRaise(true);
    m_lockTool->setToolTip(QStringLiteral("Lock / Unlock Window"));
    m_lockTool->setAccessibleName(QStringLiteral("Lock / Unlock Window"));
    m_lockTool->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_lockTool);

    m_led = new BevelPanel(m_toolBar);
    m_led->setObjectName(QStringLiteral("PAN_LED"));
    m_led->setFixedSize(12, 12);
    m_led->setBackgroundColor(ViewColor::LedOn);
    m_led->setToolTip(QStringLiteral("Window locked indicator"));
    m_led->setAccessibleName(QStringLiteral("Window locked indicator"));
    row->addWidget(m_led, 0, Qt::AlignVCenter);

    m_clipboardIndicator = new BevelPanel(m_toolBar);
    m_clipboardIndicator->setObjectName(QStringLiteral("PAN_CLIPBOARD"));
    m_clipboardIndicator->setFixedSize(12, 12);
    m_clipboardIndicator->setBackgroundColor(QColor(0, 255, 0));
    m_clipboardIndicator->setToolTip(QStringLiteral("Data on clipboard indicator"));
    m_clipboardIndicator->setAccessibleName(QStringLiteral("Data on clipboard indicator"));
    m_clipboardIndicator->setAccessibleDescription(QStringLiteral("Nothing copied"));
    row->addWidget(m_clipboardIndicator, 0, Qt::AlignVCenter);
}

void FrmMain::buildView()
{
    m_view = new EntryView(this);
    connect(m_view, &EntryView::currentRowChanged, this, &FrmMain::showCurrentEntry);
    // The view's buttons, panels and the list pass the same gate as the menus.
    connect(m_view, &EntryView::rowDoubleClicked, this, gated([this] { onEditEntry(); }));
    connect(m_view, &EntryView::addClicked, this, gated([this] { onAddEntry(); }));
    connect(m_view, &EntryView::editClicked, this, gated([this] { onEditEntry(); }));
    connect(m_view, &EntryView::deleteClicked, this, gated([this] { onDeleteEntry(); }));
    connect(m_view, &EntryView::notesClicked, this, gated([this] { onNotes(); }));
    connect(m_view, &EntryView::notesReleased, this, &FrmMain::onNotesReleased);
    connect(m_view, &EntryView::passwordPressed, this, gated([this] { onPasswordPressed(); }));
    connect(m_view, &EntryView::passwordReleased, this, &FrmMain::onPasswordReleased);
    connect(m_view->historyButton(), &PanelButton::clicked, this, gated([this] { CMD_PASSWORD_HISTORY(m_ctx); }));
    connect(m_view->clearHistoryButton(), &PanelButton::clicked, this, gated([this] { CMD_CLEAR_HISTORY(m_ctx); }));
    // The copy panels copy the trimmed stored field of the current entry.
    using Field = EntryView::Field;
    const std::pair<Field, EntryField::Id> copies[] = {
        {Field::General, EntryField::GeneralInformation}, {Field::UserName, EntryField::UserName},
        {Field::Password, EntryField::Password},          {Field::Email, EntryField::EMailAddress},
        {Field::Url, EntryField::InternetUrl},            {Field::Expiration, EntryField::ExpirationDate},
        {Field::Application, EntryField::ApplicationPath},
    };
    for (const auto& [panel, field] : copies) {
        const EntryField::Id f = field;
        connect(m_view->copyButton(panel), &PanelButton::clicked, this, gated([this, f] { copyField(m_ctx, f); }));
    }
}

void FrmMain::onCopyList()
{
    QStringList titles;
    EntryListModel* model = listModel();
    for (int row = 0; model && row < model->rowCount(); ++row)
        titles << model->data(model->index(row), Qt::DisplayRole).toString();
    MNU_COPY_LIST(m_ctx, titles);
}

void FrmMain::buildStatus()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("STA_MAIN"));
    sb->setSizeGripEnabled(false);
    m_bar = new FloodBar(sb);
    m_bar->setObjectName(QStringLiteral("BAR_MAIN"));
    m_bar->setFixedWidth(140);
    sb->addWidget(m_bar);
    const char* names[3] = {"STA_PANEL_1", "STA_PANEL_2", "STA_PANEL_3"};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(sb);
        m_statusPanels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_statusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_statusPanels[i]->setMinimumWidth(i == 0 ? 260 : 110);
        m_statusPanels[i]->setAlignment(Qt::AlignCenter);
        if (i == 0)
            sb->addWidget(m_statusPanels[i], 1);
        else
            sb->addPermanentWidget(m_statusPanels[i]);
    }
    m_statusPanels[0]->setText(QStringLiteral("Ready"));
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("TMR_CLOCK"));
    connect(m_clockTimer, &QTimer::timeout, this, &FrmMain::showClock);

    // The status panel of long work, in the middle of the window.
    auto* panel = new QFrame(centralWidget());
    panel->setObjectName(QStringLiteral("panStatus"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    panel->setAutoFillBackground(true);
    m_statusPanel = panel;
    auto* l = new QHBoxLayout(m_statusPanel);
    m_statusLabel = new BevelPanel(m_statusPanel, BevelPanel::Bevel::Inset);
    m_statusLabel->setObjectName(QStringLiteral("LBL_STATUS"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    QFont big = m_statusLabel->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() > 0 ? big.pointSize() + 6 : 16);
    m_statusLabel->setFont(big);
    l->addWidget(m_statusLabel);
    m_statusPanel->setFixedSize(360, 70);
    m_statusPanel->hide();
}

// ---------------------------------------------------------------- load

void FrmMain::loadAndShow()
{
    placeOnScreen();
    if (m_state.log)
        m_state.log->append(LogEvent::ProgramLoaded);
    showClock();
    if (m_state.config.TOOL_TIPS == 0) {
        m_toolTipsItem->setChecked(false);
        m_tipsChecked = false;
        clearToolTips();
    }
    show();
}

void FrmMain::placeOnScreen()
{
    QPoint stored;
    if (storedMainPosition(m_state.config, &stored)) {
        // A position from another screen set-up or scaling is moved fully
        // onto the screen it is nearest to.
        const QRect frame(stored, frameGeometry().size());
        QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::screenAt(stored);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        move(screen ? WindowSupport::keptOnScreen(frame, screen->availableGeometry()) : stored);
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.left() + (free.width() - frameGeometry().width()) / 2,
             free.top() + (free.height() - frameGeometry().height()) / 2);
    }
}

void FrmMain::showClock()
{
    // The panels follow the clock once a minute, just after it turns.
    const QDateTime now = m_state.clock ? m_state.clock->now() : QDateTime::currentDateTime();
    m_statusPanels[1]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    m_statusPanels[2]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    m_clockTimer->start((60 - now.time().second()) * 1000 + 50);
}

void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    activated();
}

void FrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    else if (event->type() == QEvent::EnabledChange && isEnabled())
        lockWhenFree();
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            activated();
        else
            resetLockAndExitCounters(); // deactivation counts as activity
    }
    QMainWindow::changeEvent(event);
}

void FrmMain::activated()
{
    if (m_onTopChecked && !m_state.notesWindowOpen)
        applyTopmost(true);
    if (m_state.stateTag != RunState::Start || m_activationQueued
        || m_inStartup)
        return;
    m_activationQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_activationQueued = false;
        if (m_inStartup)
            return;
        m_inStartup = true;
        const QPointer<FrmMain> self(this);
        mainActivated(m_ctx);
        if (self)
            m_inStartup = false;
    });
}

// ---------------------------------------------------------------- commands

bool FrmMain::runCommand(const QString& name)
{
    if (const QAction* item = findChild<QAction*>(name)) {
        runHandlerOf(item);
        return true;
    }
    // A tool-bar button runs as a click does: its menu item's command.
    if (QToolButton* tool = m_toolBar->findChild<QToolButton*>(name)) {
        tool->click();
        return true;
    }
    return false;
}

bool FrmMain::editMenuEnabled() const
{
    return m_editMenu->isEnabled() && isEnabled();
}

void FrmMain::applyTopmost(bool on)
{
    m_topmost = on;
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
}

void FrmMain::onOnTopMenu()
{
    // The check mark was toggled by the menu already when it came from there;
    // work from the state before the click.
    const bool wasOn = m_onTopChecked;
    m_onTopChecked = !wasOn;
    m_onTopItem->setChecked(!wasOn);
    m_state.config.ON_TOP = wasOn ? 0 : 1;
    applyTopmost(!wasOn);
    if (m_notes)
        if (QWindow* w = m_notes->windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, !wasOn);
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_ON_TOP_CLICK"),
                             wasOn ? LogEvent::AlwaysOnTopDisabled : LogEvent::AlwaysOnTopEnabled);
}

void FrmMain::onOnTopTool()
{
    onOnTopMenu();
    tell(*m_prompter, MsgIcon::None, QStringLiteral("Tessarin"),
         {m_onTopChecked ? QStringLiteral("Window always on top enabled")
                         : QStringLiteral("Window always on top disabled")});
}

void FrmMain::toggleOnTop()
{
    onOnTopMenu();
}

void FrmMain::onToolTipsMenu()
{
    const bool wasOn = m_tipsChecked;
    m_tipsChecked = !wasOn;
    if (!wasOn) {
        m_toolTipsItem->setChecked(true);
        m_state.config.TOOL_TIPS = 1;
        const QPointer<FrmMain> self(this);
        tell(*m_prompter, MsgIcon::None, QStringLiteral("Tessarin"),
             {QStringLiteral("The program must be restarted for Tool Tips to be enabled again."), QString(),
              QStringLiteral("**  Tessarin will now close. Please restart the program.  **")});
        if (self)
            exitProgram();
        return;
    }
    m_toolTipsItem->setChecked(false);
    m_state.config.TOOL_TIPS = 0;
    clearToolTips();
}

void FrmMain::clearToolTips()
{
    WindowSupport::clearToolTips(this);
}

void FrmMain::onSplashMenu()
{
    writeSplashSetting(m_state.programDir, m_splashItem->isChecked());
}

void FrmMain::setSplashChecked(bool checked)
{
    m_splashItem->setChecked(checked);
}

void FrmMain::onPropertiesMenu()
{
    runModal<FrmProperties>(this, this, m_state);
}

void FrmMain::onChangePasswordMenu()
{
    runModal<FrmChangeFilePassword>(this, this, m_ctx);
}

void FrmMain::onChangeFileTitleMenu()
{
    if (!changeTitleAllowed(m_ctx))
        return;
    runModal<FrmChangeFileTitle>(this, this, m_ctx);
}

void FrmMain::onEncryptionMenu()
{
    // The command logs the window's load and unload, so a line that cannot be
    // written is reported as this command's failure.
    const QString place = QStringLiteral("FRM_MAIN: MNU_ENCRYPTION_CLICK");
    CommandSupport::logEvent(m_ctx, place, LogEvent::EncryptionWindowLoaded);
    const QPointer<FrmMain> self(this);
    runModal<FrmEncryption>(this, this, m_state.config, nullptr);
    if (self)
        CommandSupport::logEvent(m_ctx, place, LogEvent::EncryptionWindowUnloaded);
}

void FrmMain::onAddEntry()
{
    resetLockAndExitCounters();
    m_entryDialog = openAddEntryDialog(m_state, *m_prompter, *this, this);
}

void FrmMain::onEditEntry()
{
    resetLockAndExitCounters();
    if (m_view->model()->rowCount() == 0)
        return;
    m_entryDialog = openEditEntryDialog(m_state, *m_prompter, *this, this);
}

void FrmMain::onDeleteEntry()
{
    if (!m_view->deleteButton()->isEnabled() || m_state.locked) {
        resetLockAndExitCounters();
        return;
    }
    EntryListModel* model = m_view->model();
    const int removed = m_state.file.table.currentIndex();
    const int row = model->rowOf(removed);
    const int rows = model->rowCount();
    switch (deleteCurrentEntry(m_ctx, m_deleteConfirmItem->isChecked(), currentEntryTitleText())) {
    case DeleteResult::Cancelled:
        return;
    case DeleteResult::Emptied:
        showEmptiedList();
        return;
    case DeleteResult::Removed:
        break;
    }
    // The list loses the one row (no re-sort of the rest), then selects the
    // row the rules name.
    const RunState tag = m_state.stateTag;
    m_state.stateTag = RunState::Pause;
    model->removeEntry(removed);
    m_state.stateTag = tag;
    selectEntry(model->tableIndex(rowAfterDelete(row, rows)));
    showEntryCount(m_state.file.table.count());
}

void FrmMain::onClearList()
{
    if (clearList(m_ctx))
        showEmptiedList();
}

void FrmMain::showEmptiedList()
{
    // An emptied file can still take a first entry, be closed and saved,
    // and have its password and title changed.
    rebuildList(-1);
    showEntryCount(0);
    setNoFileState();
    if (m_state.locked)
        return;
    m_view->addButton()->setEnabled(true);
    for (QAction* a : {m_closeItem, m_saveItem, m_saveAsItem, m_changePasswordItem, m_changeFileTitleItem})
        a->setEnabled(true);
    greyNotesIndicator(); // the no-notes look
}

void FrmMain::onNotes()
{
    if (!m_view->notesButton()->isEnabled() || m_state.locked)
        return; // an open notes window is loaded afresh with the stored notes
    openNotesWindow(m_state, *m_prompter, *this, this, m_notes);
}

void FrmMain::onConfigurationMenu()
{
    const QPointer<FrmMain> self(this);
    if (openConfiguration(m_ctx, this) && self)
        configurationChanged();
}

// Help Contents, its tool-bar button and the window's own F1 open the
// manual's contents page.
void FrmMain::onHelpContents()
{
    openHelpPage(QString());
}

void FrmMain::onGeneratorOptions()
{
    openGeneratorOptions(m_state, *m_prompter, this, this);
}

void FrmMain::exitProgram()
{
    close();
}

void FrmMain::closeOtherWindows()
{
    m_view->hideLongText();
    if (m_entryDialog)
        m_entryDialog->close();
    if (m_notes)
        m_notes->close();
    // Blocking windows run in a nested event loop: closing them ends it.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->inherits("QMenu"))
            others << w;
    for (const QPointer<QWidget>& w : others)
        if (w)
            w->close();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        // Every other window closes first, then the shutdown runs; however
        // the close comes (the menu, the window manager, a timer), no window
        // is left behind that still reaches into this one.
        closeOtherWindows();
        const QPointer<FrmMain> self(this);
        const bool done = shutdownMain(m_ctx);
        if (!self)
            return;
        if (!done) {
            event->ignore();
            return;
        }
        m_unloaded = true;
        m_clockTimer->stop();
        for (QTimer* t : m_autoTimerTicks)
            t->stop();
        Q_EMIT programUnloaded();
    }
    event->accept();
}

// ---------------------------------------------------------------- keyboard

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (m_state.locked && lockedKeys(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && handleKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool FrmMain::handleKey(QObject* watched, QKeyEvent* k)
{
    resetLockAndExitCounters();
    const QString text = k->text();
    const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (k->key() == Qt::Key_Escape) {
        // A menu or pop-up that has the keyboard takes its own Esc.
        if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(watched)
            || (menuBar()->activeAction() && menuBar()->hasFocus()))
            return false;
        if (!isMinimized())
            minimizeMain();
        return true;
    }
    if (plain && (text == QLatin1String("-") || text == QLatin1String("`"))) {
        if (!m_view->lockedCover()->isVisible() && commandsOpen())
            onHideMenu();
        return true;
    }
    if (plain && k->key() == Qt::Key_N) {
        if (text == QLatin1String("n") && !m_state.notesWindowOpen && commandsOpen())
            onNotes();
        return true;
    }
    QListView* list = m_view->list();
    if ((watched == list || watched == list->viewport()) && plain && !text.isEmpty() && text.at(0).isPrint()) {
        // The list's own search stays out of it; with Shift held nothing
        // moves.
        if (!(k->modifiers() & Qt::ShiftModifier))
            typeToFind(text);
        return true;
    }
    return false;
}

void FrmMain::mousePressEvent(QMouseEvent* event)
{
    resetLockAndExitCounters();
    QMainWindow::mousePressEvent(event);
}

void FrmMain::resetLockAndExitCounters()
{
    m_state.counters.resetLockAndExit();
}

void FrmMain::returnFocus()
{
    if (!isEnabled())
        return;
    QWidget* back = m_focusBeforeDisable;
    m_focusBeforeDisable = nullptr;
    if (back && back->isEnabled() && back->isVisible() && back->window() == this)
        back->setFocus();
    else if (m_view->list()->isEnabled())
        m_view->list()->setFocus();
}

// ---------------------------------------------------------------- states

void FrmMain::SUB_ENABLE(bool wanted)
{
    // A locked window keeps only its lock button, whoever asks.
    const bool enabled = wanted && !m_state.locked;
    EntryView* v = m_view;
    for (QWidget* w : {static_cast<QWidget*>(v->addButton()), static_cast<QWidget*>(v->editButton()),
                       static_cast<QWidget*>(v->deleteButton()), static_cast<QWidget*>(v->notesButton()),
                       static_cast<QWidget*>(m_lockTool)})
        w->setEnabled(enabled);
    for (PanelButton* copy : v->copyButtons())
        copy->setEnabled(enabled);
    v->historyButton()->setEnabled(enabled);
    v->clearHistoryButton()->setEnabled(enabled);
    m_filesTool->setEnabled(enabled);
    for (QAction* a : m_fileItems)
        a->setEnabled(enabled);
    m_editMenu->setEnabled(enabled);
    m_editMenu->menuAction()->setEnabled(enabled);
    v->list()->setEnabled(enabled);
    for (QToolButton* b : m_tools)
        b->setEnabled(enabled);
    if (m_state.locked)
        m_lockTool->setEnabled(true);
}

void FrmMain::setNoFileState()
{
    SUB_ENABLE(false);
    if (m_state.locked)
        return;
    for (QToolButton* b : m_alwaysTools)
        b->setEnabled(true);
}

void FrmMain::setNewFileState()
{
    setNoFileState();
    if (m_state.locked)
        return;
    m_view->addButton()->setEnabled(true);
    m_lockTool->setEnabled(true);
    m_changePasswordItem->setEnabled(true);
    m_changeFileTitleItem->setEnabled(true);
}

void FrmMain::holdsChanged(bool held)
{
    if (held) {
        QWidget* had = QApplication::focusWidget();
        if (isEnabled() && had && had->window() == this)
            m_focusBeforeDisable = had;
        setEnabled(false);
        updateCommandGate();
        return;
    }
    setEnabled(true);
    updateCommandGate();
    // After a dialog or long work the keyboard is back at once, so the
    // arrow keys move in the list again.
    const QPointer<FrmMain> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->returnFocus();
    });
    lockWhenFree();
}

void FrmMain::dropTopmost()
{
    if (m_topmost)
        applyTopmost(false);
}

QRect FrmMain::mainGeometry() const
{
    // The window system's own idea of the frame: after the first run's
    // hide-and-show (the welcome window) the widget may not have heard of its
    // frame again, and would give the inside instead.
    if (const QWindow* w = windowHandle(); w && w->isVisible()) {
        const QMargins m = w->frameMargins();
        return geometry().marginsAdded(m);
    }
    return frameGeometry();
}

void FrmMain::moveMain(int left, int top)
{
    move(left, top);
}

void FrmMain::armClipboardIndicator()
{
    m_state.counters.clear = 0; // the auto-clear timer counts from here
    m_clearClipboardItem->setEnabled(true);
    m_clipboardIndicator->setBackgroundColor(QColor(255, 0, 0));
    m_clipboardIndicator->setAccessibleDescription(QStringLiteral("Copied data on the clipboard"));
}

// ---------------------------------------------------------------- host

void FrmMain::askOpenPassword(const QString& path, const PasswordValidator& check)
{
    // The command that asks holds this window meanwhile.
    runModal<FrmOpenPassword>(this, nullptr, m_ctx, path, check);
}

bool FrmMain::showNewFile()
{
    return runModal<FrmNewFile>(this, nullptr, m_ctx) == QDialog::Accepted;
}

void FrmMain::showAddEntry()
{
    onAddEntry();
}

void FrmMain::showWelcome()
{
    const QPointer<FrmMain> self(this);
    runModal<FrmWelcome>(this, nullptr, m_state.config);
    if (self && !m_unloaded)
        welcomeNext(m_ctx);
}

void FrmMain::notesWindowBeforeOpen()
{
    if (m_notes) {
        m_notes->showEntry(QString(), QString());
        m_notesWaitForOpen = true;
    }
}

void FrmMain::notesWindowAfterLoad()
{
    m_notesWaitForOpen = false;
    if (m_notes)
        m_notes->followCurrentEntry();
}

void FrmMain::notesWindowNewFile()
{
    m_notesWaitForOpen = false;
    if (m_notes)
        m_notes->showEntry(QString(), QString());
}

void FrmMain::minimizeMain()
{
    // With the tray on, the state change hides the window into the tray.
    showMinimized();
}

bool FrmMain::mainMinimized() const
{
    return isMinimized();
}

bool FrmMain::mainVisible() const
{
    return isVisible();
}

void FrmMain::showMain()
{
    show();
}

void FrmMain::hideMain()
{
    hide();
}

void FrmMain::focusMain()
{
    if (!isMinimized()) {
        activateWindow();
        m_view->list()->setFocus();
    }
}

void FrmMain::lowerMain()
{
    lower();
}

void FrmMain::setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption, bool enabled)
{
    if (slot < 1 || slot > 5)
        return;
    QAction* menuItem = m_programSlots[slot - 1];
    menuItem->setText(SUB_AMPERSAND(menuCaption, 0));
    menuItem->setEnabled(enabled);
    QAction* trayItem = m_trayProgramSlots[slot - 1];
    trayItem->setText(SUB_AMPERSAND(trayCaption, 0));
    trayItem->setEnabled(enabled);
}

void FrmMain::copyToClipboard(const QString& text)
{
    m_clipboard.setText(text);
    armClipboardIndicator();
}

void FrmMain::clearClipboard()
{
    // Only what this program put there; the person's own copy stays.
    m_clipboard.clearOwn();
    m_clearClipboardItem->setEnabled(false);
    m_clipboardIndicator->setBackgroundColor(QColor(0, 255, 0));
    m_clipboardIndicator->setAccessibleDescription(QStringLiteral("Nothing copied"));
}
