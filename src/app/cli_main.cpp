#include "app/CliCommands.h"
#include "platform/ProcessSafety.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

bool readLine(std::string& line)
{
    line.clear();
    if (!std::getline(std::cin, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The terminal's settings while a password is typed with echo off, so that
// a signal arriving meanwhile (Ctrl-C, a hang-up, kill) gives the echo back
// before the program ends.
termios g_saved{};
volatile sig_atomic_t g_echoOff = 0;

void restoreAndDie(int sig)
{
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved); // async-signal-safe
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

class EchoOff
{
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        struct sigaction sa{};
        sa.sa_handler = restoreAndDie;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            ::sigaction(sig, &sa, nullptr);
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // Echo goes off before the prompt is shown, so nothing typed after
        // the prompt appears can be echoed or thrown away.
        g_echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (g_echoOff)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_echoOff = 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
};

// Prompts on the terminal with echo switched off.
bool askTerminal(const char* prompt, std::string& line)
{
    bool ok = false;
    {
        EchoOff quiet;
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        ok = readLine(line);
    }
    std::fputs("\n", stderr);
    return ok;
}

void wipe(std::string& s)
{
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

int main(int argc, char** argv)
{
    disableCoreDumps();
    ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool fromStdin = args.contains(QStringLiteral("--password-stdin")) || !isatty(STDIN_FILENO);

    Cli::Io io;
    io.readPassword = [fromStdin](QString& password, bool confirm) {
        std::string first;
        if (fromStdin && !isatty(STDIN_FILENO)) {
            if (!readLine(first))
                return false;
        } else if (fromStdin) {
            // --password-stdin on a terminal: one line, typed without echo.
            if (!askTerminal("Password: ", first))
                return false;
        } else {
            if (!askTerminal("Password: ", first))
                return false;
            if (confirm) {
                std::string second;
                const bool same = askTerminal("Confirm password: ", second) && second == first;
                wipe(second);
                if (!same) {
                    wipe(first);
                    std::fputs("tessarin-cli: the passwords do not match\n", stderr);
                    return false;
                }
            }
        }
        password = QString::fromUtf8(first.data(), int(first.size()));
        wipe(first);
        return true;
    };
    io.out = [](const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); };
    io.err = [](const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); };
    return Cli::run(args, io);
}
