/*
 * Checks SessionWatch against a private D-Bus daemon started for each test. The watcher subscribes
 * to screen-saver and sleep signals and emits lockRequested when a screen saver turns active or
 * the system prepares for sleep. A second connection plays the desktop, sending one signal at a
 * time, and a signal spy counts the lock requests after each. A watcher without a usable
 * connection subscribes to nothing.
 */
#include "platform/SessionWatch.h"

#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A private message bus for the length of a test, so no desktop is needed
// and none is disturbed.
class PrivateBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a daemon installed, the test is skipped rather than failed.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        // --nofork keeps the daemon as this child process so TearDown can stop it;
        // --print-address=1 writes the bus address to standard output.
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                           QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()});
        ASSERT_TRUE(bus.waitForStarted(5000));
        // The address line may already be buffered or may still be on its way, so either check
        // lets readLine succeed.
        ASSERT_TRUE(QTest::qWaitFor([this] { return bus.canReadLine(); }, 5000) || bus.waitForReadyRead(5000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override
    {
        // The named connections are dropped before the daemon stops, so the next test can reuse
        // those names.
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(3000);
        }
    }

    QProcess bus;
    QString address;
};

TEST_F(PrivateBus, ScreenLocksAndSleepAskForALockAndTheirEndsDoNot)
{
    const QDBusConnection watcher = QDBusConnection::connectToBus(address, QStringLiteral("watcher"));
    QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("desktop"));
    ASSERT_TRUE(watcher.isConnected());
    ASSERT_TRUE(desktop.isConnected());
    // The private bus stands in for the session and the system bus alike.
    SessionWatch watch(watcher, watcher);
    // Four matches the four path and interface pairs that raise a lock in the table below.
    EXPECT_EQ(watch.subscriptions(), 4);
    QSignalSpy locks(&watch, &SessionWatch::lockRequested);

    // locksAfter is a running total: false values, and the unrelated interface, leave it where it
    // was.
    const struct {
        const char* path;
        const char* interface;
        const char* name;
        bool value;
        int locksAfter;
    } signalsSent[] = {
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true, 1},
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", false, 1},
        {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", true, 2},
        {"/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true, 3},
        {"/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", false, 3},
        {"/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", true, 4},
        {"/org/example/Other", "org.example.Other", "ActiveChanged", true, 4},
    };
    for (const auto& s : signalsSent) {
        QDBusMessage m = QDBusMessage::createSignal(QString::fromLatin1(s.path), QString::fromLatin1(s.interface),
                                                    QString::fromLatin1(s.name));
        m << s.value;
        ASSERT_TRUE(desktop.send(m));
        // A round trip through the bus, so every signal sent has arrived.
        QTest::qWait(50);
        // QTRY waits until the count reaches the total; the plain check after it reports the path
        // and value if it never does.
        QTRY_COMPARE_WITH_TIMEOUT(int(locks.count()), s.locksAfter, 3000);
        EXPECT_EQ(int(locks.count()), s.locksAfter) << s.path << " " << s.value;
    }
}

TEST(SessionWatchWithoutABus, StaysSilent)
{
    // A connection looked up by an unregistered name is not connected, so there is nothing to
    // subscribe on.
    SessionWatch watch(QDBusConnection(QStringLiteral("nowhere")), QDBusConnection(QStringLiteral("nowhere")));
    EXPECT_EQ(watch.subscriptions(), 0);
}

} // namespace
