#include "wipe/FrmWipe.h"
#include "wipe/WipeLogo.h"
#include "platform/HelpKey.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TS Wipe"));
    QApplication::setWindowIcon(tswipe::logoIcon());
    // The desktop matches the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ts-wipe"));
    // F1 opens TS Wipe's page of the manual.
    HelpKeyFilter helpKey;
    app.installEventFilter(&helpKey);
    tswipe::FrmWipe window;
    window.show();
    return app.exec();
}
