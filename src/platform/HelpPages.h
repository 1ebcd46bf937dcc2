#pragma once

#include <QString>

// Opens the manual's page for a window or menu, named by its object name
// ("FRM_MAIN", "FRM_CONFIGURATION", "MNU_FILE"...); an empty name opens the
// manual's contents. Every Help button and F1 comes here.
void openHelpPage(const QString& page);
