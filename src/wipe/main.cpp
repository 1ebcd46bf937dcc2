#include "wipe/FrmWipe.h"
#include "wipe/WipeLogo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TS Wipe"));
    QApplication::setWindowIcon(tswipe::logoIcon());
    // The desktop matches the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ts-wipe"));
    tswipe::FrmWipe window;
    window.show();
    return app.exec();
}
