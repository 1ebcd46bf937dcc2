#include "wipe/FrmWipe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TS Wipe"));
    tswipe::FRM_WIPE window;
    window.show();
    return app.exec();
}
