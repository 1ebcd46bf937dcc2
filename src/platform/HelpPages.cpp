#include "platform/HelpPages.h"

void openHelpPage(const QString& page)
{
    // LATER: the manual ships with the program and opens in the browser.
    (void)page;
}
