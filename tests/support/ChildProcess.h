#pragma once

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process and gives its exit code (100 + the signal
// when it was killed), or -1 when it had not finished within `seconds` (the
// child is killed then): a call that blocks or reads without end fails the
// test instead of hanging it. With `capMemory` the child may not grow by more
// than 1 GiB, so a read that grows without end cannot fill the machine.
inline int inChild(const std::function<int()>& body, int seconds = 5, bool capMemory = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (capMemory) {
            rlimit as{};
            ::getrlimit(RLIMIT_AS, &as);
            QFile status(QStringLiteral("/proc/self/status"));
            rlim_t size = 0;
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("VmSize:"))
                        size = rlim_t(line.mid(7).trimmed().split(' ').first().toLongLong()) * 1024;
                }
            }
            as.rlim_cur = size + (rlim_t(1) << 30);
            ::setrlimit(RLIMIT_AS, &as);
        }
        ::_exit(body());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
