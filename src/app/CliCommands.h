#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class Clock;

// The command-line companion's commands, apart from main() so tests can run
// them in-process. Exit codes: 0 success, 1 usage (a wrong command line or a
// value the file cannot take), 2 a file that cannot be read or written, 3 a
// wrong password, 4 an entry not found, ambiguous, or (add) already there.
namespace Cli {

enum Exit { Success = 0, Usage = 1, Failure = 2, WrongPassword = 3, NotFound = 4 };

struct Io {
    // Asks for a password with `prompt` ("Password for Bank.TSP: "); returns
    // false when none could be read. `confirm` asks a second time on a
    // terminal (a new password).
    std::function<bool(QString& password, const QString& prompt, bool confirm)> readPassword;
    std::function<void(const QByteArray&)> out;
    std::function<void(const QString&)> err;
    // Standard output is a terminal: control characters in plain text are
    // shown escaped.
    bool outIsTerminal = false;
    // Puts `text` on the desktop clipboard, says `notice` on the error
    // stream, waits `seconds` (or until the program is told to end) and
    // clears the clipboard if it still holds that text. Returns an exit code
    // and, on failure, the reason in `error`. Unset: no desktop clipboard.
    std::function<int(const QString& text, int seconds, const QString& notice, QString& error)> clip;
    QString noClipboard; // why `clip` is unset, when it is
    // Asks the person at the terminal a question answered yes or no; true
    // only for yes (no is the default). Unset when nobody is there to
    // answer: --password-stdin, or standard input is no terminal.
    std::function<bool(const QString& question)> confirm;

    // The program directory whose lock a running Tessarin holds; empty: the
    // one Tessarin itself would choose.
    QString programDir;
    const Clock* clock = nullptr; // none: the system's
};

int run(const QStringList& args, Io& io);

// `text` safe to print on a terminal: control characters, which a crafted
// file could use to send escape sequences, are shown as \xNN.
QString terminalText(const QString& text);

} // namespace Cli
