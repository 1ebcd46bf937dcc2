#pragma once

#include <QRect>

class QWidget;
struct CONFIG_RECORD;

// Conventions every dialog of the program follows.
namespace DialogLook {

// Centres a window on the screen it will show on.
void centreOnScreen(QWidget* window);

// Places a password window at the main window's top-left corner.
void placeAtMainCorner(QWidget* window, const QRect& mainGeometry);

// While tool tips are switched off, a window clears its controls' tool tips
// when it loads.
void applyToolTipSetting(QWidget* window, const CONFIG_RECORD& config);
void clearToolTips(QWidget* window);

// A dialog owned by the main window without being its child widget, so
// that disabling the main window while the dialog runs leaves the dialog
// usable; the window system still keeps it above its owner.
void attachToOwner(QWidget* dialog, QWidget* owner);

// A bold heading label's font.
void makeHeading(QWidget* label, int pointDelta = 1);

} // namespace DialogLook
