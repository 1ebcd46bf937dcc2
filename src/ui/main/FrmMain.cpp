#include "ui/main/FrmMain.h"

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "ui/widgets/BevelPanel.h"
#include "config/ConfigFile.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/main/EntryDisplay.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/widgets/FloodBar.h"
#include "ui/dialogs/FrmEncryption.h"
#include "ui/dialogs/FrmNewFile.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/dialogs/FrmOpenPassword.h"
#include "ui/dialogs/FrmWelcome.h"
#include "ui/widgets/PanelButton.h"
#include "config/ProgramState.h"
#include "ui/main/QtPrompter.h"
#include "commands/StartupShutdown.h"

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

const char* const SubEnableWidgets[] = {
    "CMD_ADD_ENTRY", "CMD_EDIT_ENTRY", "CMD_DELETE_ENTRY", "CMD_NOTES", "PAN_LOCK",
    "PAN_COPY_GENERAL", "PAN_COPY_USER", "PAN_COPY_PASSWORD", "PAN_COPY_URL", "PAN_COPY_EMAIL",
    "PAN_COPY_EXPIRATION", "PAN_COPY_APP", "CMD_PASSWORD_HISTORY", "CMD_CLEAR_HISTORY", "CMD_FILES",
};
const char* const SubEnableItems[] = {
    "MNU_PROPERTIES", "MNU_CLOSE", "MNU_EMAIL", "MNU_SAVE", "MNU_SAVE_AS", "MNU_FLOPPY", "MNU_OTHER",
    "MNU_DELETE_FILE", "MNU_PRINT_ALL", "MNU_PRINT_CURRENT", "MNU_PRINT_TITLES", "MNU_EDIT",
    "MNU_VIEW_EXPIRATIONS", "MNU_CHANGE_PASSWORD", "MNU_CHANGE_FILE_TITLE", "MNU_LOCK_WINDOW", "MNU_IMPORT",
    "MNU_DATABASE", "MNU_SEARCH",
};
const char* const ToolBarButtons[] = {
    "CMD_NEW", "CMD_SAVE", "CMD_CLOSE", "CMD_OPEN", "CMD_IMPORT", "CMD_EMAIL", "CMD_PROPERTIES",
    "CMD_PRINT_ALL", "CMD_PRINT_CURRENT", "CMD_HIDE", "CMD_SEARCH", "CMD_COPY_ALL", "CMD_COPY_CURRENT",
    "CMD_LARGE_VIEW", "CMD_CONFIGURATION", "CMD_ON_TOP", "CMD_LOG", "CMD_EXPIRATIONS", "CMD_SHORTCUTS",
    "CMD_WEB_BROWSER", "CMD_HELP", "CMD_ABOUT",
};
const char* const AlwaysAvailable[] = {
    "CMD_NEW", "CMD_OPEN", "CMD_HIDE", "CMD_LARGE_VIEW", "CMD_CONFIGURATION", "CMD_ON_TOP", "CMD_LOG",
    "CMD_SHORTCUTS", "CMD_WEB_BROWSER", "CMD_HELP", "CMD_ABOUT", "CMD_FILES",
};

QKeySequence key(QKeyCombination k) { return QKeySequence(k); }
QKeySequence key(Qt::Key k) { return QKeySequence(k); }

} // namespace

FrmMain::FrmMain(ProgramState& state, Prompter* prompter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_ownPrompter(prompter ? nullptr : std::make_unique<QtPrompter>(this))
    , m_prompter(prompter ? prompter : m_ownPrompter.get())
    , m_ctx{state, *m_prompter, *this, *this}
{
    setObjectName(QStringLiteral("FRM_MAIN"));
    setWindowTitle(QStringLiteral("Tessarin"));
    setWindowIcon(DrawnIcons::windowIcon(false));

    m_focusHolder = new QWidget(this);
    m_focusHolder->setObjectName(QStringLiteral("PIC_FOCUS"));
    m_focusHolder->setFocusPolicy(Qt::StrongFocus);
    m_focusHolder->setFixedSize(1, 1);
    m_focusHolder->move(-10, -10);
    m_focusHolder->setAccessibleName(tr("Tessarin"));

    buildMenus();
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

    if (m_ownPrompter)
        m_ownPrompter->setStatusWidgets(m_statusPanel, m_statusLabel, m_bar);

    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);

    m_state.stateTag = QStringLiteral("Start");
    SUB_ENABLE(false);
    setNoFileState();
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(820, 560)));
}

FrmMain::~FrmMain()
{
    qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- building

QAction* FrmMain::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          bool enabled)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        // The window owns the shortcut too, so it works while the menu is
        // closed and whatever control has the focus.
        addAction(a);
    }
    a->setEnabled(enabled);
    m_actions.insert(a->objectName(), a);
    connect(a, &QAction::triggered, this, [this, n = a->objectName()] { runCommand(n); });
    return a;
}

void FrmMain::setCommand(const char* name, std::function<void()> handler)
{
    m_handlers.insert(QString::fromLatin1(name), std::move(handler));
}

QAction* FrmMain::action(const QString& name) const
{
    return m_actions.value(name);
}

void FrmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MNU_BAR"));

    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("MNU_FILE"));
    QMenu* f = m_fileMenu;
    addItem(f, "MNU_NEW", QStringLiteral("&New Information File"), key(Qt::CTRL | Qt::Key_N));
    addItem(f, "MNU_OPEN", QStringLiteral("&Open Information File..."), key(Qt::CTRL | Qt::Key_O));
    addItem(f, "MNU_CLOSE", QStringLiteral("&Close Current File"), key(Qt::CTRL | Qt::Key_R), false);
    f->addSeparator();
    addItem(f, "MNU_SAVE", QStringLiteral("&Save"), key(Qt::CTRL | Qt::Key_S), false);
    addItem(f, "MNU_SAVE_AS", QStringLiteral("S&ave As..."), {}, false);
    f->addSeparator();
    QMenu* sendTo = f->addMenu(QStringLiteral("Send File To..."));
    sendTo->setObjectName(QStringLiteral("MNU_SEND_TO"));
    addItem(sendTo, "MNU_FLOPPY", QStringLiteral("&Send File to Floppy (A:)..."), key(Qt::CTRL | Qt::Key_J), false);
    addItem(sendTo, "MNU_OTHER", QStringLiteral("Other Location..."), {}, false);
    addItem(f, "MNU_DATABASE", QStringLiteral("Cr&eate Access Database..."), key(Qt::CTRL | Qt::Key_M), false);
    addItem(f, "MNU_IMPORT", QStringLiteral("&Import Information File..."), key(Qt::CTRL | Qt::Key_I), false);
    f->addSeparator();
    addItem(f, "MNU_PROPERTIES", QStringLiteral("&File Properties..."), key(Qt::CTRL | Qt::Key_F), false);
    addItem(f, "MNU_DELETE_FILE", QStringLiteral("&Delete Current File..."), key(Qt::CTRL | Qt::Key_D), false);
    addItem(f, "MNU_WIPE", QStringLiteral("Secure File &Wipe..."), key(Qt::CTRL | Qt::Key_W));
    f->addSeparator();
    addItem(f, "MNU_PRINT_ALL", QStringLiteral("&Print All Entries"), key(Qt::CTRL | Qt::Key_P), false);
    addItem(f, "MNU_PRINT_CURRENT", QStringLiteral("P&rint Current Entry"), {}, false);
    addItem(f, "MNU_PRINT_TITLES", QStringLiteral("Pr&int List Titles"), {}, false);
    f->addSeparator();
    addItem(f, "MNU_EXIT", QStringLiteral("E&xit"), key(Qt::CTRL | Qt::Key_X));

    m_editMenu = bar->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("MNU_EDIT"));
    QMenu* e = m_editMenu;
    addItem(e, "MNU_ADD_ENTRY", QStringLiteral("&Add Entry"), key(Qt::CTRL | Qt::Key_Insert));
    addItem(e, "MNU_EDIT_ENTRY", QStringLiteral("&Edit Entry"), key(Qt::SHIFT | Qt::Key_Insert));
    addItem(e, "MNU_DELETE_ENTRY", QStringLiteral("&Delete Entry"), key(Qt::SHIFT | Qt::Key_Delete));
    addItem(e, "MNU_EMAIL", QStringLiteral("E-&Mail Current Entry..."), key(Qt::CTRL | Qt::Key_K), false);
    addItem(e, "MNU_SEARCH", QStringLiteral("&Search and Find..."), key(Qt::CTRL | Qt::Key_Q), false);
    e->addSeparator();
    addItem(e, "MNU_COPY_ALL_ENTRIES", QStringLiteral("&Copy All Entries"), key(Qt::CTRL | Qt::Key_A));
    addItem(e, "MNU_COPY_ENTRY", QStringLiteral("C&opy Current Entry"), key(Qt::CTRL | Qt::Key_C));
    addItem(e, "MNU_COPY_LIST", QStringLiteral("Co&py List"), key(Qt::CTRL | Qt::Key_Y));
    e->addSeparator();
    addItem(e, "MNU_CLEAR_CLIPBOARD", QStringLiteral("C&lear Clipboard"), key(Qt::Key_Delete), false);
    addItem(e, "MNU_CLEAR_LIST", QStringLiteral("Cl&ear List"));
    connect(e, &QMenu::aboutToShow, this, &FrmMain::resetLockAndExitCounters);

    m_optionsMenu = bar->addMenu(QStringLiteral("&Options"));
    m_optionsMenu->setObjectName(QStringLiteral("MNU_OPTIONS"));
    QMenu* o = m_optionsMenu;
    addItem(o, "MNU_LOCK_WINDOW", QStringLiteral("&Lock Window Now"), key(Qt::CTRL | Qt::Key_L), false);
    addItem(o, "MNU_ON_TOP", QStringLiteral("&Always On Top"), key(Qt::CTRL | Qt::Key_T))->setCheckable(true);
    addItem(o, "MNU_HIDE", QStringLiteral("&Hide Entry Items"), key(Qt::CTRL | Qt::Key_H))->setCheckable(true);
    addItem(o, "MNU_LARGE_VIEW", QStringLiteral("La&rge Entry View"), key(Qt::CTRL | Qt::Key_G))->setCheckable(true);
    addItem(o, "MNU_SPLASH", QStringLiteral("Disable Splash Screen"))->setCheckable(true);
    o->addSeparator();
    addItem(o, "MNU_CONFIGURATION", QStringLiteral("&Configuration..."));
    addItem(o, "MNU_TIMERS", QStringLiteral("A&uto Timers..."));
    addItem(o, "MNU_PASSWORD_GENERATOR", QStringLiteral("Password Generator Options..."));
    addItem(o, "MNU_CHANGE_PASSWORD", QStringLiteral("Change &File Password..."), {}, false);
    addItem(o, "MNU_CHANGE_FILE_TITLE", QStringLiteral("Change File &Title..."), {}, false);
    o->addSeparator();
    QAction* confirm = addItem(o, "MNU_DELETE_CONFIRM", QStringLiteral("&Prompt When Deleting Entries"));
    confirm->setCheckable(true);
    confirm->setChecked(true);
    addItem(o, "MNU_VIEW_LOG", QStringLiteral("&View Activity Log..."));
    addItem(o, "MNU_VIEW_EXPIRATIONS", QStringLiteral("View &Expired Entries..."), key(Qt::CTRL | Qt::Key_E), false);

    m_programsMenu = bar->addMenu(QStringLiteral("&Programs"));
    m_programsMenu->setObjectName(QStringLiteral("MNU_PROGRAMS"));
    QMenu* p = m_programsMenu;
    addItem(p, "MNU_PROGRAM", QStringLiteral("&Add/Change Programs..."));
    p->addSeparator();
    const Qt::Key fkeys[5] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_P" + QByteArray::number(n);
        addItem(p, name.constData(), QStringLiteral("Empty"), key(Qt::CTRL | fkeys[n - 1]), false);
    }
    p->addSeparator();
    addItem(p, "MNU_LOAD_BROWSER", QStringLiteral("Load &Web Browser"), key(Qt::CTRL | Qt::Key_B));

    m_helpMenu = bar->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("MNU_HELP"));
    QMenu* h = m_helpMenu;
    addItem(h, "MNU_HELP_CONTENTS", QStringLiteral("&Help Contents..."), key(Qt::Key_F1));
    addItem(h, "MNU_ABOUT", QStringLiteral("&About Tessarin..."));
    addItem(h, "MNU_ENCRYPTION", QStringLiteral("&Encryption Information..."));
    h->addSeparator();
    addItem(h, "MNU_WEB_PAGE", QStringLiteral("http://www.tessarin.example/"));
    h->addSeparator();
    QAction* tips = addItem(h, "MNU_TOOL_TIPS", QStringLiteral("&Show Tool Tips"));
    tips->setCheckable(true);
    tips->setChecked(true);

    // Pop-up menus of the tray icon and the quick file list; they fill up
    // with their commands.
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("MNU_TRAY"));
    for (int n = 1; n <= 5; ++n) {
        const QByteArray name = "MNU_TRAY_P" + QByteArray::number(n);
        addItem(m_trayMenu, name.constData(), QStringLiteral("Empty"), {}, false);
    }
    m_trayMenu->addSeparator();
    addItem(m_trayMenu, "MNU_TRAY_EXIT", QStringLiteral("E&xit"));
    m_filesMenu = new QMenu(this);
    m_filesMenu->setObjectName(QStringLiteral("MNU_FILES"));

    // The commands this window runs now; the others arrive with their parts
    // of the program and do nothing until then.
    setCommand("MNU_NEW", [this] { MNU_NEW(m_ctx); });
    setCommand("MNU_OPEN", [this] { MNU_OPEN(m_ctx); });
    setCommand("MNU_CLOSE", [this] { MNU_CLOSE(m_ctx); });
    setCommand("MNU_SAVE", [this] { MNU_SAVE(m_ctx); });
    setCommand("MNU_SAVE_AS", [this] { MNU_SAVE_AS(m_ctx); });
    setCommand("MNU_EXIT", [this] { exitProgram(); });
    setCommand("MNU_TRAY_EXIT", [this] { exitProgram(); });
    setCommand("MNU_ADD_ENTRY", [this] {
        if (editMenuEnabled())
            addEntry();
    });
    setCommand("MNU_EDIT_ENTRY", [this] {
        if (editMenuEnabled())
            editEntry();
    });
    setCommand("MNU_DELETE_ENTRY", [this] { resetLockAndExitCounters(); });
    setCommand("MNU_ON_TOP", [this] { MNU_ON_TOP_CLICK(); });
    setCommand("MNU_HIDE", [this] { MNU_HIDE_CLICK(); });
    setCommand("MNU_LARGE_VIEW", [this] { MNU_LARGE_VIEW_CLICK(); });
    setCommand("MNU_SPLASH", [this] { MNU_SPLASH_CLICK(); });
    setCommand("MNU_TOOL_TIPS", [this] { MNU_TOOL_TIPS_CLICK(); });
    setCommand("MNU_ENCRYPTION", [this] { MNU_ENCRYPTION_CLICK(); });
    setCommand("MNU_PASSWORD_GENERATOR", [this] { generatorOptions(); });
}

QToolButton* FrmMain::addTool(const char* name, const char* icon, const QString& tip, const char* command)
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
    m_controls.insert(b->objectName(), b);
    const QString cmd = QString::fromLatin1(command);
    connect(b, &QToolButton::clicked, this, [this, cmd] {
        // The list never keeps the focus while a command runs.
        m_focusHolder->setFocus();
        QApplication::processEvents();
        runCommand(cmd);
    });
    return b;
}

void FrmMain::buildToolBar()
{
    m_toolBar = new QFrame(this);
    m_toolBar->setObjectName(QStringLiteral("PAN_TOOL_BAR"));
    static_cast<QFrame*>(m_toolBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(m_toolBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    addTool("CMD_NEW", "new", QStringLiteral("Create New File"), "MNU_NEW");
    addTool("CMD_SAVE", "save", QStringLiteral("Save Current File"), "MNU_SAVE");
    addTool("CMD_CLOSE", "close", QStringLiteral("Close Current File"), "MNU_CLOSE");
    addTool("CMD_OPEN", "open", QStringLiteral("Open Existing File"), "MNU_OPEN");
    addTool("CMD_IMPORT", "import", QStringLiteral("Import a File"), "MNU_IMPORT");
    addTool("CMD_EMAIL", "email", QStringLiteral("E-Mail Current Entry"), "MNU_EMAIL");
    addTool("CMD_PROPERTIES", "properties", QStringLiteral("File Properties"), "MNU_PROPERTIES");
    addTool("CMD_PRINT_ALL", "print", QStringLiteral("Print ALL Entries"), "MNU_PRINT_ALL");
    addTool("CMD_PRINT_CURRENT", "printone", QStringLiteral("Print Current Entry"), "MNU_PRINT_CURRENT");
    addTool("CMD_HIDE", "hide", QStringLiteral("Toggle Hide/Unhide Entry Fields"), "MNU_HIDE");
    addTool("CMD_SEARCH", "search", QStringLiteral("Search & Find"), "MNU_SEARCH");
    addTool("CMD_COPY_ALL", "copyall", QStringLiteral("Copy ALL Entries"), "MNU_COPY_ALL_ENTRIES");
    addTool("CMD_COPY_CURRENT", "copy", QStringLiteral("Copy Current Entry"), "MNU_COPY_ENTRY");
    addTool("CMD_LARGE_VIEW", "large", QStringLiteral("Toggle Large Entry View"), "MNU_LARGE_VIEW");
    addTool("CMD_CONFIGURATION", "config", QStringLiteral("Program Configuration Options"), "MNU_CONFIGURATION");
    addTool("CMD_ON_TOP", "ontop", QStringLiteral("Toggle Always on Top"), "CMD_ON_TOP");
    addTool("CMD_LOG", "log", QStringLiteral("View Program Activity Log"), "MNU_VIEW_LOG");
    addTool("CMD_EXPIRATIONS", "expirations", QStringLiteral("View All Expired Entry Items"), "MNU_VIEW_EXPIRATIONS");
    addTool("CMD_SHORTCUTS", "shortcuts", QStringLiteral("Customize Shortcuts"), "MNU_PROGRAM");
    addTool("CMD_WEB_BROWSER", "web", QStringLiteral("Load Default Web Browser"), "MNU_LOAD_BROWSER");
    addTool("CMD_HELP", "help", QStringLiteral("Tessarin Help File"), "MNU_HELP_CONTENTS");
    addTool("CMD_ABOUT", "about", QStringLiteral("About Tessarin"), "MNU_ABOUT");
    QToolButton* files = addTool("CMD_FILES", "files",
                                 QStringLiteral("Lists all data files in the program directory for quick open access"),
                                 "CMD_FILES");
    files->setMinimumWidth(40);
    setCommand("CMD_ON_TOP", [this] { CMD_ON_TOP_CLICK(); });
    static_cast<QHBoxLayout*>(row)->addStretch(1);

    auto* lock = new QToolButton(m_toolBar);
    lock->setObjectName(QStringLiteral("PAN_LOCK"));
    lock->setIcon(QIcon(DrawnIcons::lockPicture(false, 24)));
    lock->setIconSize(QSize(20, 20));
    lock->setAutoRaise(true);
    lock->setToolTip(QStringLiteral("Lock / Unlock Window"));
    lock->setAccessibleName(QStringLiteral("Lock / Unlock Window"));
    lock->setFocusPolicy(Qt::NoFocus);
    row->addWidget(lock);
    m_controls.insert(lock->objectName(), lock);

    m_led = new BevelPanel(m_toolBar);
    m_led->setObjectName(QStringLiteral("PAN_LED"));
    m_led->setFixedSize(12, 12);
    m_led->setBackgroundColor(ViewColor::LedOn);
    m_led->setToolTip(QStringLiteral("Window locked indicator"));
    m_led->setAccessibleName(QStringLiteral("Window locked indicator"));
    row->addWidget(m_led, 0, Qt::AlignVCenter);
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

    m_statusPanel = new QFrame(centralWidget());
    m_statusPanel->setObjectName(QStringLiteral("panStatus"));
    static_cast<QFrame*>(m_statusPanel)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    static_cast<QFrame*>(m_statusPanel)->setLineWidth(3);
    m_statusPanel->setAutoFillBackground(true);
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
    QPoint stored;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (storedMainPosition(m_state.config, &stored)) {
        move(stored);
    } else if (screen) {
        const QRect free = screen->availableGeometry();
        move(free.left() + (free.width() - frameGeometry().width()) / 2,
             free.top() + (free.height() - frameGeometry().height()) / 2);
    }
    if (m_state.log)
        m_state.log->append(LogEvent::ProgramLoaded);
    const QDateTime now = m_state.clock ? m_state.clock->now() : QDateTime::currentDateTime();
    m_statusPanels[1]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    m_statusPanels[2]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    if (m_state.config.TOOL_TIPS == 0) {
        m_actions.value(QStringLiteral("MNU_TOOL_TIPS"))->setChecked(false);
        m_tipsChecked = false;
        clearToolTips();
    }
    show();
}

void FrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    activated();
}

void FrmMain::changeEvent(QEvent* event)
{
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
    if (m_state.stateTag != QLatin1String("Start") || m_state.startupPasswordAccepted || m_activationQueued
        || m_inStartup)
        return;
    m_activationQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_activationQueued = false;
        if (m_inStartup)
            return;
        m_inStartup = true;
        mainActivated(m_ctx);
        m_inStartup = false;
    });
}

// ---------------------------------------------------------------- commands

void FrmMain::runCommand(const QString& name)
{
    const auto it = m_handlers.constFind(name);
    if (it != m_handlers.constEnd())
        (*it)();
}

bool FrmMain::editMenuEnabled() const
{
    return m_editMenu->isEnabled() && isEnabled();
}

void FrmMain::beginDialog()
{
    if (m_topmost)
        applyTopmost(false);
    setEnabled(false);
}

void FrmMain::endDialog()
{
    setEnabled(true);
}

void FrmMain::applyTopmost(bool on)
{
    m_topmost = on;
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
}

void FrmMain::MNU_ON_TOP_CLICK()
{
    QAction* a = m_actions.value(QStringLiteral("MNU_ON_TOP"));
    // The check mark was toggled by the menu already when it came from there;
    // work from the state before the click.
    const bool wasOn = m_onTopChecked;
    m_onTopChecked = !wasOn;
    a->setChecked(!wasOn);
    m_state.config.ON_TOP = wasOn ? 0 : 1;
    applyTopmost(!wasOn);
    if (m_notes)
        if (QWindow* w = m_notes->windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, !wasOn);
    if (m_state.log)
        m_state.log->append(wasOn ? LogEvent::AlwaysOnTopDisabled : LogEvent::AlwaysOnTopEnabled);
}

void FrmMain::CMD_ON_TOP_CLICK()
{
    MNU_ON_TOP_CLICK();
    tell(*m_prompter, MsgIcon::None, QStringLiteral("Tessarin"),
         {m_onTopChecked ? QStringLiteral("Window always on top enabled")
                                     : QStringLiteral("Window always on top disabled")});
}

void FrmMain::toggleOnTop()
{
    MNU_ON_TOP_CLICK();
}

void FrmMain::MNU_TOOL_TIPS_CLICK()
{
    QAction* a = m_actions.value(QStringLiteral("MNU_TOOL_TIPS"));
    const bool wasOn = m_tipsChecked;
    m_tipsChecked = !wasOn;
    if (!wasOn) {
        a->setChecked(true);
        m_state.config.TOOL_TIPS = 1;
        tell(*m_prompter, MsgIcon::None, QStringLiteral("Tessarin"),
             {QStringLiteral("The program must be restarted for Tool Tips to be enabled again."), QString(),
              QStringLiteral("**  Tessarin will now close. Please restart the program.  **")});
        exitProgram();
        return;
    }
    a->setChecked(false);
    m_state.config.TOOL_TIPS = 0;
    clearToolTips();
}

void FrmMain::clearToolTips()
{
    WindowSupport::clearToolTips(this);
}

void FrmMain::MNU_SPLASH_CLICK()
{
    QAction* a = m_actions.value(QStringLiteral("MNU_SPLASH"));
    writeSplashSetting(m_state.programDir, a->isChecked());
}

void FrmMain::setSplashChecked(bool checked)
{
    m_actions.value(QStringLiteral("MNU_SPLASH"))->setChecked(checked);
}

void FrmMain::MNU_ENCRYPTION_CLICK()
{
    beginDialog();
    FrmEncryption dialog(m_state.config, m_state.log);
    WindowSupport::attachToOwner(&dialog, this);
    dialog.exec();
    endDialog();
}

void FrmMain::addEntry()
{
    openAddEntryDialog(m_state, *m_prompter, *this, this);
}

void FrmMain::editEntry()
{
    resetLockAndExitCounters();
    if (m_model->rowCount() == 0)
        return;
    openEditEntryDialog(m_state, *m_prompter, *this, this);
}

void FrmMain::openNotes()
{
    if (!m_buttons.value(QStringLiteral("CMD_NOTES"))->isEnabled() || m_state.locked || m_state.notesWindowOpen)
        return;
    m_notes = openNotesWindow(m_state, *m_prompter, *this, this);
}

void FrmMain::generatorOptions()
{
    openGeneratorOptions(m_state, *m_prompter, this, this);
}

void FrmMain::exitProgram()
{
    // Every other window closes first, then this one; its close runs the
    // shutdown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    }
    close();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        hideLongText();
        if (!shutdownMain(m_ctx)) {
            event->ignore();
            return;
        }
        m_unloaded = true;
        if (m_notes)
            m_notes->close();
        Q_EMIT programUnloaded();
    }
    event->accept();
}

// ---------------------------------------------------------------- keyboard

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        resetLockAndExitCounters();
        const QString text = k->text();
        const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (k->key() == Qt::Key_Escape) {
            if (!isMinimized())
                minimizeMain();
            return true;
        }
        if (plain && (text == QLatin1String("-") || text == QLatin1String("`"))) {
            m_focusHolder->setFocus();
            if (!m_lockedCover->isVisible())
                MNU_HIDE_CLICK();
            return true;
        }
        if (plain && k->key() == Qt::Key_N) {
            m_focusHolder->setFocus();
            if (text == QLatin1String("n"))
                openNotes();
            return true;
        }
        if ((watched == m_list || watched == m_list->viewport()) && plain && !text.isEmpty()
            && text.at(0).isPrint()) {
            // The list's own search stays out of it; with Shift held nothing
            // moves.
            if (!(k->modifiers() & Qt::ShiftModifier))
                typeToFind(text);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Leave:
        break;
    default:
        return QMainWindow::eventFilter(watched, event);
    }

    // Mouse handling of the list and the value panels.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::Leave) {
        const bool press = event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::Leave;
        Qt::MouseButton button = Qt::NoButton;
        QPoint pos;
        if (event->type() != QEvent::Leave) {
            auto* m = static_cast<QMouseEvent*>(event);
            button = m->button();
            pos = m->position().toPoint();
        }
        if (watched == m_list->viewport()) {
            if (button == Qt::RightButton && press && m_model->rowCount() > 0) {
                const QModelIndex at = m_list->indexAt(QPoint(2, pos.y()));
                if (at.isValid()) {
                    const QString text = QLatin1Char(' ') + FixedText::trimmed(at.data().toString()) + QLatin1Char(' ');
                    showLongText(m_list, text, m_list->viewport()->width());
                    if (m_longBox->isVisible())
                        m_longBox->move(m_longBox->parentWidget()->mapFromGlobal(
                            m_list->viewport()->mapToGlobal(QPoint(5, pos.y() - 8))));
                } else {
                    hideLongText();
                }
                return true;
            }
            if (!press)
                hideLongText();
            return false;
        }
        auto* panel = qobject_cast<BevelPanel*>(watched);
        const QString name = watched->objectName();
        if (panel && (m_panels.value(name) == panel || panel == m_fileTitle)) {
            if (!press) {
                hideLongText();
                if (name == QLatin1String("LBL_PASSWORD") && event->type() == QEvent::MouseButtonRelease
                    && button == Qt::LeftButton)
                    passwordReleased();
                const bool link = name == QLatin1String("LBL_URL") || name == QLatin1String("LBL_EMAIL")
                    || name == QLatin1String("LBL_APPLICATION");
                if (link && event->type() == QEvent::MouseButtonRelease && !panelBlackedOut(panel))
                    panel->setTextColor(ViewColor::Link);
                return false;
            }
            if (button == Qt::RightButton) {
                if (!largeView() && !panel->text().isEmpty())
                    showLongText(panel, FixedText::trimmed(SUB_AMPERSAND(panel->text(), 1)), panel->contentsRect().width());
                return true;
            }
            if (name == QLatin1String("LBL_PASSWORD") && button == Qt::LeftButton) {
                passwordPressed();
                return true;
            }
            const bool link = name == QLatin1String("LBL_URL") || name == QLatin1String("LBL_EMAIL")
                || name == QLatin1String("LBL_APPLICATION");
            if (link && !panelBlackedOut(panel)
                && (event->type() == QEvent::MouseButtonPress || name != QLatin1String("LBL_APPLICATION")))
                panel->setTextColor(ViewColor::LinkPressed);
            return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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

// ---------------------------------------------------------------- states

void FrmMain::SUB_ENABLE(bool enabled)
{
    for (const char* n : SubEnableWidgets)
        if (QWidget* w = m_controls.value(QString::fromLatin1(n)))
            w->setEnabled(enabled);
    for (const char* n : SubEnableItems) {
        const QString name = QString::fromLatin1(n);
        if (name == QLatin1String("MNU_EDIT")) {
            m_editMenu->setEnabled(enabled);
            m_editMenu->menuAction()->setEnabled(enabled);
        } else if (QAction* a = m_actions.value(name)) {
            a->setEnabled(enabled);
        }
    }
    m_list->setEnabled(enabled);
    for (const char* n : ToolBarButtons)
        if (QWidget* w = m_controls.value(QString::fromLatin1(n)))
            w->setEnabled(enabled);
}

void FrmMain::setNoFileState()
{
    SUB_ENABLE(false);
    for (const char* n : AlwaysAvailable)
        if (QWidget* w = m_controls.value(QString::fromLatin1(n)))
            w->setEnabled(true);
}

void FrmMain::setNewFileState()
{
    setNoFileState();
    m_controls.value(QStringLiteral("CMD_ADD_ENTRY"))->setEnabled(true);
    m_controls.value(QStringLiteral("PAN_LOCK"))->setEnabled(true);
    m_actions.value(QStringLiteral("MNU_CHANGE_PASSWORD"))->setEnabled(true);
    m_actions.value(QStringLiteral("MNU_CHANGE_FILE_TITLE"))->setEnabled(true);
}

void FrmMain::setMainEnabled(bool enabled)
{
    setEnabled(enabled);
}

void FrmMain::dropTopmost()
{
    if (m_topmost)
        applyTopmost(false);
}

QRect FrmMain::mainGeometry() const
{
    return frameGeometry();
}

void FrmMain::moveMain(int left, int top)
{
    move(left, top);
}

void FrmMain::armClipboardIndicator()
{
    // The clipboard timer arrives with the clipboard commands.
}

// ---------------------------------------------------------------- host

void FrmMain::showOpenPassword()
{
    FrmOpenPassword dialog(m_ctx);
    WindowSupport::attachToOwner(&dialog, this);
    dialog.exec();
}

bool FrmMain::showNewFile()
{
    FrmNewFile dialog(m_ctx);
    WindowSupport::attachToOwner(&dialog, this);
    return dialog.exec() == QDialog::Accepted;
}

void FrmMain::showAddEntry()
{
    addEntry();
}

void FrmMain::showWelcome()
{
    FrmWelcome welcome(m_state.config);
    WindowSupport::attachToOwner(&welcome, this);
    welcome.exec();
    welcomeNext(m_ctx);
}

void FrmMain::greyNotesIndicator()
{
    m_notesIndicator->setBackgroundColor(ViewColor::NotesOff);
}

void FrmMain::notesWindowBeforeOpen()
{
    if (m_notes)
        m_notes->showEntry(QString(), QString());
}

void FrmMain::notesWindowAfterLoad()
{
    if (m_notes)
        m_notes->followCurrentEntry();
}

void FrmMain::notesWindowNewFile()
{
    if (m_notes)
        m_notes->showEntry(QString(), QString());
}

void FrmMain::minimizeMain()
{
    // Without a tray (it arrives later) minimising only minimises, so the
    // window can always be brought back from the task bar.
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
        m_list->setFocus();
    }
}

void FrmMain::lowerMain()
{
    lower();
}

void FrmMain::setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption, bool enabled)
{
    if (QAction* a = m_actions.value(QStringLiteral("MNU_P%1").arg(slot))) {
        a->setText(SUB_AMPERSAND(menuCaption, 0));
        a->setEnabled(enabled);
    }
    if (QAction* a = m_actions.value(QStringLiteral("MNU_TRAY_P%1").arg(slot))) {
        a->setText(SUB_AMPERSAND(trayCaption, 0));
        a->setEnabled(enabled);
    }
}

void FrmMain::clearClipboard()
{
    QApplication::clipboard()->clear();
}
