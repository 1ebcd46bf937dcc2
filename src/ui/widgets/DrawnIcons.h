#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Every picture the program shows is drawn here, so no image files ship with
// it.
namespace DrawnIcons {

// The window icon: a key on a tile; the locked form adds a padlock.
QIcon windowIcon(bool locked = false);

// The program's picture (the unlocked window icon) at any size, for the
// desktop's menus and launchers.
QPixmap programPicture(int size);

// The padlock picture of the password dialogs; `open` shows the shackle
// lifted (a file without password).
QPixmap lockPicture(bool open = false, int size = 48);

// The splash window's picture, with the program's name drawn in.
QPixmap splashPicture();

// Small tool-bar pictures by name: "new", "save", "close", "open", "import",
// "email", "properties", "print", "printone", "hide", "search", "copyall",
// "copy", "large", "config", "ontop", "log", "expirations", "shortcuts",
// "web", "help", "about", "files". Unknown names give an empty icon.
QIcon toolIcon(const QString& name);

} // namespace DrawnIcons
