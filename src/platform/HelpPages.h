#pragma once

#include <QString>
#include <QUrl>

#include <vector>

// Opens the manual's page for a window or menu, named by its object name
// ("FRM_MAIN", "FRM_CONFIGURATION", "MNU_FILE"...); an empty name opens the
// manual's contents, and so does a name the manual has no page for. Every
// Help button and F1 comes here. The page opens in the desktop's web
// browser; a manual that cannot be found, or a desktop whose opener reports
// that no browser could show it, is told in a message box ("Tessarin -
// Help"). The opener's answer is awaited without holding the window.
void openHelpPage(const QString& page);

struct HelpPage
{
    const char* name; // a window's or menu's object name; "" for the contents
    const char* file; // the page inside the manual's folder
};

// Every window and menu the manual has a page for, the contents first.
const std::vector<HelpPage>& helpPages();

// The manual's file for a window or menu name: its page, or the contents
// ("index.html") for "" and for names without one.
QString helpPageFile(const QString& name);

// The folder holding the manual of a program whose executable lies in
// `executableDir`: "help" beside it (a portable copy), else
// "../share/tessarin/help" (the build tree and an installation alike).
// Empty when neither holds the contents page.
QString findManual(const QString& executableDir);
