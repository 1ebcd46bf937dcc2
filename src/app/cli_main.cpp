#include "app/CliCommands.h"
#include "platform/ProcessSafety.h"
#include "platform/SecureClipboard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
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

// Set by SIGINT, SIGTERM or SIGHUP while the clipboard holds a copied text:
// the wait ends at once and the clipboard is cleared all the same.
volatile sig_atomic_t g_stopWaiting = 0;

void stopWaiting(int)
{
    g_stopWaiting = 1;
}

// Why the desktop cannot be reached; empty when it can. Qt ends the program
// when its platform cannot start, so a local X display whose socket is
// missing is caught here first.
std::string displayProblem()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value ? std::string(value) : std::string();
    };
    if (!set("QT_QPA_PLATFORM").empty() || !set("WAYLAND_DISPLAY").empty())
        return {};
    const std::string display = set("DISPLAY");
    if (display.empty())
        return "no desktop clipboard: neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (display[0] == ':') {
        const std::string number = display.substr(1, display.find('.') - 1);
        struct stat st {};
        if (::stat(("/tmp/.X11-unix/X" + number).c_str(), &st) != 0)
            return "no desktop clipboard: the display " + display + " cannot be reached";
    }
    return {};
}

std::string g_displayProblem;

int copyAndWait(const QString& text, int seconds, const QString& notice, QString& error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        error = QString::fromStdString(g_displayProblem);
        return 2;
    }
    SecureClipboard board;
    if (!board.setText(text)) {
        error = QStringLiteral("the desktop clipboard did not take the text");
        return 2;
    }
    std::fprintf(stderr, "%s\n", Cli::terminalText(notice).toLocal8Bit().constData());
    struct sigaction sa{};
    sa.sa_handler = stopWaiting;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    // The program stays to hand the text to whoever pastes it.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (g_stopWaiting)
            loop.quit();
    });
    poll.start(100);
    loop.exec();
    board.clearOwn();
    return 0;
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
    // Only clip needs the desktop; every other command runs without one.
    bool clip = argc > 1 && std::strcmp(argv[1], "clip") == 0;
    for (int i = 2; i < argc; ++i)
        clip = clip && std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "-h") != 0;
    std::unique_ptr<QCoreApplication> app;
    if (clip)
        g_displayProblem = displayProblem();
    if (clip && g_displayProblem.empty())
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // The program directory and its lock are those of Tessarin.
    QCoreApplication::setApplicationName(QStringLiteral("Tessarin"));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool fromStdin = args.contains(QStringLiteral("--password-stdin")) || !isatty(STDIN_FILENO);

    Cli::Io io;
    io.readPassword = [fromStdin](QString& password, const QString& prompt, bool confirm) {
        const QByteArray shown = prompt.toLocal8Bit();
        std::string first;
        if (fromStdin && !isatty(STDIN_FILENO)) {
            if (!readLine(first))
                return false;
        } else if (fromStdin) {
            // --password-stdin on a terminal: one line, typed without echo.
            if (!askTerminal(shown.constData(), first))
                return false;
        } else {
            if (!askTerminal(shown.constData(), first))
                return false;
            if (confirm) {
                std::string second;
                const bool same = askTerminal("Once more: ", second) && second == first;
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
    // A question needs a person at the terminal; with passwords from
    // standard input nobody is there to answer.
    if (!fromStdin)
        io.confirm = [](const QString& question) {
            std::fprintf(stderr, "%s [y/N] ", Cli::terminalText(question).toLocal8Bit().constData());
            std::fflush(stderr);
            std::string answer;
            if (!readLine(answer)) {
                std::fputs("\n", stderr);
                return false;
            }
            const QString typed = QString::fromLocal8Bit(answer.data(), int(answer.size())).trimmed().toLower();
            return typed == QLatin1String("y") || typed == QLatin1String("yes");
        };
    io.out = [](const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); };
    io.err = [](const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); };
    io.outIsTerminal = isatty(STDOUT_FILENO);
    // Said before any password is asked for.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        io.clip = copyAndWait;
    else
        io.noClipboard = QString::fromStdString(g_displayProblem);
    return Cli::run(args, io);
}
