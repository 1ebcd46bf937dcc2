#pragma once

#include <QIcon>
#include <QPixmap>

namespace tswipe {

// TS Wipe's picture, a sheet going through a shredder, drawn at `size`
// pixels square: the window's logo, its icon and the desktop's.
QPixmap logoPixmap(int size);

// The logo at the sizes window managers ask for.
QIcon logoIcon();

} // namespace tswipe
