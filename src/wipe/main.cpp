#include "wipe/FrmWipe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TS Wipe"));
    tswipe::FrmWipe window;
    window.show();
    return app.exec();
}
