// Writes the icons of Tessarin and TS Wipe as PNG files into the hicolor
// theme under the given folder, drawn by the same code as the windows' own
// icons: <folder>/hicolor/<n>x<n>/apps/{tessarin,ts-wipe}.png.

#include "ui/widgets/DrawnIcons.h"
#include "wipe/WipeLogo.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON-FOLDER\n", argv[0]);
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = root.filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        if (!QDir().mkpath(dir)
            || !DrawnIcons::programPicture(size).save(QDir(dir).filePath(QStringLiteral("tessarin.png")), "PNG")
            || !tswipe::logoPixmap(size).save(QDir(dir).filePath(QStringLiteral("ts-wipe.png")), "PNG")) {
            std::fprintf(stderr, "cannot write the icons into %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
