#pragma once

#include <functional>
#include <memory>
#include <utility>

// The count of what is holding the main window: a blocking dialog, a window
// that works beside it (the add/edit window, the program shortcuts, the
// expired entries), long work. The main window is enabled, and runs
// commands, only while nothing holds it.
//
// The main window owns the count; a hold keeps only a weak reference to it,
// so a hold that outlives the main window (a dialog deleted after it) gives
// back nothing and touches nothing.
class MainHoldCount
{
public:
    // `changed(true)` when the first hold is taken, `changed(false)` when the
    // last one is given back.
    explicit MainHoldCount(std::function<void(bool held)> changed)
        : m_changed(std::move(changed))
    {
    }
    int count() const { return m_count; }
    bool held() const { return m_count > 0; }

private:
    friend class MainHold;
    void take()
    {
        if (m_count++ == 0 && m_changed)
            m_changed(true);
    }
    void giveBack()
    {
        if (m_count > 0 && --m_count == 0 && m_changed)
            m_changed(false);
    }

    int m_count = 0;
    std::function<void(bool)> m_changed;
};

// One hold on the main window, given back when it ends (or by release()).
// Movable, so a window can keep one as a member and a command can hand one
// on; a default-made hold holds nothing.
class MainHold
{
public:
    MainHold() = default;
    explicit MainHold(const std::shared_ptr<MainHoldCount>& count)
        : m_count(count)
    {
        if (count)
            count->take();
    }
    ~MainHold() { release(); }
    MainHold(MainHold&& other) noexcept
        : m_count(std::exchange(other.m_count, {}))
    {
    }
    MainHold& operator=(MainHold&& other) noexcept
    {
        if (this != &other) {
            release();
            m_count = std::exchange(other.m_count, {});
        }
        return *this;
    }
    MainHold(const MainHold&) = delete;
    MainHold& operator=(const MainHold&) = delete;

    // Gives the hold back now; nothing when it holds nothing.
    void release()
    {
        const std::shared_ptr<MainHoldCount> count = std::exchange(m_count, {}).lock();
        if (count)
            count->giveBack();
    }
    // Forgets the hold without giving it back: the window it held is going
    // away with whatever owned this hold.
    void abandon() { m_count.reset(); }
    bool holding() const { return !m_count.expired(); }

private:
    std::weak_ptr<MainHoldCount> m_count;
};
