#pragma once

#include "app/CliCommands.h"

#include "config/ProgramState.h"
#include "platform/Prompter.h"
#include "store/Error.h"
#include "store/InfoFile.h"

#include <QJsonDocument>
#include <QMap>
#include <QSet>

// What every command of tessarin-cli shares: its command line, opening and
// saving an information file, finding an entry by title, and printing.
namespace Cli {

// A command line once split: the command, its operands and its options.
struct Args
{
    QString command;
    QStringList operands;
    QMap<QString, QString> values; // options with a value, by long name ("--field")
    QSet<QString> flags;           // options without one
    bool has(const QString& name) const { return flags.contains(name) || values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
    bool json() const { return flags.contains(QStringLiteral("--json")); }
};

// Says `message` on the error stream and gives `code`.
int fail(Io& io, int code, const QString& message);
QString describe(const Error& e);
void wipeString(QString& s);

// Plain text for standard output, control characters escaped on a terminal.
void print(Io& io, const QString& text);
void printJson(Io& io, const QJsonDocument& doc);

const Clock& clockOf(const Io& io);

// The "form" key of the dump's JSON: "plain", "encrypted" (the classic
// form) or "strong". (`info` names the form as the store does, formName().)
QString formText(const FileHead& head);

// An information file read into a program state, as the window holds it.
struct OpenedFile
{
    ProgramState state;
    FileHead head;
    QString password;   // as typed, when the file has one
    bool checksumMatches = true;

    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    InfoFile& file() { return state.file; }
    EntryTable& table() { return state.file.table; }
};

enum class Purpose { Read, Write };

// Reads `path` in whichever form it is, asking for its password when it has
// one; `key` receives the key the open file keeps ("*" for a plain file).
// Gives an exit code.
int readWithPassword(const QString& path, Io& io, FileHead& head, QString& password, FileContent& content,
                     QString& key);

// Asks for the password of an encrypted file, reads it and loads its entries.
// For a write the file on disk is stamped first, and a file whose checksum
// does not match its entries is refused; a read only warns. Gives an exit
// code.
int openInfoFile(const QString& path, Purpose purpose, Io& io, OpenedFile& out);

// Saves as the window does: the whole file through a neighbouring file
// renamed over it, owner-only, in its form (enciphered when it has a
// password), only while the file on disk is still what was read. A running
// Tessarin for the program directory is told nothing, but its own
// changed-on-disk check sees the new file at its next save.
int saveInfoFile(OpenedFile& opened, Io& io);

// The process id of a running Tessarin holding the program directory's lock;
// 0 when none runs.
qint64 runningTessarin(const Io& io);

// The entry titled by the command's second operand: the one whose trimmed
// title is exactly that, else the one equal without regard to case; among
// several, the one at `--entry N` (its place in the file, from 1), when
// given. Gives 0 and sets `slot`, or says that none or several match and
// gives NotFound.
int findEntry(const EntryTable& table, const Args& a, Io& io, int& slot);

// The file named by the first operand opened for `purpose`, and the entry the
// second operand names in it: openInfoFile() then findEntry(). Gives an exit
// code.
int openEntry(const Args& a, Purpose purpose, Io& io, OpenedFile& f, int& slot);

// An entry field by its given name ("User Name"), without regard to case,
// spaces or dashes ("username", "user-name"), or by the short name of its
// option ("url", "email", "notes"); Count when there is none.
EntryField::Id fieldNamed(const QString& name);

// A stored field as plain text shows it: trimmed, notes with bare line breaks.
QString fieldText(const EntryRecord& record, EntryField::Id field);

// The prompter of the window's rules when nobody answers boxes: every
// question gets the answer set for its title (No when none is set), and
// everything the boxes say is kept for the error stream.
class CliPrompter : public Prompter
{
public:
    QMap<QString, MsgAnswer> answers;
    // Questions, by title, put to the person at the terminal instead: its
    // lines are said first, its last line is the question (No unless they
    // answer yes).
    QSet<QString> askPerson;
    Io* terminal = nullptr;
    QStringList said;   // each box's text on one line, the person's questions left out
    QStringList titles; // each box's title

    MsgAnswer message(const Message& m) override;
    QString chooseOpenFile(const FileChoice&) override { return {}; }
    QString chooseSaveFile(const FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    void status(const QString&) override {}
    void progress(int) override {}
    void processEvents() override {}

    // Says every kept text on the error stream, each as a note.
    void tellAll(Io& io) const;
};

// ---- The commands (operands and options checked by the caller)

int dump(const Args& a, Io& io);
int create(const Args& a, Io& io);
int list(const Args& a, Io& io);
int show(const Args& a, Io& io);
int search(const Args& a, Io& io);
int clip(const Args& a, Io& io);
int info(const Args& a, Io& io);
int exportFile(const Args& a, Io& io);
int generate(const Args& a, Io& io);
int add(const Args& a, Io& io);
int edit(const Args& a, Io& io);
int remove(const Args& a, Io& io);
int import(const Args& a, Io& io);
int passwd(const Args& a, Io& io);

// A password from the generator's options on the command line (`--length`,
// `--use`, `--case`, `--special`, `--exclude`). Gives an exit code.
int generatedPassword(const Args& a, Io& io, QString& password);

} // namespace Cli
