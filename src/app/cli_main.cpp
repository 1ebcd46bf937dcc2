#include "app/CliCommands.h"
#include "platform/ProcessSafety.h"

#include <QCoreApplication>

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

// Prompts on the terminal with echo switched off.
bool askTerminal(const char* prompt, std::string& line)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios old{};
    const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool ok = readLine(line);
    if (tty)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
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
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool fromStdin = args.contains(QStringLiteral("--password-stdin")) || !isatty(STDIN_FILENO);

    Cli::Io io;
    io.readPassword = [fromStdin](QString& password, bool confirm) {
        std::string first;
        if (fromStdin) {
            if (!readLine(first))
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
