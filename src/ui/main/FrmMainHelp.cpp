// The main window's way into the manual: Help Contents, its tool-bar button
// and the window's own F1 open the manual's contents page.

#include "ui/main/FrmMain.h"

#include "platform/HelpPages.h"

void FrmMain::onHelpContents()
{
    openHelpPage(QString());
}
