#pragma once

#include "config/ProgramState.h"

#include <QString>

// The four inactivity timers: save, lock the window, clear the clipboard and
// exit. Each ticks once a second while it runs and fires when its counter in
// ProgramState::counters reaches 60 times its minutes. The window owns the
// real one-second timers and calls tick(); everything that decides is here.
enum class AutoTimer { Save, Lock, Clear, Exit };
constexpr int AutoTimerCount = 4;

// What the timers ask of the main window.
class AutoTimerActions
{
public:
    virtual ~AutoTimerActions() = default;
    // The window's one-second timer of `timer` starts or stops.
    virtual void setTimerRunning(AutoTimer timer, bool running) = 0;
    // A dialog or message of the program is open (the main window is
    // disabled or blocked); the lock counter stands still meanwhile.
    virtual bool dialogOpen() const = 0;
    virtual bool windowLocked() const = 0;
    // Something this program copied is on the clipboard (the red indicator).
    virtual bool clipboardArmed() const = 0;
    virtual void autoSave() = 0;
    // Locks the window (into the tray first when it is minimised there).
    virtual void autoLock() = 0;
    virtual void autoClearClipboard() = 0;
    virtual void autoExit() = 0;
};

class AutoTimers
{
public:
    AutoTimers(ProgramState& state, AutoTimerActions& actions);

    void start(AutoTimer timer);
    void stop(AutoTimer timer);
    bool running(AutoTimer timer) const { return m_running[index(timer)]; }

    // Start-up, the timers dialog's OK and a file opened or created: every
    // timer whose switch is on runs, the others stop.
    void startSwitchedOn();
    // Closing a file: save and lock stop; exit runs on, and so does clear
    // while something the program copied is still on the clipboard.
    void stopFileTimers();

    // One second of `timer`. Does nothing while that timer is stopped or
    // while its own action is still running (an action may let events run).
    void tick(AutoTimer timer);

    // Seconds after which a timer of `minutes` fires.
    // A timer runs at least a minute: a stored 0 (or less) would end or lock
    // the program a second after every start or unlock.
    static int intervalTicks(qint32 minutes) { return 60 * (minutes < 1 ? 1 : minutes); }

private:
    static int index(AutoTimer timer) { return int(timer); }
    void tickSave();
    void tickLock();
    void tickClear();
    void tickExit();

    ProgramState& m_state;
    AutoTimerActions& m_actions;
    bool m_running[AutoTimerCount] = {};
    bool m_firing[AutoTimerCount] = {};
    // The clear timer runs on after the file closed, until the copy is gone.
    bool m_clearOutlivesFile = false;
};

// A minutes box as stored: its leading number, rounded to the nearest whole
// minute ("1x" is 1, "2.5" is 3); text that does not start with a number is 0.
qint32 minutesFromText(const QString& text);

// What a minutes box stores: its number, at least 1; an empty box keeps
// `previous`.
qint32 timerMinutes(const QString& text, qint32 previous);
