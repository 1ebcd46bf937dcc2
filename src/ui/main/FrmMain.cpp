#include "ui/main/FrmMain.h"

#include "commands/CommandSupport.h"
#include "commands/StartupShutdown.h"
#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "store/EntryListModel.h"
#include "platform/HelpPages.h"
#include "platform/UnattendedPrompter.h"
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
#include "ui/main/MainCommands.h"
#include "ui/main/MainLock.h"
#include "ui/main/QtPrompter.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/ValuePanel.h"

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

FrmMain::FrmMain(ProgramState& state, Prompter* prompter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_ownPrompter(prompter ? nullptr : std::make_unique<QtPrompter>(this))
    , m_prompter(prompter ? prompter : m_ownPrompter.get())
    , m_ctx{state, *m_prompter, *this, {}, &m_clipboard}
{
    setObjectName(QStringLiteral("FRM_MAIN"));
    setWindowTitle(QStringLiteral("Tessarin"));
    setWindowIcon(DrawnIcons::windowIcon(false));
    m_holdCount = std::make_shared<MainHoldCount>([this](bool held) { holdsChanged(held); });
    m_commands = new MainCommands(*this);
    m_lock = new MainLock(*this);

    // The neutral picture that stands in for the keyboard focus: never a Tab
    // stop, never shown, so a screen reader never lands on it.
    m_focusHolder = new QWidget(this);
    m_focusHolder->setObjectName(QStringLiteral("PIC_FOCUS"));
    m_focusHolder->setFocusPolicy(Qt::NoFocus);
    m_focusHolder->hide();

    m_commands->buildMenus();
    buildFinding();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(4);
    setCentralWidget(central);
    m_commands->buildToolBar();
    column->addWidget(m_commands->toolBar);
    buildView();
    column->addWidget(m_view, 1);
    buildStatus();
    m_lock->build();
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

QAction* FrmMain::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void FrmMain::buildView()
{
    m_view = new EntryView(this);
    connect(m_view, &EntryView::currentRowChanged, this, &FrmMain::showCurrentEntry);
    // The view's buttons, panels and the list pass the same gate as the menus.
    connect(m_view, &EntryView::rowDoubleClicked, this, m_commands->gated([this] { onEditEntry(); }));
    connect(m_view, &EntryView::addClicked, this, m_commands->gated([this] { onAddEntry(); }));
    connect(m_view, &EntryView::editClicked, this, m_commands->gated([this] { onEditEntry(); }));
    connect(m_view, &EntryView::deleteClicked, this, m_commands->gated([this] { onDeleteEntry(); }));
    connect(m_view, &EntryView::notesClicked, this, m_commands->gated([this] { onNotes(); }));
    connect(m_view, &EntryView::notesReleased, this, &FrmMain::onNotesReleased);
    connect(m_view, &EntryView::passwordPressed, this, m_commands->gated([this] { onPasswordPressed(); }));
    connect(m_view, &EntryView::passwordReleased, this, &FrmMain::onPasswordReleased);
    connect(m_view->historyButton(), &PanelButton::clicked, this, m_commands->gated([this] { CMD_PASSWORD_HISTORY(m_ctx); }));
    connect(m_view->clearHistoryButton(), &PanelButton::clicked, this, m_commands->gated([this] { CMD_CLEAR_HISTORY(m_ctx); }));
    // The copy panels copy the trimmed stored field of the current entry.
    using Field = EntryView::Field;
    const std::pair<Field, EntryField::Id> copies[] = {
        {Field::General, EntryField::GeneralInformation}, {Field::UserName, EntryField::UserName},
        {Field::Password, EntryField::Password},          {Field::Email, EntryField::EMailAddress},
        {Field::Url, EntryField::InternetUrl},            {Field::Application, EntryField::ApplicationPath},
    };
    for (const auto& [panel, field] : copies) {
        const EntryField::Id f = field;
        connect(m_view->copyButton(panel), &PanelButton::clicked, this, m_commands->gated([this, f] { copyField(m_ctx, f); }));
    }
    // The expiration date is copied as its panel shows it.
    connect(m_view->copyButton(Field::Expiration), &PanelButton::clicked, this, m_commands->gated([this] {
        copyShownText(m_ctx, m_view->panel(Field::Expiration)->text());
    }));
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
    // "Decrypting File...": the window is disabled for the work, the message
    // about it is not greyed with it.
    m_statusLabel->setReadableWhenDisabled(true);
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
        m_commands->toolTipsItem->setChecked(false);
        m_tipsChecked = false;
        clearToolTips();
    }
    show();
}

void FrmMain::placeOnScreen()
{
    // A position from another screen set-up or scaling is moved fully onto
    // the screen it is nearest to; without one the window is centred.
    QPoint stored;
    const bool known = storedMainPosition(m_state.config, &stored);
    WindowSupport::placeOnScreen(this, known ? &stored : nullptr);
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
        m_lock->windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    else if (event->type() == QEvent::EnabledChange && isEnabled())
        m_lock->lockWhenFree();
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
        m_commands->run(item);
        return true;
    }
    // A tool-bar button runs as a click does: its menu item's command.
    if (QToolButton* tool = m_commands->toolBar->findChild<QToolButton*>(name)) {
        tool->click();
        return true;
    }
    return false;
}

bool FrmMain::editMenuEnabled() const
{
    return m_commands->editMenu->isEnabled() && isEnabled();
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
    m_commands->onTopItem->setChecked(!wasOn);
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
        m_commands->toolTipsItem->setChecked(true);
        m_state.config.TOOL_TIPS = 1;
        const QPointer<FrmMain> self(this);
        tell(*m_prompter, MsgIcon::None, QStringLiteral("Tessarin"),
             {QStringLiteral("The program must be restarted for Tool Tips to be enabled again."), QString(),
              QStringLiteral("**  Tessarin will now close. Please restart the program.  **")});
        if (self)
            exitProgram();
        return;
    }
    m_commands->toolTipsItem->setChecked(false);
    m_state.config.TOOL_TIPS = 0;
    clearToolTips();
}

void FrmMain::clearToolTips()
{
    WindowSupport::clearToolTips(this);
}

void FrmMain::onSplashMenu()
{
    writeSplashSetting(m_state.programDir, m_commands->splashItem->isChecked());
}

void FrmMain::setSplashChecked(bool checked)
{
    m_commands->splashItem->setChecked(checked);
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
    switch (deleteCurrentEntry(m_ctx, m_commands->deleteConfirmItem->isChecked(), currentEntryTitleText())) {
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
    for (QAction* a : {m_commands->closeItem, m_commands->saveItem, m_commands->saveAsItem, m_commands->changePasswordItem, m_commands->changeFileTitleItem})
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

void FrmMain::exitUnattended()
{
    if (m_unloaded)
        return;
    // Long work (a save, an export) holds the window without a window of its
    // own: it finishes before the shutdown starts, so a file is never
    // written twice or half.
    if (m_holdCount->held() && !QApplication::activeModalWidget()) {
        QTimer::singleShot(50, this, &FrmMain::exitUnattended);
        return;
    }
    m_unattended = true;
    exitProgram();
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
        UnattendedPrompter nobody;
        CommandContext unattended{m_state, nobody, *this, m_ctx.removableVolume, m_ctx.clipboard, m_ctx.launcher};
        const bool done = m_unattended ? shutdownMain(unattended, ShutdownBy::Unattended) : shutdownMain(m_ctx);
        if (!self)
            return;
        if (!done) {
            event->ignore();
            return;
        }
        m_unloaded = true;
        m_clockTimer->stop();
        m_lock->stopTimerTicks();
        Q_EMIT programUnloaded();
    }
    event->accept();
}

// ---------------------------------------------------------------- keyboard

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (m_state.locked && m_lock->lockedKeys(watched, event))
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

void FrmMain::SUB_ENABLE(bool enabled)
{
    m_commands->setFileState(enabled);
}

void FrmMain::setNoFileState()
{
    m_commands->setNoFileState();
}

void FrmMain::setNewFileState()
{
    m_commands->setNewFileState();
}

bool FrmMain::commandsOpen() const
{
    return m_commands->open();
}

bool FrmMain::hasCommand(const QObject* control) const
{
    return m_commands->hasCommand(control);
}

QMenu* FrmMain::trayMenu() const
{
    return m_commands->trayMenu;
}

// ---------------------------------------------------------------- lock

void FrmMain::comeForward()
{
    m_lock->onTrayRestore();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A dialog minimised with its owner comes back with it.
        if (modal->isMinimized())
            modal->showNormal();
        modal->raise();
        modal->activateWindow();
    }
}

void FrmMain::SUB_LOCK()
{
    m_lock->SUB_LOCK();
}

void FrmMain::SUB_TRAY_LOCKED()
{
    m_lock->SUB_TRAY_LOCKED();
}

bool FrmMain::windowLocked() const
{
    return m_lock->windowLocked();
}

AutoTimers& FrmMain::autoTimers()
{
    return m_lock->autoTimers();
}

bool FrmMain::trayIconShown() const
{
    return m_lock->trayIconShown();
}

bool FrmMain::inTray() const
{
    return m_lock->inTray();
}

void FrmMain::setTrayProbe(std::function<bool()> probe)
{
    m_lock->setTrayProbe(std::move(probe));
}

void FrmMain::configurationChanged()
{
    m_lock->configurationChanged();
}

void FrmMain::lockWindow()
{
    m_lock->SUB_LOCK();
}

void FrmMain::startAutoTimers()
{
    m_lock->startAutoTimers();
}

void FrmMain::stopFileTimers()
{
    m_lock->stopFileTimers();
}

void FrmMain::removeTrayIcon()
{
    m_lock->removeTrayIcon();
}

QMenu* FrmMain::filesMenu() const
{
    return m_commands->filesMenu;
}

void FrmMain::holdsChanged(bool held)
{
    if (held) {
        QWidget* had = QApplication::focusWidget();
        if (isEnabled() && had && had->window() == this)
            m_focusBeforeDisable = had;
        setEnabled(false);
        m_commands->updateGate();
        return;
    }
    setEnabled(true);
    m_commands->updateGate();
    // After a dialog or long work the keyboard is back at once, so the
    // arrow keys move in the list again.
    const QPointer<FrmMain> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->returnFocus();
    });
    m_lock->lockWhenFree();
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
    m_commands->clearClipboardItem->setEnabled(true);
    m_commands->clipboardIndicator->setBackgroundColor(QColor(255, 0, 0));
    m_commands->clipboardIndicator->setAccessibleDescription(QStringLiteral("Copied data on the clipboard"));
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
    QAction* menuItem = m_commands->programSlots[slot - 1];
    menuItem->setText(SUB_AMPERSAND(menuCaption, 0));
    menuItem->setEnabled(enabled);
    QAction* trayItem = m_commands->trayProgramSlots[slot - 1];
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
    m_commands->clearClipboardItem->setEnabled(false);
    m_commands->clipboardIndicator->setBackgroundColor(QColor(0, 255, 0));
    m_commands->clipboardIndicator->setAccessibleDescription(QStringLiteral("Nothing copied"));
}
