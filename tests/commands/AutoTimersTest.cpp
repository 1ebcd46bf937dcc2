#include "commands/AutoTimers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The main window as the timers see it: records what fired.
class FakeTimerWindow : public AutoTimerActions
{
public:
    void setTimerRunning(AutoTimer timer, bool running) override { runningNow[int(timer)] = running; }
    bool dialogOpen() const override { return dialog; }
    bool windowLocked() const override { return locked; }
    bool clipboardArmed() const override { return armed; }
    void autoSave() override { fired << "save"; }
    void autoLock() override
    {
        fired << "lock";
        locked = true;
    }
    void autoClearClipboard() override
    {
        fired << "clear";
        armed = false;
    }
    void autoExit() override { fired << "exit"; }

    bool dialog = false, locked = false, armed = false;
    bool runningNow[AutoTimerCount] = {};
    QStringList fired;
};

class AutoTimersTest : public ::testing::Test
{
protected:
    AutoTimersTest()
    {
        CONFIG_RECORD& c = state.config;
        c.AUTO_SAVE_ON = 1;
        c.AUTO_SAVE_MINUTES = 5;
        c.AUTO_LOCK_ON = 1;
        c.AUTO_LOCK_MINUTES = 2;
        c.AUTO_CLEAR_ON = 1;
        c.AUTO_CLEAR_MINUTES = 2;
        c.AUTO_EXIT_ON = 0;
        c.AUTO_EXIT_MINUTES = 60;
        timers.startSwitchedOn();
    }
    // `seconds` ticks of `timer`; the number of the tick at which `what`
    // first fired, or 0.
    int run(AutoTimer timer, int seconds, const QString& what)
    {
        for (int s = 1; s <= seconds; ++s) {
            const int before = int(window.fired.count(what));
            timers.tick(timer);
            if (window.fired.count(what) > before)
                return s;
        }
        return 0;
    }

    ProgramState state;
    FakeTimerWindow window;
    AutoTimers timers{state, window};
};

TEST_F(AutoTimersTest, StartUpRunsTheSwitchedOnTimersAndClosingAFileLeavesOnlyExit)
{
    EXPECT_TRUE(timers.running(AutoTimer::Save));
    EXPECT_TRUE(timers.running(AutoTimer::Lock));
    EXPECT_TRUE(timers.running(AutoTimer::Clear));
    EXPECT_FALSE(timers.running(AutoTimer::Exit));
    EXPECT_TRUE(window.runningNow[int(AutoTimer::Lock)]);

    state.config.AUTO_EXIT_ON = 1;
    timers.startSwitchedOn();
    timers.stopFileTimers();
    for (AutoTimer t : {AutoTimer::Save, AutoTimer::Lock, AutoTimer::Clear})
        EXPECT_FALSE(timers.running(t));
    EXPECT_TRUE(timers.running(AutoTimer::Exit));
    EXPECT_TRUE(window.runningNow[int(AutoTimer::Exit)]);
}

TEST_F(AutoTimersTest, LockFiresOneHundredTwentySecondsAfterTheLastActivityAndStopsItsTimer)
{
    EXPECT_EQ(run(AutoTimer::Lock, 100, "lock"), 0);
    state.counters.resetLockAndExit(); // a key press
    EXPECT_EQ(run(AutoTimer::Lock, 200, "lock"), 121); // the counter reaches 120 on the 121st tick
    EXPECT_FALSE(timers.running(AutoTimer::Lock));
    EXPECT_EQ(state.counters.lock, 0);
    EXPECT_EQ(run(AutoTimer::Lock, 300, "lock"), 0); // stopped: no tick counts
}

TEST_F(AutoTimersTest, AnOpenDialogHoldsTheLockCounterWhileTheExitCounterRunsOn)
{
    state.config.AUTO_EXIT_ON = 1;
    state.config.AUTO_EXIT_MINUTES = 1;
    timers.startSwitchedOn();
    EXPECT_EQ(run(AutoTimer::Lock, 60, "lock"), 0);
    window.dialog = true;
    EXPECT_EQ(run(AutoTimer::Lock, 500, "lock"), 0);
    EXPECT_EQ(state.counters.lock, 60);
    EXPECT_EQ(run(AutoTimer::Exit, 61, "exit"), 61);
    window.dialog = false;
    EXPECT_EQ(run(AutoTimer::Lock, 100, "lock"), 61);
}

TEST_F(AutoTimersTest, AfterAnUnlockWithTheSwitchOffTheRunningLockTimerNeverLocks)
{
    state.config.AUTO_LOCK_ON = 0;
    timers.start(AutoTimer::Lock); // as a successful unlock does
    EXPECT_EQ(run(AutoTimer::Lock, 1000, "lock"), 0);
    EXPECT_EQ(state.counters.lock, 1000);
}

TEST_F(AutoTimersTest, AnAlreadyLockedWindowIsNotLockedAgain)
{
    window.locked = true;
    EXPECT_EQ(run(AutoTimer::Lock, 500, "lock"), 0);
}

TEST_F(AutoTimersTest, ClipboardIsClearedOnlyWhileSomethingCopiedIsOnIt)
{
    window.armed = true;
    state.counters.clear = 0; // a copy
    EXPECT_EQ(run(AutoTimer::Clear, 200, "clear"), 121);
    EXPECT_FALSE(window.armed);

    // Nothing on the clipboard at the interval: the counter runs past it and
    // nothing happens until the next copy resets it.
    EXPECT_EQ(run(AutoTimer::Clear, 500, "clear"), 0);
    window.armed = true;
    EXPECT_EQ(run(AutoTimer::Clear, 500, "clear"), 0);
    state.counters.clear = 0;
    EXPECT_EQ(run(AutoTimer::Clear, 200, "clear"), 121);
}

TEST_F(AutoTimersTest, SaveLooksAtEveryIntervalAndSavesOnlyUnsavedChanges)
{
    state.stateTag = RunState::Saved;
    EXPECT_EQ(run(AutoTimer::Save, 301, "save"), 0);
    state.markChanged();
    EXPECT_EQ(run(AutoTimer::Save, 400, "save"), 300); // the next interval
    state.stateTag = RunState::Saved;                // the save's effect
    EXPECT_EQ(run(AutoTimer::Save, 300, "save"), 0);
    state.markChanged();
    window.dialog = true; // never under an open dialog...
    EXPECT_EQ(run(AutoTimer::Save, 300, "save"), 0);
    window.dialog = false; // ...the interval after catches up
    EXPECT_EQ(run(AutoTimer::Save, 300, "save"), 300);

    state.config.AUTO_SAVE_ON = 0;
    EXPECT_EQ(run(AutoTimer::Save, 1000, "save"), 0);
}

// A stored 0 would lock the window a second after every unlock: it runs
// as one minute.
TEST_F(AutoTimersTest, ZeroMinutesRunAsOneMinute)
{
    state.config.AUTO_LOCK_MINUTES = 0;
    EXPECT_EQ(run(AutoTimer::Lock, 200, "lock"), 61);
}

TEST_F(AutoTimersTest, ExitFiresOnceAtItsMinuteAndOnlyWhenSwitchedOn)
{
    state.config.AUTO_EXIT_MINUTES = 1;
    timers.start(AutoTimer::Exit);
    EXPECT_EQ(run(AutoTimer::Exit, 200, "exit"), 0); // switch off
    state.config.AUTO_EXIT_ON = 1;
    state.counters.resetLockAndExit();
    EXPECT_EQ(run(AutoTimer::Exit, 200, "exit"), 61);
    EXPECT_EQ(window.fired.count("exit"), 1);
}

TEST(MinutesFromText, TheLeadingNumberRounded)
{
    const struct {
        const char* text;
        qint32 minutes;
    } cases[] = {
        {"5", 5},   {"1x", 1}, {"x1", 0}, {"", 0},       {" 7", 7},   {"2.5", 3},
        {"2.4", 2}, {"999", 999}, {"0", 0}, {"12 min", 12}, {".", 0}, {"-3", -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutesFromText(QString::fromLatin1(c.text)), c.minutes) << c.text;
}

// No timer can lock the user out: a box left empty keeps its minutes, 0 or
// less stores 1, and a stored 0 runs as 1 minute.
TEST(TimerMinutes, AtLeastOneMinuteAndAnEmptyBoxKeepsThePreviousValue)
{
    const struct {
        const char* text;
        qint32 previous;
        qint32 stored;
    } cases[] = {
        {"", 15, 15}, {"   ", 15, 15}, {"0", 15, 1}, {"-3", 15, 1}, {"x", 15, 1}, {"7", 15, 7}, {"", 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timerMinutes(QString::fromLatin1(c.text), c.previous), c.stored) << '"' << c.text << '"';
    EXPECT_EQ(AutoTimers::intervalTicks(0), 60);
    EXPECT_EQ(AutoTimers::intervalTicks(-5), 60);
    EXPECT_EQ(AutoTimers::intervalTicks(3), 180);
}

} // namespace
