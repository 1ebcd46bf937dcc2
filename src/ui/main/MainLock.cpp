#include "ui/main/MainLock.h"

#include "ui/main/FrmMain.h"
#include "ui/main/MainCommands.h"

#include "commands/AutoTimers.h"
#include "commands/CommandSupport.h"
#include "commands/LockCommands.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "platform/SessionWatch.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/FrmAutoTimers.h"
#include "ui/dialogs/FrmFilePassword.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/main/EntryDisplay.h"
#include "ui/main/EntryView.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/ValuePanel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using Field = EntryView::Field;

namespace {

// The panels a lock blacks out and empties, besides the file title.
constexpr Field LockedPanels[] = {Field::Title,   Field::General,  Field::UserName,   Field::Password,
                                  Field::Url,     Field::Email,    Field::Expiration, Field::Days,
                                  Field::Created, Field::Modified, Field::Application};

const QColor LedRed(255, 0, 0);
const QColor ClipboardArmed(255, 0, 0);

} // namespace

namespace {

// Keeps the lock cover as large as the frame it covers.
class CoverFitter : public QObject
{
public:
    explicit CoverFitter(QWidget* cover)
        : QObject(cover)
        , m_cover(cover)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_cover->parentWidget())
            m_cover->setGeometry(m_cover->parentWidget()->rect());
        return false;
    }

private:
    QWidget* m_cover;
};

} // namespace

// The auto timers' view of the main window.
class MainTimerActions : public AutoTimerActions
{
public:
    explicit MainTimerActions(MainLock& lock, FrmMain& w)
        : m_lock(lock)
        , m_w(w)
    {
    }

    void setTimerRunning(AutoTimer timer, bool running) override
    {
        QTimer* t = m_lock.m_autoTimerTicks[int(timer)];
        if (!t)
            return;
        if (running && !t->isActive())
            t->start();
        else if (!running)
            t->stop();
    }
    bool dialogOpen() const override { return !m_w.isEnabled() || QApplication::activeModalWidget(); }
    bool windowLocked() const override { return m_w.m_state.locked; }
    bool clipboardArmed() const override { return m_w.m_commands->clipboardIndicator->backgroundColor() == ClipboardArmed; }
    void autoSave() override
    {
        // A file emptied of its entries cannot be saved; the timer says
        // nothing about it every few minutes.
        if (!m_w.m_state.fileOpen || m_w.m_state.file.table.isEmpty())
            return;
        SUB_SAVE_FILE(m_w.m_ctx);
    }
    void autoLock() override
    {
        const QPointer<MainLock> self(&m_lock);
        if (m_lock.m_inTray || m_w.isMinimized())
            m_lock.SUB_TRAY_LOCKED();
        QApplication::processEvents();
        if (self)
            m_lock.SUB_LOCK();
    }
    void autoClearClipboard() override { m_w.clearClipboard(); }
    void autoExit() override { m_w.exitProgram(); }

private:
    MainLock& m_lock;
    FrmMain& m_w;
};

MainLock::MainLock(FrmMain& window)
    : QObject(&window)
    , m_w(window)
{
}

void MainLock::build()
{
    m_trayProbe = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // The lock and unlock button.
    connect(m_w.m_commands->lockTool, &QToolButton::clicked, this, [this] {
        m_w.m_focusHolder->setFocus();
        onLockCommand();
    });

    // The cover over the list while locked: the lock picture and what to do,
    // always as large as the list's frame.
    QLabel* cover = m_w.m_view->lockedCover();
    cover->setAccessibleName(QStringLiteral("Window locked"));
    cover->setPixmap(QPixmap());
    cover->parentWidget()->installEventFilter(new CoverFitter(cover));
    auto* coverLayout = new QVBoxLayout(cover);
    coverLayout->addStretch(1);
    auto* picture = new QLabel(cover);
    picture->setPixmap(DrawnIcons::lockPicture(false, 64));
    picture->setAlignment(Qt::AlignCenter);
    coverLayout->addWidget(picture);
    m_unlockInstructions = new QLabel(
        QStringLiteral("Tessarin is locked. Press Ctrl+L or click the lock button on the tool bar, then enter the "
                       "file's password to unlock it."),
        cover);
    m_unlockInstructions->setObjectName(QStringLiteral("lblUnlockInstructions"));
    m_unlockInstructions->setWordWrap(true);
    m_unlockInstructions->setAlignment(Qt::AlignCenter);
    coverLayout->addWidget(m_unlockInstructions);
    coverLayout->addStretch(1);

    // Opening a menu is activity, as the Edit menu already counts it.
    for (QMenu* menu : {m_w.m_commands->fileMenu, m_w.m_commands->programsMenu, m_w.m_commands->helpMenu})
        connect(menu, &QMenu::aboutToShow, &m_w, &FrmMain::resetLockAndExitCounters);

    // The lock light blinks while locked.
    m_ledTimer = new QTimer(this);
    m_ledTimer->setObjectName(QStringLiteral("TMR_LED"));
    m_ledTimer->setInterval(500);
    connect(m_ledTimer, &QTimer::timeout, this, &MainLock::onLedTick);

    // The four auto timers, stopped until start-up arms them.
    m_timerActions = std::make_shared<MainTimerActions>(*this, m_w);
    m_autoTimers = std::make_shared<AutoTimers>(m_w.m_state, *m_timerActions);
    const char* names[AutoTimerCount] = {"TMR_AUTO_SAVE", "TMR_AUTO_LOCK_WINDOW", "TMR_AUTO_CLEAR_CLIPBOARD",
                                         "TMR_AUTO_EXIT"};
    for (int i = 0; i < AutoTimerCount; ++i) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(names[i]));
        t->setInterval(1000);
        const AutoTimer timer = AutoTimer(i);
        connect(t, &QTimer::timeout, this, [this, timer] { m_autoTimers->tick(timer); });
        m_autoTimerTicks[i] = t;
    }

    // The tray icon: shown only while the window is minimised into the tray.
    m_tray = new QSystemTrayIcon(m_w.windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("TRAY_ICON"));
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    m_tray->setContextMenu(m_w.m_commands->trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &MainLock::onTrayActivated);
    connect(&m_w, &QWidget::windowIconChanged, m_tray, [this](const QIcon& icon) { m_tray->setIcon(icon); });

    // The desktop's screen lock and the machine's sleep lock the window too.
    m_sessionWatch = new SessionWatch(this);
    connect(m_sessionWatch, &SessionWatch::lockRequested, this, &MainLock::onSessionLock);

    // A lock kept waiting by a message box (which holds nothing) looks again.
    m_lockRetry = new QTimer(this);
    m_lockRetry->setSingleShot(true);
    m_lockRetry->setInterval(200);
    connect(m_lockRetry, &QTimer::timeout, this, &MainLock::lockWhenFree);
}

bool MainLock::windowLocked() const
{
    return m_w.m_state.locked;
}

bool MainLock::trayAvailable() const
{
    return m_trayProbe && m_trayProbe();
}

bool MainLock::trayIconShown() const
{
    return m_tray->isVisible();
}

// ---------------------------------------------------------------- settings

void MainLock::configurationChanged()
{
    // Without the tray a window hidden in it would have no way back.
    if (m_inTray && (m_w.m_state.config.SYSTEM_TRAY != 1 || !trayAvailable()))
        restoreFromTray();
    // The timers follow their switches: all of them while a file is open,
    // only the exit timer without one.
    if (m_w.m_state.fileOpen) {
        m_autoTimers->startSwitchedOn();
    } else if (isOn(m_w.m_state.config.AUTO_EXIT_ON)) {
        m_autoTimers->start(AutoTimer::Exit);
    } else {
        m_autoTimers->stop(AutoTimer::Exit);
    }
}

void MainLock::startAutoTimers()
{
    m_autoTimers->startSwitchedOn();
}

void MainLock::stopFileTimers()
{
    m_autoTimers->stopFileTimers();
}

void MainLock::removeTrayIcon()
{
    m_tray->hide();
}

void MainLock::stopTimerTicks()
{
    for (QTimer* t : m_autoTimerTicks)
        t->stop();
}

void MainLock::onTimersMenu()
{
    runModal<FrmAutoTimers>(&m_w, &m_w, m_w.m_ctx, *m_autoTimers);
}

// ---------------------------------------------------------------- lock

void MainLock::onLockCommand()
{
    if (m_w.m_holdCount->held())
        return;
    if (!lockCommandAllowed(m_w.m_ctx))
        return;
    SUB_LOCK();
}

void MainLock::SUB_LOCK()
{
    if (!fileCanBeLocked(m_w.m_state))
        return;
    if (m_w.m_state.locked) {
        offerUnlock();
        return;
    }
    lockView();
    CommandSupport::logEvent(m_w.m_ctx, QStringLiteral("FRM_MAIN: MNU_LOCK_WINDOW_CLICK"), LogEvent::WindowLocked);
    Q_EMIT m_w.lockChanged(true);
}

void MainLock::SUB_TRAY_LOCKED()
{
    // The locked picture means locked: a file that cannot be locked (no
    // password) keeps the open picture when a lock timer fires.
    if (!m_w.m_state.locked && !fileCanBeLocked(m_w.m_state))
        return;
    m_w.m_state.counters.resetLockAndExit();
    m_w.setWindowIcon(DrawnIcons::windowIcon(true));
    QApplication::processEvents();
    m_tray->setIcon(m_w.windowIcon());
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    QApplication::processEvents();
}

void MainLock::lockView()
{
    m_w.m_state.locked = true;
    m_lockPending = false;
    m_w.m_commands->updateGate();
    m_w.m_commands->trayLockItem->setText(QStringLiteral("Unlock Window"));
    m_w.m_state.counters.lock = 0;
    m_autoTimers->stop(AutoTimer::Lock);

    // Every command but the lock button; the menus with them.
    m_w.SUB_ENABLE(false);
    m_w.greyNotesIndicator();
    m_w.m_view->notesButton()->setTextColor(Qt::black);
    m_w.m_commands->lockTool->setEnabled(true);
    for (QMenu* menu : {m_w.m_commands->fileMenu, m_w.m_commands->editMenu, m_w.m_commands->optionsMenu, m_w.m_commands->programsMenu, m_w.m_commands->helpMenu})
        menu->menuAction()->setEnabled(false);

    // Nothing of the file stays readable: the panels go black on black and
    // lose their values, and the list is emptied (the unlock shows them
    // again), so neither the screen nor a screen reader nor a tool tip
    // gives anything away.
    m_w.m_view->hideLongText();
    m_w.m_revealing = false;
    m_w.m_view->model()->clear();
    m_w.m_view->clearEntryPanels();
    m_w.m_view->fileTitle()->clear();
    m_w.m_view->fileTitle()->setBackgroundColor(Qt::black);
    m_w.m_view->fileTitle()->setTextColor(Qt::black);
    for (Field f : LockedPanels) {
        m_w.m_view->panel(f)->setBackgroundColor(Qt::black);
        m_w.m_view->panel(f)->setTextColor(Qt::black);
    }

    m_w.setWindowIcon(DrawnIcons::windowIcon(true));
    QLabel* cover = m_w.m_view->lockedCover();
    cover->setGeometry(cover->parentWidget()->rect());
    cover->show();
    cover->raise();
    m_w.m_commands->led->setBackgroundColor(QColor());
    m_ledTimer->start();

    if (m_w.m_notes)
        m_w.m_notes->close();
}

void MainLock::offerUnlock()
{
    const QPointer<MainLock> self(this);
    const int outcome = runModal<FrmFilePassword>(&m_w, &m_w, m_w.m_ctx);
    if (!self)
        return;
    switch (outcome) {
    case FrmFilePassword::Unlocked:
        unlockView();
        unlockFinished(m_w.m_ctx);
        if (self)
            Q_EMIT m_w.lockChanged(false);
        break;
    case FrmFilePassword::TooManyFailures:
        // The state tag is "0": the shutdown neither saves nor asks.
        m_w.exitProgram();
        break;
    default:
        if (m_w.isVisible() && !m_w.isMinimized())
            m_w.activateWindow();
        break;
    }
}

void MainLock::unlockView()
{
    m_w.m_state.locked = false;
    m_w.m_commands->updateGate();

    for (QMenu* menu : {m_w.m_commands->fileMenu, m_w.m_commands->optionsMenu, m_w.m_commands->programsMenu, m_w.m_commands->helpMenu})
        menu->menuAction()->setEnabled(true);
    const bool empty = m_w.m_state.file.table.isEmpty();

    // The panels' colours; hidden entry items stay hidden.
    ValuePanel* title = m_w.m_view->fileTitle();
    for (ValuePanel* p : {title, m_w.m_view->panel(Field::Created), m_w.m_view->panel(Field::Modified)}) {
        p->setBackgroundColor(QColor());
        p->setTextColor(ViewColor::Value);
    }
    m_w.m_view->setItemsHidden(m_w.m_hideChecked);

    m_w.setFileTitle(FixedText::trimmed(m_w.m_state.file.header.text(HeaderField::FileTitle)));
    if (empty) {
        m_w.showEmptiedList();
        m_w.m_commands->lockTool->setEnabled(true);
    } else {
        m_w.SUB_ENABLE(true);
        m_w.rebuildList(m_w.m_state.file.table.currentIndex());
    }

    m_autoTimers->start(AutoTimer::Lock);
    m_ledTimer->stop();
    m_w.m_commands->led->setBackgroundColor(ViewColor::LedOn);
    m_w.m_view->lockedCover()->hide();
    m_w.m_commands->trayLockItem->setText(QStringLiteral("Lock Window"));
    m_w.setWindowIcon(DrawnIcons::windowIcon(false));
}

void MainLock::onLedTick()
{
    if (m_w.m_commands->led->hasOwnBackground() && m_w.m_commands->led->backgroundColor() == LedRed)
        m_w.m_commands->led->setBackgroundColor(QColor());
    else if (!m_w.m_commands->led->hasOwnBackground())
        m_w.m_commands->led->setBackgroundColor(LedRed);
}

bool MainLock::lockedKeys(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // A menu item's shortcut: only Ctrl+L does anything, and it offers
        // the unlock window.
        if (watched == m_w.m_commands->lockWindowItem)
            QTimer::singleShot(0, this, [this] { onLockCommand(); });
        return qobject_cast<QAction*>(watched) != nullptr;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == &m_w && k->key() == Qt::Key_L
            && (k->modifiers() & Qt::ControlModifier)) {
            m_w.m_state.counters.resetLockAndExit();
            onLockCommand();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- desktop lock

void MainLock::onSessionLock()
{
    requestLock(true);
}

bool MainLock::lockMustWait() const
{
    return m_w.m_holdCount->held() || QApplication::activeModalWidget();
}

void MainLock::requestLock(bool trayIcon)
{
    if (m_w.m_state.locked || !fileCanBeLocked(m_w.m_state))
        return;
    // The expired-entries window steps aside; it comes back after the unlock.
    if (m_w.m_expirations && m_w.m_expirations->isVisible())
        m_w.m_expirations->setLocked(true);
    if (!lockMustWait()) {
        lockNow(trayIcon);
        return;
    }
    // Whatever is open is finished first; then the window locks.
    m_lockPending = true;
    lockWhenFree();
}

void MainLock::lockWhenFree()
{
    if (!m_lockPending)
        return;
    if (m_w.m_holdCount->held())
        return; // the last hold given back calls again
    if (QApplication::activeModalWidget()) {
        m_lockRetry->start();
        return;
    }
    const QPointer<MainLock> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_lockPending)
            return;
        if (self->lockMustWait()) {
            self->lockWhenFree();
            return;
        }
        self->m_lockPending = false;
        if (!self->m_w.m_state.locked && fileCanBeLocked(self->m_w.m_state))
            self->lockNow(true);
    });
}

void MainLock::lockNow(bool trayIcon)
{
    if (trayIcon && (m_inTray || m_w.isMinimized()))
        SUB_TRAY_LOCKED();
    SUB_LOCK();
}

// ---------------------------------------------------------------- tray

void MainLock::windowStateChanged(Qt::WindowStates oldState)
{
    m_w.m_state.counters.resetLockAndExit();
    if (m_w.isMinimized() && !(oldState & Qt::WindowMinimized)) {
        // A hidden window that the window system reports as iconic (as some
        // do for a window hidden behind the welcome window) was not
        // minimised by anyone: nothing goes to the tray and nothing is
        // logged, nor is its coming back.
        if (!m_w.isVisible())
            return;
        m_minimized = true;
        toMinimized();
    } else if (!m_w.isMinimized() && (oldState & Qt::WindowMinimized)) {
        if (!m_minimized)
            return;
        m_minimized = false;
        toRestored();
    }
}

void MainLock::toMinimized()
{
    if (m_w.m_notes)
        m_w.m_notes->close();
    if (m_w.m_state.config.SYSTEM_TRAY != 1 || !trayAvailable())
        return; // only minimised, still on the task bar
    const QPointer<MainLock> self(this);
    m_inTray = true;
    // Hidden once the minimising has finished (it shows the window itself).
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_inTray)
            self->m_w.hide();
    });
    if (isOn(m_w.m_state.config.MINIMIZE_LOCK) && !m_w.m_state.locked && m_w.m_state.fileOpen)
        requestLock(false);
    if (!self)
        return;
    setTrayLockCaption();
    m_tray->setIcon(m_w.windowIcon());
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    m_tray->show();
    if (m_w.m_state.log)
        m_w.m_state.log->append(LogEvent::WindowMinimized);
}

void MainLock::setTrayLockCaption()
{
    m_w.m_commands->trayLockItem->setText(m_w.m_state.locked ? QStringLiteral("Unlock Window") : QStringLiteral("Lock Window"));
    m_w.m_commands->trayLockItem->setEnabled(m_w.m_state.fileOpen);
}

void MainLock::toRestored()
{
    m_inTray = false;
    if (m_w.m_state.stateTag != RunState::Start) {
        m_w.raise();
        m_w.activateWindow();
    }
    if (m_w.m_onTopChecked)
        m_w.applyTopmost(true);
    m_tray->hide();
    QApplication::processEvents();
    if (m_w.m_state.log && m_w.m_state.stateTag != RunState::Start)
        m_w.m_state.log->append(LogEvent::WindowRestored);
}

void MainLock::restoreFromTray()
{
    m_w.showNormal();
    if (!m_w.isVisible())
        m_w.show();
    m_w.activateWindow();
    m_w.raise();
    if (m_w.m_view->list()->isEnabled())
        m_w.m_view->list()->setFocus();
}

void MainLock::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A click (the second of a double click too) brings back a window that
    // is in the tray or minimised, with any dialog open over it; not while
    // the expired-entries window is up.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
        return;
    if (m_w.m_state.expirationsWindowOpen)
        return;
    if (m_w.isVisible() && !m_w.isMinimized() && !QApplication::activeModalWidget())
        return;
    m_w.comeForward();
}

void MainLock::onTrayLock()
{
    if (!lockCommandAllowed(m_w.m_ctx))
        return;
    if (!m_w.m_state.locked) {
        // Locked where it is: in the tray (or once the open window is done).
        requestLock(true);
        return;
    }
    restoreFromTray();
    if (!m_w.m_holdCount->held())
        SUB_LOCK(); // offers the unlock window
}

void MainLock::onTrayRestore()
{
    // Only shown: whatever holds the window or keeps it locked still does.
    restoreFromTray();
}
