#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// F1 anywhere in the program: the manual opens at the page of the window
// (or open menu) the key was pressed in. Installed once on the application.
// The main window's own F1 is its Help Contents item, whose shortcut takes
// the key before this filter sees it.
class HelpKeyFilter : public QObject
{
public:
    using Opener = std::function<void(const QString& page)>;
    // `opener` receives the page's window or menu name ("" for the contents);
    // by default the manual opens in the browser.
    explicit HelpKeyFilter(Opener opener = {}, QObject* parent = nullptr);

    // The name of the page for a key pressed in `widget`: its window when the
    // manual has a page for it, else the nearest owner that has one (a
    // message box over a dialog gives the dialog's page); "" (the contents)
    // for the main window and for windows the manual does not know.
    static QString pageFor(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Opener m_opener;
};
