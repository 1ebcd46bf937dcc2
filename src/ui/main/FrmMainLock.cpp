// The window lock of FRM_MAIN, its tray icon and menu, minimising into the
// tray and restoring, and the four auto timers' one-second ticks.

#include "ui/main/FrmMain.h"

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
    explicit MainTimerActions(FrmMain& w)
        : m_w(w)
    {
    }

    void setTimerRunning(AutoTimer timer, bool running) override
    {
        QTimer* t = m_w.m_autoTimerTicks[int(timer)];
        if (!t)
            return;
        if (running && !t->isActive())
            t->start();
        else if (!running)
            t->stop();
    }
    bool dialogOpen() const override { return !m_w.isEnabled() || QApplication::activeModalWidget(); }
    bool windowLocked() const override { return m_w.m_state.locked; }
    bool clipboardArmed() const override { return m_w.m_clipboardIndicator->backgroundColor() == ClipboardArmed; }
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
        const QPointer<FrmMain> self(&m_w);
        if (m_w.m_inTray || m_w.isMinimized())
            m_w.SUB_TRAY_LOCKED();
        QApplication::processEvents();
        if (self)
            m_w.SUB_LOCK();
    }
    void autoClearClipboard() override { m_w.clearClipboard(); }
    void autoExit() override { m_w.exitProgram(); }

private:
    FrmMain& m_w;
};

void FrmMain::buildLockAndTray()
{
    m_trayProbe = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // The lock and unlock button.
    connect(m_lockTool, &QToolButton::clicked, this, [this] {
        m_focusHolder->setFocus();
        onLockCommand();
    });

    // The cover over the list while locked: the lock picture and what to do,
    // always as large as the list's frame.
    QLabel* cover = m_view->lockedCover();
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
    for (QMenu* menu : {m_fileMenu, m_programsMenu, m_helpMenu})
        connect(menu, &QMenu::aboutToShow, this, &FrmMain::resetLockAndExitCounters);

    // The lock light blinks while locked.
    m_ledTimer = new QTimer(this);
    m_ledTimer->setObjectName(QStringLiteral("TMR_LED"));
    m_ledTimer->setInterval(500);
    connect(m_ledTimer, &QTimer::timeout, this, &FrmMain::onLedTick);

    // The four auto timers, stopped until start-up arms them.
    m_timerActions = std::make_shared<MainTimerActions>(*this);
    m_autoTimers = std::make_shared<AutoTimers>(m_state, *m_timerActions);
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
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &FrmMain::onTrayActivated);
    connect(this, &QWidget::windowIconChanged, m_tray, [this](const QIcon& icon) { m_tray->setIcon(icon); });

    // The desktop's screen lock and the machine's sleep lock the window too.
    m_sessionWatch = new SessionWatch(this);
    connect(m_sessionWatch, &SessionWatch::lockRequested, this, &FrmMain::onSessionLock);

    // A lock kept waiting by a message box (which holds nothing) looks again.
    m_lockRetry = new QTimer(this);
    m_lockRetry->setSingleShot(true);
    m_lockRetry->setInterval(200);
    connect(m_lockRetry, &QTimer::timeout, this, &FrmMain::lockWhenFree);
}

bool FrmMain::windowLocked() const
{
    return m_state.locked;
}

bool FrmMain::trayAvailable() const
{
    return m_trayProbe && m_trayProbe();
}

bool FrmMain::trayIconShown() const
{
    return m_tray->isVisible();
}

// ---------------------------------------------------------------- settings

void FrmMain::configurationChanged()
{
    // Without the tray a window hidden in it would have no way back.
    if (m_inTray && (m_state.config.SYSTEM_TRAY != 1 || !trayAvailable()))
        restoreFromTray();
    // The timers follow their switches: all of them while a file is open,
    // only the exit timer without one.
    if (m_state.fileOpen) {
        m_autoTimers->startSwitchedOn();
    } else if (isOn(m_state.config.AUTO_EXIT_ON)) {
        m_autoTimers->start(AutoTimer::Exit);
    } else {
        m_autoTimers->stop(AutoTimer::Exit);
    }
}

void FrmMain::lockWindow()
{
    SUB_LOCK();
}

void FrmMain::startAutoTimers()
{
    m_autoTimers->startSwitchedOn();
}

void FrmMain::stopFileTimers()
{
    m_autoTimers->stopFileTimers();
}

void FrmMain::removeTrayIcon()
{
    m_tray->hide();
}

void FrmMain::onTimersMenu()
{
    runModal<FrmAutoTimers>(this, this, m_ctx, *m_autoTimers);
}

// ---------------------------------------------------------------- lock

void FrmMain::onLockCommand()
{
    if (m_holdCount->held())
        return;
    if (!lockCommandAllowed(m_ctx))
        return;
    SUB_LOCK();
}

void FrmMain::SUB_LOCK()
{
    if (!fileCanBeLocked(m_state))
        return;
    if (m_state.locked) {
        offerUnlock();
        return;
    }
    lockView();
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_LOCK_WINDOW_CLICK"), LogEvent::WindowLocked);
    Q_EMIT lockChanged(true);
}

void FrmMain::SUB_TRAY_LOCKED()
{
    m_state.counters.resetLockAndExit();
    setWindowIcon(DrawnIcons::windowIcon(true));
    QApplication::processEvents();
    m_tray->setIcon(windowIcon());
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    QApplication::processEvents();
}

void FrmMain::lockView()
{
    m_state.locked = true;
    m_lockPending = false;
    updateCommandGate();
    m_trayLockItem->setText(QStringLiteral("Unlock Window"));
    m_state.counters.lock = 0;
    m_autoTimers->stop(AutoTimer::Lock);

    // Every command but the lock button; the menus with them.
    SUB_ENABLE(false);
    greyNotesIndicator();
    m_view->notesButton()->setTextColor(Qt::black);
    m_lockTool->setEnabled(true);
    for (QMenu* menu : {m_fileMenu, m_editMenu, m_optionsMenu, m_programsMenu, m_helpMenu})
        menu->menuAction()->setEnabled(false);

    // Nothing of the file stays readable: the panels go black on black and
    // lose their values, and the list is emptied (the unlock shows them
    // again), so neither the screen nor a screen reader nor a tool tip
    // gives anything away.
    m_view->hideLongText();
    m_revealing = false;
    m_view->model()->clear();
    m_view->clearEntryPanels();
    m_view->fileTitle()->clear();
    m_view->fileTitle()->setBackgroundColor(Qt::black);
    m_view->fileTitle()->setTextColor(Qt::black);
    for (Field f : LockedPanels) {
        m_view->panel(f)->setBackgroundColor(Qt::black);
        m_view->panel(f)->setTextColor(Qt::black);
    }

    setWindowIcon(DrawnIcons::windowIcon(true));
    QLabel* cover = m_view->lockedCover();
    cover->setGeometry(cover->parentWidget()->rect());
    cover->show();
    cover->raise();
    m_led->setBackgroundColor(QColor());
    m_ledTimer->start();

    if (m_notes)
        m_notes->close();
}

void FrmMain::offerUnlock()
{
    const QPointer<FrmMain> self(this);
    const int outcome = runModal<FrmFilePassword>(this, this, m_ctx);
    if (!self)
        return;
    switch (outcome) {
    case FrmFilePassword::Unlocked:
        unlockView();
        unlockFinished(m_ctx);
        if (self)
            Q_EMIT lockChanged(false);
        break;
    case FrmFilePassword::TooManyFailures:
        // The state tag is "0": the shutdown neither saves nor asks.
        exitProgram();
        break;
    default:
        if (isVisible() && !isMinimized())
            activateWindow();
        break;
    }
}

void FrmMain::unlockView()
{
    m_state.locked = false;
    updateCommandGate();

    for (QMenu* menu : {m_fileMenu, m_optionsMenu, m_programsMenu, m_helpMenu})
        menu->menuAction()->setEnabled(true);
    const bool empty = m_state.file.table.isEmpty();

    // The panels' colours; hidden entry items stay hidden.
    ValuePanel* title = m_view->fileTitle();
    for (ValuePanel* p : {title, m_view->panel(Field::Created), m_view->panel(Field::Modified)}) {
        p->setBackgroundColor(QColor());
        p->setTextColor(ViewColor::Value);
    }
    m_view->setItemsHidden(m_hideChecked);

    setFileTitle(FixedText::trimmed(m_state.file.header.text(HeaderField::FileTitle)));
    if (empty) {
        showEmptiedList();
        m_lockTool->setEnabled(true);
    } else {
        SUB_ENABLE(true);
        rebuildList(m_state.file.table.currentIndex());
    }

    m_autoTimers->start(AutoTimer::Lock);
    m_ledTimer->stop();
    m_led->setBackgroundColor(ViewColor::LedOn);
    m_view->lockedCover()->hide();
    m_trayLockItem->setText(QStringLiteral("Lock Window"));
    setWindowIcon(DrawnIcons::windowIcon(false));
}

void FrmMain::onLedTick()
{
    if (m_led->hasOwnBackground() && m_led->backgroundColor() == LedRed)
        m_led->setBackgroundColor(QColor());
    else if (!m_led->hasOwnBackground())
        m_led->setBackgroundColor(LedRed);
}

bool FrmMain::lockedKeys(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // A menu item's shortcut: only Ctrl+L does anything, and it offers
        // the unlock window.
        if (watched == m_lockWindowItem)
            QTimer::singleShot(0, this, [this] { onLockCommand(); });
        return qobject_cast<QAction*>(watched) != nullptr;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == this && k->key() == Qt::Key_L
            && (k->modifiers() & Qt::ControlModifier)) {
            m_state.counters.resetLockAndExit();
            onLockCommand();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- desktop lock

void FrmMain::onSessionLock()
{
    requestLock(true);
}

bool FrmMain::lockMustWait() const
{
    return m_holdCount->held() || QApplication::activeModalWidget();
}

void FrmMain::requestLock(bool trayIcon)
{
    if (m_state.locked || !fileCanBeLocked(m_state))
        return;
    // The expired-entries window steps aside; it comes back after the unlock.
    if (m_expirations && m_expirations->isVisible())
        m_expirations->setLocked(true);
    if (!lockMustWait()) {
        if (trayIcon && (m_inTray || isMinimized()))
            SUB_TRAY_LOCKED();
        SUB_LOCK();
        return;
    }
    // Whatever is open is finished first; then the window locks.
    m_lockPending = true;
    lockWhenFree();
}

void FrmMain::lockWhenFree()
{
    if (!m_lockPending)
        return;
    if (m_holdCount->held())
        return; // the last hold given back calls again
    if (QApplication::activeModalWidget()) {
        m_lockRetry->start();
        return;
    }
    const QPointer<FrmMain> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_lockPending)
            return;
        if (self->lockMustWait()) {
            self->lockWhenFree();
            return;
        }
        self->m_lockPending = false;
        if (self->m_state.locked || !fileCanBeLocked(self->m_state))
            return;
        if (self->m_inTray || self->isMinimized())
            self->SUB_TRAY_LOCKED();
        self->SUB_LOCK();
    });
}

// ---------------------------------------------------------------- tray

void FrmMain::windowStateChanged(Qt::WindowStates oldState)
{
    m_state.counters.resetLockAndExit();
    if (isMinimized() && !(oldState & Qt::WindowMinimized))
        toMinimized();
    else if (!isMinimized() && (oldState & Qt::WindowMinimized))
        toRestored();
}

void FrmMain::toMinimized()
{
    if (m_notes)
        m_notes->close();
    if (m_state.config.SYSTEM_TRAY != 1 || !trayAvailable())
        return; // only minimised, still on the task bar
    const QPointer<FrmMain> self(this);
    m_inTray = true;
    // Hidden once the minimising has finished (it shows the window itself).
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_inTray)
            self->hide();
    });
    if (isOn(m_state.config.MINIMIZE_LOCK) && !m_state.locked && m_state.fileOpen)
        requestLock(false);
    if (!self)
        return;
    setTrayLockCaption();
    m_tray->setIcon(windowIcon());
    m_tray->setToolTip(QStringLiteral("Tessarin"));
    m_tray->show();
    if (m_state.log)
        m_state.log->append(LogEvent::WindowMinimized);
}

void FrmMain::setTrayLockCaption()
{
    m_trayLockItem->setText(m_state.locked ? QStringLiteral("Unlock Window") : QStringLiteral("Lock Window"));
    m_trayLockItem->setEnabled(m_state.fileOpen);
}

void FrmMain::toRestored()
{
    m_inTray = false;
    if (m_state.stateTag != RunState::Start) {
        raise();
        activateWindow();
    }
    if (m_onTopChecked)
        applyTopmost(true);
    m_tray->hide();
    QApplication::processEvents();
    if (m_state.log && m_state.stateTag != RunState::Start)
        m_state.log->append(LogEvent::WindowRestored);
}

void FrmMain::restoreFromTray()
{
    showNormal();
    if (!isVisible())
        show();
    activateWindow();
    raise();
    if (m_view->list()->isEnabled())
        m_view->list()->setFocus();
}

void FrmMain::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a window hidden in the tray comes back from it, and not while
    // the expired-entries window is up.
    if (isVisible() || m_state.expirationsWindowOpen)
        return;
    if (reason == QSystemTrayIcon::Trigger)
        restoreFromTray();
}

void FrmMain::onTrayLock()
{
    if (!lockCommandAllowed(m_ctx))
        return;
    if (!m_state.locked) {
        // Locked where it is: in the tray (or once the open window is done).
        requestLock(true);
        return;
    }
    restoreFromTray();
    if (!m_holdCount->held())
        SUB_LOCK(); // offers the unlock window
}

void FrmMain::onTrayRestore()
{
    // Only shown: whatever holds the window or keeps it locked still does.
    restoreFromTray();
}
