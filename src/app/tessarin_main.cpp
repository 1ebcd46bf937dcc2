#include "commands/LaunchCommands.h"
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "ui/widgets/DrawnIcons.h"
#include "platform/HelpKey.h"
#include "ui/main/FrmMain.h"
#include "ui/dialogs/FrmSplash.h"
#include "config/ProgramState.h"
#include "passwords/RandomSource.h"
#include "app/SignalRelay.h"
#include "config/ProgramDirectory.h"
#include "platform/ProcessSafety.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

#include <memory>
#include <stdexcept>

namespace {

void tellSettingsNotKept(const QString& programDir)
{
    QMessageBox::warning(nullptr, QStringLiteral("Tessarin - Configuration Error"),
                         QStringLiteral("The settings file %1 is not a regular file.\n"
                                        "Tessarin runs with its default settings, and changes to them\n"
                                        "will not be kept. Remove or rename it to keep your settings.")
                             .arg(configFilePath(programDir)));
}

FrmMain* runningMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<FrmMain*>(w))
            return main;
    }
    return nullptr;
}

} // namespace

// SUB_MAIN: the splash, then the main window, whose first activation runs
// the start-up continuation.
int main(int argc, char** argv)
{
    // The process holds the file password and every entry in clear: no core
    // dump may ever write them to disk.
    disableCoreDumps();
    ignoreFileSizeSignal();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setWindowIcon(DrawnIcons::windowIcon());
    // The desktop matches the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    // Welcome and password windows may be the only ones shown for a moment;
    // the program ends through its own shutdown, not when they close.
    QApplication::setQuitOnLastWindowClosed(false);
    // F1 in every window opens the manual at that window's page.
    HelpKeyFilter helpKey;
    app.installEventFilter(&helpKey);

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
    state.programDir = chooseProgramDirectory(QCoreApplication::applicationDirPath(),
                                              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    state.clock = &clock;
    state.random = random.get();
    state.counters.resetAll();

    // A second start in the same program directory brings the running copy
    // forward and ends: two copies would each save over the other's entries
    // and share TS.CFG and TS.LOG. Nobody waits on a box here.
    SingleInstance instance(state.programDir);
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::Handed:
        return 0;
    case SingleInstance::Claim::Unknown:
        std::fprintf(stderr, "Tessarin is already running for %s but does not answer (lock %s).\n",
                     qUtf8Printable(state.programDir), qUtf8Printable(instance.lockPath()));
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
        if (FrmMain* main = runningMainWindow())
            main->comeForward();
    });
    state.file.table.setCurrentIndex(0);
    ActivityLog log(state.programDir, state.config, clock);
    state.log = &log;

    FrmSplash splash;
    if (SUB_READ_CONFIG(state.programDir, state.config) == ConfigReadResult::NotAFile)
        tellSettingsNotKept(state.programDir);
    ensureBlankPage(state.programDir);

    std::unique_ptr<FrmMain> mainWindow;

    // Every way the desktop or the system ends the program runs the same
    // shutdown as Exit: unsaved changes, clipboard, settings, last log line.
    // The window is looked up rather than taken from `mainWindow`: its
    // start-up may still be running inside its construction (a password or
    // welcome window waiting for the person) when the signal comes.
    auto shutDown = [] {
        if (FrmMain* main = runningMainWindow()) {
            if (!main->unloaded())
                main->exitUnattended();
        } else {
            QCoreApplication::quit();
        }
    };
    SignalRelay relay({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&relay, &SignalRelay::caught, &app, shutDown);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&](QSessionManager&) { shutDown(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] {
        if (FrmMain* main = runningMainWindow(); main && !main->unloaded())
            main->close();
    });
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
    state.file.wipeSecrets();
    return rc;
}
