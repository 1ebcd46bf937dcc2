#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The command-line companion's commands, apart from main() so tests can run
// them in-process. Exit codes: 0 success, 1 wrong password, 2 other failure.
namespace Cli {

enum Exit { Success = 0, WrongPassword = 1, Failure = 2 };

struct Io {
    // Asks for the password; returns false when none could be read. `confirm`
    // asks a second time on a terminal (new files).
    std::function<bool(QString& password, bool confirm)> readPassword;
    std::function<void(const QByteArray&)> out;
    std::function<void(const QString&)> err;
};

int run(const QStringList& args, Io& io);

// `text` safe to print on a terminal: control characters, which a crafted
// file could use to send escape sequences, are shown as \xNN.
QString terminalText(const QString& text);

} // namespace Cli
