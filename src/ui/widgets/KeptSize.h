#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

// Windows the person may make larger open again, for the rest of the run,
// with the size they were last given. Each window keeps its size in a static
// of its own and hands it here once its layout and place are set.
namespace KeptSize {

// Gives `window` the kept size (never below its minimum size), its centre
// staying where it was; nothing without a kept size.
inline void restore(QWidget* window, const QSize& kept)
{
    if (!kept.isValid())
        return;
    const QPoint centre = window->geometry().center();
    window->resize(kept.expandedTo(window->minimumSize()));
    window->move(window->pos() + centre - window->geometry().center());
}

} // namespace KeptSize
