#pragma once

#include <QKeyEvent>

// Space held on a focused control as the mouse button is held on it: the
// first press (not the key's repeats) presses, and letting go of the key or
// leaving the control releases. Each call says whether the control now sends
// its pressed or released signal.
class SpaceHold
{
public:
    // A press of Space: true when it starts a hold.
    bool press(const QKeyEvent* event)
    {
        if (event->isAutoRepeat() || m_held)
            return false;
        m_held = true;
        return true;
    }
    // A release of Space: true when it ends the hold.
    bool release(const QKeyEvent* event) { return !event->isAutoRepeat() && leave(); }
    // The control lost the focus: true when that ends the hold.
    bool leave()
    {
        const bool was = m_held;
        m_held = false;
        return was;
    }

private:
    bool m_held = false;
};
