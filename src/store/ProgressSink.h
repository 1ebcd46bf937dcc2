#pragma once

#include <QString>

// How long file work reports to whoever shows it: the status text of the
// running step, a percentage, and a chance to let pending window events run.
// The defaults do nothing, so code without a window can pass a plain one.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void status(const QString& text) { Q_UNUSED(text); }
    virtual void progress(int percent) { Q_UNUSED(percent); }
    virtual void processEvents() {}
};

// Forwards a percentage only when it changes, so per-record loops stay cheap.
class ProgressTracker
{
public:
    explicit ProgressTracker(ProgressSink* observer) : m_observer(observer) {}
    void set(int percent)
    {
        if (m_observer && percent != m_last) {
            m_last = percent;
            m_observer->progress(percent);
        }
    }
    void events()
    {
        if (m_observer)
            m_observer->processEvents();
    }
    void status(const QString& text)
    {
        if (m_observer)
            m_observer->status(text);
    }

private:
    ProgressSink* m_observer;
    int m_last = -1;
};
