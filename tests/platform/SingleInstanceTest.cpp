/*
 * Checks the single-instance guard. claim takes an owner-only lock file in the given directory; a
 * later claim in that directory reaches the running copy, which emits activationRequested, and the
 * later claim returns Handed. Copies in different directories each come first. A lock left by an
 * ended process is taken over, and a held lock with nobody answering gives Unknown.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process id of a process that has ended.
qint64 endedProcessId()
{
    // Forking a child that exits at once and reaping it gives a process id that is known to be
    // unused, at least for the moment.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(SingleInstance, ALaterStartInTheSameDirectoryHandsOverAndTheRunningCopyIsAsked)
{
    QTemporaryDir dir;
    SingleInstance running(dir.path());
    ASSERT_EQ(running.claim(), SingleInstance::Claim::First);
    // 0x0077 masks the group and other bits of Qt's permission flags, so any access for them fails
    // the check.
    EXPECT_EQ(QFileInfo(running.lockPath()).permissions() & 0x0077, 0) << "the lock is owner-only";
    QSignalSpy asked(&running, &SingleInstance::activationRequested);

    SingleInstance later(dir.path());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::Handed);
    // The signal may already have arrived during claim; if not, the test waits for it.
    EXPECT_TRUE(asked.count() == 1 || asked.wait(5000));
    EXPECT_EQ(asked.count(), 1);
}

TEST(SingleInstance, CopiesInOtherDirectoriesRunSideBySide)
{
    QTemporaryDir one, two;
    SingleInstance first(one.path()), second(two.path());
    EXPECT_EQ(first.claim(), SingleInstance::Claim::First);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::First);
    EXPECT_NE(first.serverName(), second.serverName());
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir dir;
    SingleInstance probe(dir.path());
    QFile lock(probe.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Writes process id, application name and host name, one per line, in the layout QLockFile
    // uses, so the stale-lock check sees a dead holder on this machine.
    lock.write(QByteArray::number(endedProcessId()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    SingleInstance start(dir.path());
    EXPECT_EQ(start.claim(), SingleInstance::Claim::First);
}

TEST(SingleInstance, ALockWhoseHolderDoesNotAnswerEndsTheLaterStartWithoutWaiting)
{
    QTemporaryDir dir;
    // The temporary SingleInstance only supplies the lock path; this process then holds the lock
    // with no server behind it.
    QLockFile held(SingleInstance(dir.path()).lockPath()); // held by this process, nobody listening
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance later(dir.path());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::Unknown);
}

} // namespace
