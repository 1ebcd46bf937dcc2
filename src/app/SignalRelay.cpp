/*
 * Carries POSIX signals onto the Qt event loop through one process-wide non-blocking pipe: the
 * handler writes each signal number as one byte, and a read notifier drains the pipe on the main
 * thread, emitting caught for each byte.
 */
#include "app/SignalRelay.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void relaySignal(int signalNumber)
{
    // Restoring errno keeps the write's failure from reaching the interrupted code.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalRelay::SignalRelay(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent)
{
    // The pipe is made once; if that fails, no handler is installed.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalRelay::readPipe);

    struct sigaction action = {};
    action.sa_handler = relaySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : signalNumbers)
        ::sigaction(number, &action, nullptr);
}

SignalRelay::~SignalRelay() = default;

void SignalRelay::readPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT caught(int(byte));
}
