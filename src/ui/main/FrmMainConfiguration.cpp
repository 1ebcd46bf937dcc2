// The main window's side of the configuration windows.

#include "ui/main/FrmMain.h"

#include "ui/configdialogs/ConfigurationDialogs.h"

#include <QPointer>

void FrmMain::onConfigurationMenu()
{
    const QPointer<FrmMain> self(this);
    if (openConfiguration(m_ctx, this) && self)
        configurationChanged();
}
