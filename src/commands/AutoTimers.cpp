#include "commands/AutoTimers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Marks a timer's action as running for as long as the scope lasts.
class Firing
{
public:
    explicit Firing(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Firing() { m_flag = false; }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;

private:
    bool& m_flag;
};

} // namespace

AutoTimers::AutoTimers(ProgramState& state, AutoTimerActions& actions)
    : m_state(state)
    , m_actions(actions)
{
}

void AutoTimers::start(AutoTimer timer)
{
    if (timer == AutoTimer::Clear)
        m_clearOutlivesFile = false;
    m_running[index(timer)] = true;
    m_actions.setTimerRunning(timer, true);
}

void AutoTimers::stop(AutoTimer timer)
{
    m_running[index(timer)] = false;
    m_actions.setTimerRunning(timer, false);
}

void AutoTimers::startSwitchedOn()
{
    const CONFIG_RECORD& cfg = m_state.config;
    const std::pair<AutoTimer, qint32> switches[] = {
        {AutoTimer::Save, cfg.AUTO_SAVE_ON},
        {AutoTimer::Lock, cfg.AUTO_LOCK_ON},
        {AutoTimer::Clear, cfg.AUTO_CLEAR_ON},
        {AutoTimer::Exit, cfg.AUTO_EXIT_ON},
    };
    for (const auto& [timer, on] : switches) {
        if (isOn(on))
            start(timer);
        else
            stop(timer);
    }
}

void AutoTimers::stopFileTimers()
{
    stop(AutoTimer::Save);
    stop(AutoTimer::Lock);
    // A copy the program made still goes when its time is up, whatever was
    // closed meanwhile; the clear timer stops once it has gone.
    if (m_actions.clipboardArmed())
        m_clearOutlivesFile = true;
    else
        stop(AutoTimer::Clear);
}

void AutoTimers::tick(AutoTimer timer)
{
    if (!running(timer) || m_firing[index(timer)])
        return;
    switch (timer) {
    case AutoTimer::Save: tickSave(); break;
    case AutoTimer::Lock: tickLock(); break;
    case AutoTimer::Clear: tickClear(); break;
    case AutoTimer::Exit: tickExit(); break;
    }
}

void AutoTimers::tickSave()
{
    const CONFIG_RECORD& cfg = m_state.config;
    int& counter = m_state.counters.save;
    if (counter == intervalTicks(cfg.AUTO_SAVE_MINUTES)) {
        // Every interval looks again, so later changes are saved too. A
        // dialog in the middle of its work is never saved under; the next
        // interval catches up.
        counter = 0;
        if (isOn(cfg.AUTO_SAVE_ON) && m_state.unsavedChanges() && !m_actions.dialogOpen()) {
            Firing firing(m_firing[index(AutoTimer::Save)]);
            m_actions.autoSave();
        }
    }
    ++counter;
}

void AutoTimers::tickLock()
{
    const CONFIG_RECORD& cfg = m_state.config;
    int& counter = m_state.counters.lock;
    if (m_actions.dialogOpen())
        return; // the counter stands still
    if (isOn(cfg.AUTO_LOCK_ON) && counter == intervalTicks(cfg.AUTO_LOCK_MINUTES) && !m_actions.windowLocked()) {
        counter = 0;
        stop(AutoTimer::Lock);
        Firing firing(m_firing[index(AutoTimer::Lock)]);
        m_actions.autoLock();
        return;
    }
    ++counter;
}

void AutoTimers::tickClear()
{
    const CONFIG_RECORD& cfg = m_state.config;
    int& counter = m_state.counters.clear;
    if (isOn(cfg.AUTO_CLEAR_ON) && counter == intervalTicks(cfg.AUTO_CLEAR_MINUTES) && m_actions.clipboardArmed()) {
        Firing firing(m_firing[index(AutoTimer::Clear)]);
        m_actions.autoClearClipboard();
        counter = 0;
        if (m_clearOutlivesFile) {
            m_clearOutlivesFile = false;
            stop(AutoTimer::Clear);
        }
    }
    ++counter;
}

void AutoTimers::tickExit()
{
    const CONFIG_RECORD& cfg = m_state.config;
    // The counter is read before the exit runs: the exit may end the run
    // (and with it the state), or stay at the save question for a while.
    const bool fire = isOn(cfg.AUTO_EXIT_ON) && m_state.counters.exit == intervalTicks(cfg.AUTO_EXIT_MINUTES);
    ++m_state.counters.exit;
    if (fire) {
        Firing firing(m_firing[index(AutoTimer::Exit)]);
        m_actions.autoExit();
    }
}

qint32 minutesFromText(const QString& text)
{
    // Leading blanks, a sign, digits with at most one decimal point: the
    // number a minutes box starts with.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = std::round(m.captured(1).toDouble());
    if (value > double(std::numeric_limits<qint32>::max()) || value < double(std::numeric_limits<qint32>::min()))
        return 0;
    return qint32(value);
}

qint32 timerMinutes(const QString& text, qint32 previous)
{
    if (text.trimmed().isEmpty())
        return previous < 1 ? 1 : previous;
    const qint32 typed = minutesFromText(text);
    return typed < 1 ? 1 : typed;
}
