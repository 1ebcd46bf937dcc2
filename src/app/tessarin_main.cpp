#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/main/FrmMain.h"
#include "ui/dialogs/FrmSplash.h"
#include "config/ProgramState.h"
#include "passwords/RandomSource.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace {

// The program keeps its files beside itself when it may write there (a
// portable copy, or the build tree); otherwise in the user's data folder.
QString programDirectory()
{
    const QString own = QCoreApplication::applicationDirPath();
    if (QFileInfo(own).isWritable())
        return own;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

} // namespace

// SUB_MAIN: the splash, then the main window, whose first activation runs
// the start-up continuation.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setWindowIcon(DrawnIcons::windowIcon());
    // Welcome and password windows may be the only ones shown for a moment;
    // the program ends through its own shutdown, not when they close.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<CryptoRandom> random;
    try {
        random = std::make_unique<CryptoRandom>();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessarin - Unknown Error"),
                              QStringLiteral("The system gives no random numbers: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }

    Clock clock;
    ProgramState state;
    state.programDir = programDirectory();
    state.clock = &clock;
    state.random = random.get();
    state.counters.resetAll();
    state.file.table.setCurrentIndex(0);
    ActivityLog log(state.programDir, state.config, clock);
    state.log = &log;

    FrmSplash splash;
    SUB_READ_CONFIG(state.programDir, state.config);

    std::unique_ptr<FrmMain> mainWindow;
    QObject::connect(&splash, &FrmSplash::loadMain, &app, [&] {
        mainWindow = std::make_unique<FrmMain>(state);
        QObject::connect(mainWindow.get(), &FrmMain::programUnloaded, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        splash.close();
        mainWindow->loadAndShow();
    });
    splash.start(splashShownAtStart(readSplashSetting(state.programDir)));
    const int rc = app.exec();
    mainWindow.reset();
    state.file.table.wipe();
    return rc;
}
