/*
 * Applies two dialog conventions: placing a window at the main window's corner, and clearing tool
 * tips while they are switched off.
 */
#include "ui/dialogs/DialogLook.h"

#include "config/ConfigRecord.h"

#include <QWidget>

namespace DialogLook {

void placeAtMainCorner(QWidget* window, const QRect& mainGeometry)
{
    window->move(mainGeometry.topLeft());
}

void applyToolTipSetting(QWidget* window, const CONFIG_RECORD& config)
{
    if (config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(window);
}

} // namespace DialogLook
