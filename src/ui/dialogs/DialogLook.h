#pragma once

#include "ui/widgets/WindowSupport.h"

#include <QRect>

class QWidget;
struct CONFIG_RECORD;

// Conventions of the program's dialogs that depend on its settings or on
// the main window (the rest is in WindowSupport).
namespace DialogLook {

// Places a password window at the main window's top-left corner.
void placeAtMainCorner(QWidget* window, const QRect& mainGeometry);

// While tool tips are switched off, a window clears its controls' tool tips
// when it loads.
void applyToolTipSetting(QWidget* window, const CONFIG_RECORD& config);

} // namespace DialogLook
