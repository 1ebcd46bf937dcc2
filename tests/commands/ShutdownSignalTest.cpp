// The real program, started in a portable program directory of its own and
// ended by the system's signals: every one must run the program's shutdown.
#include "config/ConfigFile.h"
#include "output/LogEvents.h"
#include "store/Clock.h"
#include "store/Cp1252.h"
#include "store/InfoFile.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace {

// The log is read from TS.LOG in the run's program directory and decoded as CP1252 text.
QString logOf(const QString& dir)
{
    return Cp1252::decode(readAll(QDir(dir).filePath(QStringLiteral("TS.LOG"))));
}

// Polls done every 50 ms until it holds or ms milliseconds pass. It then checks once more, so a
// condition met right at the deadline still counts.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QThread::msleep(50);
    }
    return done();
}

// A portable copy of the program with a plain file that it reopens at start.
struct PortableRun
{
    QTemporaryDir dir;
    QString exe;
    QString file;

    // Copies the built program next to a portable marker and a splash file. It then writes a plain
    // file with one entry and a configuration that reopens that file, records activity and saves
    // on exit.
    PortableRun()
    {
        exe = dir.filePath(QStringLiteral("tessarin"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TESSARIN_EXE), exe));
        // The copy is given owner read, write and execute so it can be started.
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeAll(dir.filePath(QStringLiteral("portable")), "");
        writeAll(dir.filePath(SplashFileName), "False\r\n");

        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Bank"), QString(), false, Clock());
        EntryRecord e;
        e.setText(EntryField::EntryTitle, QStringLiteral("One"));
        e.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        f.table.append(e);
        EXPECT_FALSE(SUB_ENCRYPT(f, false, Clock()));
        file = f.path;

        CONFIG_RECORD config;
        SUB_SET_CONFIG(config);
        config.FIRST_RUN = 0;
        config.LAST_OPENED = 1;
        config.LAST_FILE = file;
        config.RECORD_ACTIVITY = 1;
        config.AUTO_SAVE_ON_EXIT = 1;
        EXPECT_TRUE(SUB_WRITE_CONFIG(dir.path(), config));
    }
};

TEST(ShutdownSignals, EachEndsTheProgramThroughItsShutdown)
{
    // Each signal gets a fresh program directory and process, so one run's log and configuration
    // cannot satisfy the next.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        PortableRun run;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(run.exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // Waiting for the FILE OPENED line makes sure the signal arrives after start-up has opened
        // the file. On timeout the log is printed.
        ASSERT_TRUE(waitFor([&] { return logOf(run.dir.path()).contains(QStringLiteral("FILE OPENED")); }, 30000))
            << qPrintable(logOf(run.dir.path()));

        // No core dump can carry the open file's secrets away.
        const QByteArray limits = readAll(QStringLiteral("/proc/%1/limits").arg(program.processId()));
        EXPECT_TRUE(limits.contains("Max core file size        0                    0"))
            << limits.constData();

        ::kill(pid_t(program.processId()), signalNumber);
        // A program that has not finished after 30 seconds is killed so the loop can go on. The
        // test then fails and prints the log and standard error.
        const bool finished = program.waitForFinished(30000);
        if (!finished)
            program.kill();
        ASSERT_TRUE(finished) << qPrintable(logOf(run.dir.path())) << program.readAllStandardError().constData();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QString log = logOf(run.dir.path());
        // The log must end with the unload line followed by an empty line.
        EXPECT_TRUE(log.endsWith(QString::fromUtf8(LogEvent::ProgramUnloaded) + QStringLiteral("\r\n\r\n")))
            << qPrintable(log.right(200));
        // The settings were written back (and stay owner-only, read-only).
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(configFilePath(run.dir.path())).constData(), &st), 0);
        // Masking with 07777 drops the file type bits before the permission bits are compared.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0400));
    }
}

} // namespace
