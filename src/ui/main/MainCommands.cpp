/*
 * Builds the main window's menu bar, its tray and quick-file pop-ups and its tool bar, and sends
 * commands through one gate. addItem puts each item in the m_gate action group and queues its
 * triggered signal to run(). run() checks open(control) and then calls the handler setCommand
 * stored for that control. open() is false while the window is locked or a hold is counted, and
 * updateGate switches the whole group to match. setFileState, setNoFileState and setNewFileState
 * enable controls by file state, and syncLockCommands keeps the lock routes in step. buildToolBar
 * must run after buildMenus, because its buttons run menu items built there.
 */
#include "ui/main/MainCommands.h"

#include "commands/EntryCommands.h"
#include "commands/ExportCommands.h"
#include "commands/FileAdminCommands.h"
#include "commands/FileCommands.h"
#include "commands/ImportCommands.h"
#include "config/ProgramState.h"
#include "ui/main/EntryDisplay.h"
#include "ui/main/EntryView.h"
#include "ui/main/FrmMain.h"
#include "ui/main/MainLock.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PanelButton.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

namespace {

// The overloads take both Qt::CTRL | Qt::Key_N, which is a QKeyCombination, and a bare key such as
// Qt::Key_F1 or Qt::Key_Delete.
QKeySequence key(QKeyCombination k) { return QKeySequence(k); }
QKeySequence key(Qt::Key k) { return QKeySequence(k); }

} // namespace

MainCommands::MainCommands(FrmMain& window)
    : QObject(&window)
    , m_w(window)
    , m_gate(new QActionGroup(this))
{
    // With the None policy, checkable items in the group toggle on their own. QActionGroup's
    // default Exclusive policy would make them act like radio buttons.
    m_gate->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

void MainCommands::buildMenus()
{
    m_w.menuBar()->setObjectName(QStringLiteral("MNU_BAR"));
    buildFileMenu();
    buildEditMenu();
    buildOptionsMenu();
    buildProgramsMenu();
    buildHelpMenu();
    buildPopupMenus();
}

QMenu* MainCommands::addMenu(const QString& caption, const char* name)
{
    QMenu* menu = m_w.menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's own action joins the gate, so a closed gate greys the menu title as well as its
    // items.
    m_gate->addAction(menu->menuAction());
    return menu;
}

QAction* MainCommands::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          bool enabled)
{
    // An item made here has no handler yet. run() finds none and does nothing until setCommand
    // gives it one.
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    m_gate->addAction(a);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        // The window owns the shortcut too, so it works while the menu is
        // closed and whatever control has the focus.
        m_w.addAction(a);
    }
    a->setEnabled(enabled);
    // Run from the event loop once the trigger has returned: a screen
    // reader's press of a menu item answers at once instead of waiting for
    // whatever window the command opens to close.
    connect(a, &QAction::triggered, this, [this, a] { run(a); }, Qt::QueuedConnection);
    return a;
}

QAction* MainCommands::addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                             std::function<void()> handler)
{
    QAction* a = addItem(menu, name, caption, shortcut);
    setCommand(a, std::move(handler));
    return a;
}

void MainCommands::setCommand(const QObject* control, std::function<void()> handler)
{
    // Handlers are keyed by the control pointer, either a menu action or a tool button that has no
    // menu item.
    m_handlers.insert(control, std::move(handler));
}

bool MainCommands::hasCommand(const QObject* control) const
{
    return m_handlers.contains(control);
}

void MainCommands::run(const QObject* control)
{
    // The gate is checked when the queued call arrives, not when the item was triggered, so a lock
    // in between still stops the command.
    if (!open(control))
        return;
    const auto it = m_handlers.constFind(control);
    if (it != m_handlers.constEnd())
        (*it)();
}

bool MainCommands::open() const
{
    // A null hold counter counts as not held. Either a lock or a held count closes the gate.
    return !m_w.m_state.locked && !(m_w.m_holdCount && m_w.m_holdCount->held());
}

bool MainCommands::open(const QObject* control) const
{
    // The lock's own routes: the unlock window is a hold of its own, and
    // the tray can still show the locked window or end the program.
    if (control == lockTool || control == trayLockItem || control == trayRestoreItem
        || control == trayExitItem)
        return true;
    // The lock item passes while the window is locked but not while a hold is counted.
    if (control == lockWindowItem)
        return !(m_w.m_holdCount && m_w.m_holdCount->held());
    return open();
}

std::function<void()> MainCommands::gated(std::function<void()> handler)
{
    // The wrapper checks the same gate at call time, for handlers reached by routes other than
    // run().
    return [this, handler = std::move(handler)] {
        if (open())
            handler();
    };
}

void MainCommands::updateGate()
{
    // Enabling the group sets every action still in it at once. The three tray items removed in
    // buildPopupMenus are not affected.
    m_gate->setEnabled(open());
}

void MainCommands::buildFileMenu()
{
    fileMenu = addMenu(QStringLiteral("&File"), "MNU_FILE");
    QMenu* f = fileMenu;
    newItem = addCommand(f, "MNU_NEW", QStringLiteral("&New Information File"), key(Qt::CTRL | Qt::Key_N),
                           [this] { MNU_NEW(m_w.m_ctx); });
    openItem = addCommand(f, "MNU_OPEN", QStringLiteral("&Open Information File..."), key(Qt::CTRL | Qt::Key_O),
                            [this] { MNU_OPEN(m_w.m_ctx); });
    closeItem = addCommand(f, "MNU_CLOSE", QStringLiteral("&Close Current File"), key(Qt::CTRL | Qt::Key_R),
                             [this] { MNU_CLOSE(m_w.m_ctx); });
    f->addSeparator();
    saveItem = addCommand(f, "MNU_SAVE", QStringLiteral("&Save"), key(Qt::CTRL | Qt::Key_S),
                            [this] { MNU_SAVE(m_w.m_ctx); });
    // An empty key sequence gives the item no shortcut, and it is not added to the window's
    // actions.
    saveAsItem = addCommand(f, "MNU_SAVE_AS", QStringLiteral("S&ave As..."), {}, [this] { MNU_SAVE_AS(m_w.m_ctx); });
    f->addSeparator();
    QMenu* sendTo = f->addMenu(QStringLiteral("Send File To..."));
    sendTo->setObjectName(QStringLiteral("MNU_SEND_TO"));
    m_gate->addAction(sendTo->menuAction());
    floppyItem = addCommand(sendTo, "MNU_FLOPPY", QStringLiteral("&Send File to Floppy (A:)..."),
                              key(Qt::CTRL | Qt::Key_J), [this] { MNU_FLOPPY(m_w.m_ctx); });
    otherItem = addCommand(sendTo, "MNU_OTHER", QStringLiteral("Other Location..."), {}, [this] { MNU_OTHER(m_w.m_ctx); });
    // An SQLite database (SQLCipher when the file has a password).
    databaseItem = addCommand(f, "MNU_DATABASE", QStringLiteral("Cr&eate SQLite Database..."),
                                key(Qt::CTRL | Qt::Key_M), [this] { MNU_DATABASE(m_w.m_ctx); });
    importItem = addCommand(f, "MNU_IMPORT", QStringLiteral("&Import Information File..."), key(Qt::CTRL | Qt::Key_I),
                              [this] { MNU_IMPORT(m_w.m_ctx); });
    f->addSeparator();
    propertiesItem = addCommand(f, "MNU_PROPERTIES", QStringLiteral("&File Properties..."), key(Qt::CTRL | Qt::Key_F),
                                  [this] { m_w.onPropertiesMenu(); });
    deleteFileItem = addCommand(f, "MNU_DELETE_FILE", QStringLiteral("&Delete Current File..."),
                                  key(Qt::CTRL | Qt::Key_D), [this] { MNU_DELETE_FILE(m_w.m_ctx); });
    // The wipe item gets no handler here, so it runs nothing until one is set with setCommand.
    addItem(f, "MNU_WIPE", QStringLiteral("Secure File &Wipe..."), key(Qt::CTRL | Qt::Key_W));
    f->addSeparator();
    printAllItem = addCommand(f, "MNU_PRINT_ALL", QStringLiteral("&Print All Entries"), key(Qt::CTRL | Qt::Key_P),
                                [this] { m_w.onPrintAll(); });
    printCurrentItem = addCommand(f, "MNU_PRINT_CURRENT", QStringLiteral("P&rint Current Entry"), {},
                                    [this] { m_w.onPrintCurrent(); });
    printTitlesItem = addCommand(f, "MNU_PRINT_TITLES", QStringLiteral("Pr&int List Titles"), {},
                                   [this] { m_w.onPrintTitles(); });
    f->addSeparator();
    addCommand(f, "MNU_EXIT", QStringLiteral("E&xit"), key(Qt::CTRL | Qt::Key_X), [this] { m_w.exitProgram(); });
}

void MainCommands::buildEditMenu()
{
    editMenu = addMenu(QStringLiteral("&Edit"), "MNU_EDIT");
    QMenu* e = editMenu;
    addCommand(e, "MNU_ADD_ENTRY", QStringLiteral("&Add Entry"), key(Qt::CTRL | Qt::Key_Insert), [this] {
        // Adding and editing also check editMenuEnabled when they run, because their shortcuts
        // reach them even when the menu cannot be opened.
        if (m_w.editMenuEnabled())
            m_w.onAddEntry();
    });
    addCommand(e, "MNU_EDIT_ENTRY", QStringLiteral("&Edit Entry"), key(Qt::SHIFT | Qt::Key_Insert), [this] {
        if (m_w.editMenuEnabled())
            m_w.onEditEntry();
    });
    addCommand(e, "MNU_DELETE_ENTRY", QStringLiteral("&Delete Entry"), key(Qt::SHIFT | Qt::Key_Delete),
               [this] { m_w.onDeleteEntry(); });
    emailItem = addItem(e, "MNU_EMAIL", QStringLiteral("E-&Mail Current Entry..."), key(Qt::CTRL | Qt::Key_K));
    searchItem = addItem(e, "MNU_SEARCH", QStringLiteral("&Search and Find..."), key(Qt::CTRL | Qt::Key_Q));
    e->addSeparator();
    copyAllItem = addCommand(e, "MNU_COPY_ALL_ENTRIES", QStringLiteral("&Copy All Entries"),
                               key(Qt::CTRL | Qt::Key_A), [this] { MNU_COPY_ALL_ENTRIES(m_w.m_ctx); });
    copyEntryItem = addCommand(e, "MNU_COPY_ENTRY", QStringLiteral("C&opy Current Entry"),
                                 key(Qt::CTRL | Qt::Key_C), [this] { MNU_COPY_ENTRY(m_w.m_ctx); });
    addCommand(e, "MNU_COPY_LIST", QStringLiteral("Co&py List"), key(Qt::CTRL | Qt::Key_Y), [this] { m_w.onCopyList(); });
    e->addSeparator();
    clearClipboardItem = addCommand(e, "MNU_CLEAR_CLIPBOARD", QStringLiteral("C&lear Clipboard"), key(Qt::Key_Delete),
                                      [this] { MNU_CLEAR_CLIPBOARD(m_w.m_ctx); });
    // The Clear Clipboard item starts disabled and is enabled elsewhere.
    clearClipboardItem->setEnabled(false);
    addCommand(e, "MNU_CLEAR_LIST", QStringLiteral("Cl&ear List"), {}, [this] { m_w.onClearList(); });
    // Opening the Edit menu counts as activity and resets the lock and exit counters.
    connect(e, &QMenu::aboutToShow, &m_w, &FrmMain::resetLockAndExitCounters);
}

void MainCommands::buildOptionsMenu()
{
    optionsMenu = addMenu(QStringLiteral("&Options"), "MNU_OPTIONS");
    QMenu* o = optionsMenu;
    lockWindowItem = addCommand(o, "MNU_LOCK_WINDOW", QStringLiteral("&Lock Window Now"), key(Qt::CTRL | Qt::Key_L),
                                  [this] { m_w.m_lock->onLockCommand(); });
    onTopItem = addCommand(o, "MNU_ON_TOP", QStringLiteral("&Always On Top"), key(Qt::CTRL | Qt::Key_T),
                             [this] { m_w.onOnTopMenu(); });
    hideItem = addCommand(o, "MNU_HIDE", QStringLiteral("&Hide Entry Items"), key(Qt::CTRL | Qt::Key_H),
                            [this] { m_w.onHideMenu(); });
    largeViewItem = addCommand(o, "MNU_LARGE_VIEW", QStringLiteral("La&rge Entry View"), key(Qt::CTRL | Qt::Key_G),
                                 [this] { m_w.onLargeViewMenu(); });
    splashItem = addCommand(o, "MNU_SPLASH", QStringLiteral("Disable Splash Screen"), {}, [this] { m_w.onSplashMenu(); });
    // These four items keep a check mark. The handlers set it themselves; onHideMenu, for example,
    // calls setChecked from its own flag.
    for (QAction* a : {onTopItem, hideItem, largeViewItem, splashItem})
        a->setCheckable(true);
    o->addSeparator();
    configurationItem = addCommand(o, "MNU_CONFIGURATION", QStringLiteral("&Configuration..."), {},
                                     [this] { m_w.onConfigurationMenu(); });
    addCommand(o, "MNU_TIMERS", QStringLiteral("A&uto Timers..."), {}, [this] { m_w.m_lock->onTimersMenu(); });
    addCommand(o, "MNU_PASSWORD_GENERATOR", QStringLiteral("Password Generator Options..."), {},
               [this] { m_w.onGeneratorOptions(); });
    changePasswordItem = addCommand(o, "MNU_CHANGE_PASSWORD", QStringLiteral("Change &File Password..."), {},
                                      [this] { m_w.onChangePasswordMenu(); });
    changeFileTitleItem = addCommand(o, "MNU_CHANGE_FILE_TITLE", QStringLiteral("Change File &Title..."), {},
                                       [this] { m_w.onChangeFileTitleMenu(); });
    o->addSeparator();
    // No handler is attached. Being checkable and checked by default, the item holds a setting
    // that Qt toggles when it is triggered.
    deleteConfirmItem = addItem(o, "MNU_DELETE_CONFIRM", QStringLiteral("&Prompt When Deleting Entries"));
    deleteConfirmItem->setCheckable(true);
    deleteConfirmItem->setChecked(true);
    viewLogItem = addCommand(o, "MNU_VIEW_LOG", QStringLiteral("&View Activity Log..."), {},
                               [this] { m_w.onViewLog(); });
    viewExpirationsItem = addItem(o, "MNU_VIEW_EXPIRATIONS", QStringLiteral("View &Expired Entries..."),
                                    key(Qt::CTRL | Qt::Key_E));
}

void MainCommands::buildProgramsMenu()
{
    programsMenu = addMenu(QStringLiteral("&Programs"), "MNU_PROGRAMS");
    QMenu* p = programsMenu;
    programItem = addItem(p, "MNU_PROGRAM", QStringLiteral("&Add/Change Programs..."));
    p->addSeparator();
    const Qt::Key fkeys[5] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    // Slot n gets Ctrl plus the n-th function key. For example n = 3 gives the name MNU_P3, the
    // shortcut Ctrl+F3 and programSlots[2]. All five start disabled with the caption Empty.
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_P" + QByteArray::number(n);
        programSlots[n - 1] = addItem(p, name.constData(), QStringLiteral("Empty"), key(Qt::CTRL | fkeys[n - 1]), false);
    }
    p->addSeparator();
    loadBrowserItem = addItem(p, "MNU_LOAD_BROWSER", QStringLiteral("Load &Web Browser"), key(Qt::CTRL | Qt::Key_B));
}

void MainCommands::buildHelpMenu()
{
    helpMenu = addMenu(QStringLiteral("&Help"), "MNU_HELP");
    QMenu* h = helpMenu;
    helpContentsItem = addCommand(h, "MNU_HELP_CONTENTS", QStringLiteral("&Help Contents..."), key(Qt::Key_F1),
                                     [this] { m_w.onHelpContents(); });
    aboutItem = addItem(h, "MNU_ABOUT", QStringLiteral("&About Tessarin..."));
    addCommand(h, "MNU_ENCRYPTION", QStringLiteral("&Encryption Information..."), {}, [this] { m_w.onEncryptionMenu(); });
    h->addSeparator();
    addItem(h, "MNU_WEB_PAGE", QStringLiteral("Tessarin &Home Page"));
    h->addSeparator();
    toolTipsItem = addCommand(h, "MNU_TOOL_TIPS", QStringLiteral("&Show Tool Tips"), {}, [this] { m_w.onToolTipsMenu(); });
    toolTipsItem->setCheckable(true);
    toolTipsItem->setChecked(true);

    // The items SUB_ENABLE switches, in its order (the Edit menu is switched
    // as a whole after MNU_PRINT_TITLES).
    m_fileItems = {propertiesItem, closeItem, emailItem, saveItem, saveAsItem, floppyItem,
                   otherItem, deleteFileItem, printAllItem, printCurrentItem, printTitlesItem,
                   viewExpirationsItem, changePasswordItem, changeFileTitleItem, lockWindowItem,
                   importItem, databaseItem, searchItem};
}

void MainCommands::buildPopupMenus()
{
    // Pop-up menus of the tray icon and the quick file list; they fill up
    // with their commands.
    trayMenu = new QMenu(&m_w);
    trayMenu->setObjectName(QStringLiteral("MNU_TRAY"));
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_TRAY_P" + QByteArray::number(n);
        trayProgramSlots[n - 1] = addItem(trayMenu, name.constData(), QStringLiteral("Empty"), {}, false);
    }
    // The launch items get their commands with the other launch commands.
    trayBrowserItem = addItem(trayMenu, "MNU_TRAY_LOAD_BROWSER", QStringLiteral("Load &Web Browser"));
    trayMenu->addSeparator();
    trayLockItem = addCommand(trayMenu, "MNU_TRAY_LOCK", QStringLiteral("&Lock Window"), {},
                                [this] { m_w.m_lock->onTrayLock(); });
    trayRestoreItem = addCommand(trayMenu, "MNU_TRAY_RESTORE", QStringLiteral("&Restore Tessarin"), {},
                                   [this] { m_w.m_lock->onTrayRestore(); });
    trayMenu->addSeparator();
    trayWipeItem = addItem(trayMenu, "MNU_TRAY_WIPE", QStringLiteral("&Secure File Wipe..."));
    trayMenu->addSeparator();
    trayExitItem = addCommand(trayMenu, "MNU_TRAY_EXIT", QStringLiteral("E&xit Tessarin"), {},
                                [this] { m_w.exitProgram(); });
    // The tray's way back to a locked window and out of the program.
    for (QAction* open : {trayLockItem, trayRestoreItem, trayExitItem})
        m_gate->removeAction(open);
    filesMenu = new QMenu(&m_w);
    filesMenu->setObjectName(QStringLiteral("MNU_FILES"));
}

QToolButton* MainCommands::addTool(const char* name, const char* icon, const QString& tip, QAction* command,
                              Availability availability)
{
    // toolBar must already exist, so this is only called from buildToolBar.
    auto* b = new QToolButton(toolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(DrawnIcons::toolIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFocusPolicy(Qt::NoFocus);
    toolBar->layout()->addWidget(b);
    // Always tools are the ones setNoFileState enables again when no file is open.
    if (availability == Availability::Always)
        m_alwaysTools.push_back(b);
    // A tool-bar button runs its menu item's command; the list gives up the
    // keyboard while it runs and takes it back afterwards.
    const QObject* runs = command ? static_cast<const QObject*>(command) : b;
    connect(b, &QToolButton::clicked, this, [this, runs] {
        const QPointer<MainCommands> self(this);
        // Pending events are handled before the command runs. The QPointer check stops here if
        // this object was destroyed meanwhile, and it is checked again before focus returns to the
        // list.
        QApplication::processEvents();
        if (!self)
            return;
        run(runs);
        if (self)
            m_w.returnFocus();
    });
    return b;
}

void MainCommands::buildToolBar()
{
    auto* bar = new QFrame(&m_w);
    bar->setObjectName(QStringLiteral("PAN_TOOL_BAR"));
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    toolBar = bar;
    auto* row = new QHBoxLayout(toolBar);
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
        {"CMD_NEW", "new", "Create New File", newItem, always},
        {"CMD_SAVE", "save", "Save Current File", saveItem, file},
        {"CMD_CLOSE", "close", "Close Current File", closeItem, file},
        {"CMD_OPEN", "open", "Open Existing File", openItem, always},
        {"CMD_IMPORT", "import", "Import a File", importItem, file},
        {"CMD_EMAIL", "email", "E-Mail Current Entry", emailItem, file},
        {"CMD_PROPERTIES", "properties", "File Properties", propertiesItem, file},
        {"CMD_PRINT_ALL", "print", "Print ALL Entries", printAllItem, file},
        {"CMD_PRINT_CURRENT", "printone", "Print Current Entry", printCurrentItem, file},
        {"CMD_HIDE", "hide", "Toggle Hide/Unhide Entry Fields", hideItem, always},
        {"CMD_SEARCH", "search", "Search & Find", searchItem, file},
        {"CMD_COPY_ALL", "copyall", "Copy ALL Entries", copyAllItem, file},
        {"CMD_COPY_CURRENT", "copy", "Copy Current Entry", copyEntryItem, file},
        {"CMD_LARGE_VIEW", "large", "Toggle Large Entry View", largeViewItem, always},
        {"CMD_CONFIGURATION", "config", "Program Configuration Options", configurationItem, always},
        {"CMD_ON_TOP", "ontop", "Toggle Always on Top", nullptr, always},
        {"CMD_LOG", "log", "View Program Activity Log", viewLogItem, always},
        {"CMD_EXPIRATIONS", "expirations", "View All Expired Entry Items", viewExpirationsItem, file},
        {"CMD_SHORTCUTS", "shortcuts", "Customize Shortcuts", programItem, always},
        {"CMD_WEB_BROWSER", "web", "Load Default Web Browser", loadBrowserItem, always},
        {"CMD_HELP", "help", "Tessarin Help File", helpContentsItem, always},
        {"CMD_ABOUT", "about", "About Tessarin", aboutItem, always},
    };
    for (const Tool& t : tools) {
        QToolButton* b = addTool(t.name, t.icon, QString::fromLatin1(t.tip), t.command, t.availability);
        m_tools.push_back(b);
        // Only the on-top entry has no menu item.
        if (!t.command)
            setCommand(b, [this] { m_w.onOnTopTool(); });
    }
    filesTool = addTool("CMD_FILES", "files",
                          QStringLiteral("Lists all data files in the program directory for quick open access"),
                          nullptr, Availability::Always);
    filesTool->setMinimumWidth(40);
    // No menu item opens the quick file list, so its button is a Tab stop of
    // its own (Space opens the list).
    filesTool->setFocusPolicy(Qt::StrongFocus);
    row->addStretch(1);

    // The lock button is not made by addTool. It has no click connection here and is in neither
    // m_tools nor m_alwaysTools, and open() always lets it pass.
    lockTool = new QToolButton(toolBar);
    lockTool->setObjectName(QStringLiteral("PAN_LOCK"));
    lockTool->setIcon(QIcon(DrawnIcons::lockPicture(false, 24)));
    lockTool->setIconSize(QSize(20, 20));
    lockTool->setAutoRaise(true);
    lockTool->setToolTip(QStringLiteral("Lock / Unlock Window"));
    lockTool->setAccessibleName(QStringLiteral("Lock / Unlock Window"));
    lockTool->setFocusPolicy(Qt::NoFocus);
    row->addWidget(lockTool);

    led = new BevelPanel(toolBar);
    led->setObjectName(QStringLiteral("PAN_LED"));
    led->setFixedSize(12, 12);
    // The locked-window LED starts in its on colour.
    led->setBackgroundColor(ViewColor::LedOn);
    led->setToolTip(QStringLiteral("Window locked indicator"));
    led->setAccessibleName(QStringLiteral("Window locked indicator"));
    row->addWidget(led, 0, Qt::AlignVCenter);

    clipboardIndicator = new BevelPanel(toolBar);
    clipboardIndicator->setObjectName(QStringLiteral("PAN_CLIPBOARD"));
    clipboardIndicator->setFixedSize(12, 12);
    // The clipboard indicator starts green and reads "Nothing copied" for accessibility.
    clipboardIndicator->setBackgroundColor(QColor(0, 255, 0));
    clipboardIndicator->setToolTip(QStringLiteral("Data on clipboard indicator"));
    clipboardIndicator->setAccessibleName(QStringLiteral("Data on clipboard indicator"));
    clipboardIndicator->setAccessibleDescription(QStringLiteral("Nothing copied"));
    row->addWidget(clipboardIndicator, 0, Qt::AlignVCenter);
}

void MainCommands::setFileState(bool wanted)
{
    // A locked window keeps only its lock button, whoever asks.
    const bool enabled = wanted && !m_w.m_state.locked;
    EntryView* v = m_w.m_view;
    for (QWidget* w : {static_cast<QWidget*>(v->addButton()), static_cast<QWidget*>(v->editButton()),
                       static_cast<QWidget*>(v->deleteButton()), static_cast<QWidget*>(v->notesButton()),
                       static_cast<QWidget*>(lockTool)})
        w->setEnabled(enabled);
    for (PanelButton* copy : v->copyButtons())
        copy->setEnabled(enabled);
    v->historyButton()->setEnabled(enabled);
    v->clearHistoryButton()->setEnabled(enabled);
    filesTool->setEnabled(enabled);
    // These are the menu items listed in buildHelpMenu. The Edit menu is switched as a whole just
    // below.
    for (QAction* a : m_fileItems)
        a->setEnabled(enabled);
    editMenu->setEnabled(enabled);
    editMenu->menuAction()->setEnabled(enabled);
    v->list()->setEnabled(enabled);
    for (QToolButton* b : m_tools)
        b->setEnabled(enabled);
    // This runs last and can turn the lock button and lock item back on after the loops above. For
    // example, with a file open but the window locked, enabled is false, yet on is true, so both
    // lock routes stay usable.
    syncLockCommands();
}

void MainCommands::syncLockCommands()
{
    // One state for every route to the lock: the tool button, Ctrl+L and
    // the menu item are all on while a file is open (a file without a
    // password then says why it cannot be locked) or the window is locked.
    const bool on = m_w.m_state.locked || m_w.m_state.fileOpen;
    lockTool->setEnabled(on);
    lockWindowItem->setEnabled(on);
}

void MainCommands::setNoFileState()
{
    setFileState(false);
    // A locked window keeps its always-available tools disabled too.
    if (m_w.m_state.locked)
        return;
    for (QToolButton* b : m_alwaysTools)
        b->setEnabled(true);
}

void MainCommands::setNewFileState()
{
    // A new file starts from the no-file state and then gets the add button and the two Options
    // items for password and title. None of this happens while locked.
    setNoFileState();
    if (m_w.m_state.locked)
        return;
    m_w.m_view->addButton()->setEnabled(true);
    changePasswordItem->setEnabled(true);
    changeFileTitleItem->setEnabled(true);
}

