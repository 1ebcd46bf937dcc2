#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class AutoTimers;
class FrmMain;
class MainTimerActions;
class QEvent;
class QLabel;
class QTimer;
class SessionWatch;

// The main window's lock: locking and the unlock window, what a locked
// window shows and lets through, the locks that come from the desktop and
// the timers, the tray icon and its menu, minimising into the tray and
// restoring, and the four auto timers' one-second ticks.
class MainLock : public QObject
{
public:
    explicit MainLock(FrmMain& window);
    void build();

    // SUB_LOCK: locks the window while a file with a password is shown, or,
    // when it is locked, offers the unlock window.
    void SUB_LOCK();
    // Before locking while the window is in the tray: the counters, the
    // locked icon in the window and the tray.
    void SUB_TRAY_LOCKED();
    bool windowLocked() const;
    // Lock Window Now, Ctrl+L and the lock button: not while a window holds
    // the main one.
    void onLockCommand();
    // Every lock that does not come from the user's own lock command: at
    // once when nothing holds the window, else as soon as the last hold is
    // given back (the expired-entries window steps aside for it).
    // `trayIcon`: a window in the tray shows the locked icon there first.
    void requestLock(bool trayIcon);
    // Called when the last hold is given back: a lock asked for meanwhile
    // happens now.
    void lockWhenFree();
    // While locked: the menu shortcuts stay quiet, Ctrl+L offers the unlock.
    bool lockedKeys(QObject* watched, QEvent* event);

    // The tray and the timers.
    void onTimersMenu();
    void onTrayLock();
    void onTrayRestore();
    void windowStateChanged(Qt::WindowStates oldState);
    void configurationChanged();
    void startAutoTimers();
    void stopFileTimers();
    void removeTrayIcon();
    bool trayIconShown() const;
    // At the end of the shutdown: no timer ticks any more.
    void stopTimerTicks();
    bool inTray() const { return m_inTray; }
    AutoTimers& autoTimers() { return *m_autoTimers; }
    // Whether the desktop has a tray; tests stand in for one.
    void setTrayProbe(std::function<bool()> probe) { m_trayProbe = std::move(probe); }

private:
    friend class MainTimerActions;
    void lockView();
    void unlockView();
    void offerUnlock();
    bool lockMustWait() const;
    void lockNow(bool trayIcon);
    void onSessionLock();
    void onLedTick();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void restoreFromTray();
    void setTrayLockCaption();
    void toMinimized();
    void toRestored();
    bool trayAvailable() const;

    FrmMain& m_w;
    // Held by shared_ptr: their types are complete only in MainLock.cpp.
    std::shared_ptr<MainTimerActions> m_timerActions;
    std::shared_ptr<AutoTimers> m_autoTimers;
    QTimer* m_autoTimerTicks[4] = {};       // TMR_AUTO_SAVE, _LOCK_WINDOW, _CLEAR_CLIPBOARD, TMR_AUTO_EXIT
    QTimer* m_ledTimer = nullptr;           // TMR_LED
    QSystemTrayIcon* m_tray = nullptr;      // the tray icon (id 1)
    QLabel* m_unlockInstructions = nullptr; // lblUnlockInstructions
    SessionWatch* m_sessionWatch = nullptr;
    std::function<bool()> m_trayProbe;
    bool m_inTray = false;
    bool m_minimized = false; // minimised by the person (or a command), not only hidden
    bool m_lockPending = false;             // a lock asked for while the window was held
    QTimer* m_lockRetry = nullptr;          // looks again while a message box keeps it waiting
};
