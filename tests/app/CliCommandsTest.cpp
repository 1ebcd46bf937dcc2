// tessarin-cli's commands, run as the real program on fixture files: each
// command with its cases in a table, the writes checked through dump.
#include "app/CliCommands.h"

#include "crypto/StrongCrypto.h"
#include "entries/DateText.h"
#include "store/Clock.h"
#include "store/InfoFile.h"
#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What one run of tessarin-cli gave back: its exit code, its standard output as raw bytes
// (compared byte for byte or parsed as JSON) and its standard error decoded from UTF-8 for
// substring checks.
struct Result
{
    // Stays -1 when the program did not finish within the minute cli waits or did not exit
    // normally, so a hang or a crash never matches an expected code such as 0 or 1.
    int exit = -1;
    QByteArray out;
    QString err;
};

// The password of Safe.TSP and of the strong Vault.TSP; the program reads it from the pipe as one
// line (see kLine).
const QString kPassword = QStringLiteral("correct horse");

// Permission bits of `file` itself: lstat does not follow a symbolic link, so a link left in place
// reports its own mode rather than its target's. The mask keeps the permission, setuid, setgid and
// sticky bits and drops the file type, so an owner-only file gives 0600; -1 means lstat failed.
int modeOf(const QString& file)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Entries of the fixture files, in table order. Two titles differ only in
// case, two are the same.
QByteArray fixtureDescription()
{
    // Every fixture entry gets this same Modified Date, written in the program's short date form;
    // the import test then places its source entries one year later and five years earlier.
    // QString::arg fills every %1 in the text, not just the first.
    const QString old = DateText::shortDate(QDate(2025, 1, 1));
    // The table order is Mail, Bank, MAIL, Twin, Twin, Zed: dump and titles() report this order,
    // while ls sorts it (Bank first). Bank's notes hold a CR LF and JSON-escaped quotes for the
    // CSV and show cases, and its password history for --show-protected.
    return QStringLiteral(R"({"entries":[
        {"Entry Title":"Mail","User Name":"mia","Password":"mailpass","Modified Date":"%1"},
        {"Entry Title":"Bank","User Name":"ann","Password":"s3cret!","Internet URL":"http://bank.example",
         "Entry Notes":"first line\r\nsecond, quoted \"line\"","Password History - 1":"old1","Modified Date":"%1"},
        {"Entry Title":"MAIL","Password":"other","Modified Date":"%1"},
        {"Entry Title":"Twin","Modified Date":"%1"},
        {"Entry Title":"Twin","Modified Date":"%1"},
        {"Entry Title":"Zed","General Information":"last","Modified Date":"%1"}
    ]})")
        .arg(old)
        .toUtf8();
}

// Each test starts from the two files SetUp creates; tests name and create further files through
// ScratchFolder's path and write.
class CliCommands : public ::testing::Test, protected ScratchFolder
{
protected:
    // Passed to the child as XDG_DATA_HOME and to in-process runs as programDir; the lock test
    // later creates a Tessarin folder with a lock file inside it.
    QTemporaryDir data; // the program directory's parent: no running Tessarin there

    // The program with `input` as standard input (a pipe: passwords are read
    // as its lines), without a desktop unless `env` gives one.
    Result cli(const QStringList& args, const QByteArray& input = {}, const QStringList& env = {}) const
    {
        // A new process per call, so no state carries from one command to the next except what the
        // files on disk hold.
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Without these variables the child finds no desktop, which the "clip: no desktop" case
        // expects (exit 2); the clip test puts QT_QPA_PLATFORM back through `env`.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            e.remove(QLatin1String(name));
        // Keeps the child's per-user data folder inside the temporary directory rather than the
        // user's own.
        e.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        // Dates as this test writes and reads them (its locale is en_US).
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        // Each entry is split at its first '=': section 0 is the name, section 1 to the end is the
        // value, so a value that contains '=' stays whole. Example: "QT_QPA_PLATFORM=offscreen"
        // sets QT_QPA_PLATFORM to "offscreen".
        for (const QString& pair : env)
            e.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        // The program is expected next to the test binary.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin-cli"), args);
        // The whole input is written before the program reads anything, then the channel is
        // closed, so the program sees end of input after the given lines; with empty input a
        // password prompt gets nothing at once, which the "no password" cases expect as exit 2.
        p.write(input);
        p.closeWriteChannel();
        Result r;
        // On a timeout the result keeps exit -1 and empty output, so the calling expectation fails
        // instead of the test hanging.
        if (!p.waitForFinished(60000))
            return r;
        // A crash counts as -1 rather than whatever exit code QProcess reports for it.
        r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The fixture in both forms: Open.TSP plain, Safe.TSP with kPassword.
    void SetUp() override
    {
        // Open.TSP is created with --no-password, so nothing is read from standard input; Safe.TSP
        // reads its password as one line. ASSERT stops the test when either fails, since every
        // test reads these files.
        const QString desc = write(QStringLiteral("fixture.json"), fixtureDescription());
        ASSERT_EQ(cli({QStringLiteral("create"), path(QStringLiteral("Open.TSP")), QStringLiteral("--from"), desc,
                       QStringLiteral("--no-password")})
                      .exit,
                  0);
        ASSERT_EQ(cli({QStringLiteral("create"), path(QStringLiteral("Safe.TSP")), QStringLiteral("--from"), desc},
                      kPassword.toUtf8() + '\n')
                      .exit,
                  0);
    }

    // The file as dump shows it.
    QJsonObject dump(const QString& file, const QString& password = kPassword) const
    {
        const Result r = cli({QStringLiteral("dump"), file}, password.toUtf8() + '\n');
        // EXPECT rather than ASSERT because the function returns a value; on a failure the output
        // does not parse, the object comes back empty and the caller's lookups fail in turn.
        EXPECT_EQ(r.exit, 0) << qPrintable(r.err);
        return QJsonDocument::fromJson(r.out).object();
    }
    // Vault.TSP in the strong form at the cheapest cost (a derivation in
    // milliseconds), with kPassword and one entry, Bank.
    QString strongVault() const
    {
        // Built in process rather than through the CLI so the strong form can use the cheapest
        // Argon2 parameters. Each call rewrites Vault.TSP, so a test that calls it again starts
        // from a fresh strong file.
        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Vault"), kPassword, true, Clock());
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Bank"));
        r.setText(EntryField::Password, QStringLiteral("s3cret!"));
        // The expiration is set to the no-expiration value explicitly.
        r.setText(EntryField::ExpirationDate, DateText::NoExpiration);
        f.table.append(r);
        useStrongForm(f, StrongCrypto::cheapestParams());
        EXPECT_FALSE(SUB_ENCRYPT(f, true, Clock()));
        return path(QStringLiteral("Vault.TSP"));
    }
    // An empty array when the file cannot be opened, so a missing file equals only an empty
    // "before".
    QByteArray bytesOf(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The first entry whose title matches exactly, case included; with the two "Twin" entries only
    // the first is returned. An empty object when none matches, whose fields then read as empty
    // strings.
    static QJsonObject entry(const QJsonObject& doc, const QString& title)
    {
        for (const QJsonValue& e : doc[QStringLiteral("entries")].toArray())
            if (e.toObject()[QStringLiteral("Entry Title")].toString() == title)
                return e.toObject();
        return {};
    }
    // Titles in the order dump lists them, which is the file's order, not the sorted order ls
    // prints.
    static QStringList titles(const QJsonObject& doc)
    {
        QStringList list;
        for (const QJsonValue& e : doc[QStringLiteral("entries")].toArray())
            list << e.toObject()[QStringLiteral("Entry Title")].toString();
        return list;
    }
};

// The password as the program reads it from a pipe, one line; commands that ask for a second
// password or a source file's password get further lines appended.
const QByteArray kLine = kPassword.toUtf8() + '\n';

TEST_F(CliCommands, ReadingCommands)
{
    const QString open = path(QStringLiteral("Open.TSP"));
    const QString safe = path(QStringLiteral("Safe.TSP"));
    // One row per command case. The exit codes in this table: 0 success, 1 a bad command line or
    // argument, 2 missing input, file or desktop, 3 a wrong password, 4 no single matching entry.
    // "show: ambiguous exactly" names entry 5 because the Twins are the fourth and fifth entries
    // in table order.
    const struct
    {
        const char* name;
        QStringList args;
        QByteArray input;
        int exit;
        // With `whole` false an empty `out` checks nothing, since any output contains the empty
        // array; the generate cases rely on that, and their output is checked after the loop.
        QByteArray out;     // standard output holds this (the whole of it when `whole`)
        bool whole;
        // An empty `err` likewise checks nothing: QString::contains of an empty string is true.
        QString err;        // standard error holds this
        // Checked only when non-empty; it keeps the Bank password and its history out of show's
        // default output and the file password out of info's output.
        QByteArray notOut;  // and standard output never this
    } cases[] = {
        {"ls: the window's list order", {"ls", open}, {}, 0, "Bank\nMail\nMAIL\nTwin\nTwin\nZed\n", true, {}, {}},
        {"ls: encrypted", {"ls", safe}, kLine, 0, "Bank\nMail\nMAIL\nTwin\nTwin\nZed\n", true, {}, {}},
        {"ls: wrong password", {"ls", safe}, "correct horsE\n", 3, {}, true, "wrong password", {}},
        {"ls: no password", {"ls", safe}, {}, 2, {}, true, "no password", {}},
        {"ls: no such file", {"ls", path("None.TSP")}, {}, 2, {}, true, "None.TSP", {}},
        {"ls: two files", {"ls", open, safe}, {}, 1, {}, true, "usage", {}},
        {"show: no password or history", {"show", open, "Bank"}, {}, 0, "User Name: ann\n", false, {}, "s3cret"},
        {"show: notes keep their lines", {"show", open, "Bank"}, {}, 0,
         "Entry Notes: first line\nsecond, quoted \"line\"\n", false, {}, "old1"},
        {"show: without regard to case", {"show", open, "bank"}, {}, 0, "Entry Title: Bank\n", false, {}, {}},
        {"show: exact title first", {"show", safe, "MAIL"}, kLine, 0, "Entry Title: MAIL\n", false, {}, {}},
        {"show: ambiguous without case", {"show", open, "mail"}, {}, 4, {}, true, "matches 2 entries", {}},
        {"show: ambiguous exactly", {"show", open, "Twin"}, {}, 4, {}, true, "\"Twin\" (entry 5)", {}},
        {"show: not found", {"show", open, "Nope"}, {}, 4, {}, true, "no entry is titled \"Nope\"", {}},
        {"show: one of the same title", {"show", open, "Twin", "--entry", "5", "-a", "title"}, {}, 0, "Twin\n", true, {}, {}},
        {"show: a place of another title", {"show", open, "Twin", "--entry", "1"}, {}, 4, {}, true,
         "entry 1 is not titled \"Twin\"", {}},
        {"show: one field", {"show", open, "Bank", "-a", "password"}, {}, 0, "s3cret!\n", true, {}, {}},
        {"show: one field by its name", {"show", open, "Zed", "--field=General Information"}, {}, 0, "last\n", true, {}, {}},
        {"show: protected fields", {"show", open, "Bank", "--show-protected"}, {}, 0,
         "Password: s3cret!\nInternet URL", false, {}, {}},
        {"show: history with them", {"show", open, "Bank", "--show-protected"}, {}, 0, "Password History - 1: old1\n",
         false, {}, {}},
        {"show: unknown field", {"show", open, "Bank", "-a", "Colour"}, {}, 1, {}, true, "Colour", {}},
        {"show: missing title", {"show", open}, {}, 1, {}, true, "usage: tessarin-cli show FILE TITLE", {}},
        {"search: a field without regard to case", {"search", open, "ANN"}, {}, 0, "Bank\t(User Name)\n", true, {}, {}},
        {"search: several fields", {"search", open, "mail"}, {}, 0, "Mail\t(Entry Title, Password)\n", false, {}, {}},
        {"search: nothing found", {"search", safe, "zzz"}, kLine, 4, {}, true, {}, {}},
        {"search: blank text", {"search", open, "   "}, {}, 1, {}, true, "empty", {}},
        {"info: plain", {"info", open}, {}, 0, "Form: Classic, no password\nTotal Entries: 6\n", false, {}, {}},
        {"info: encrypted", {"info", safe}, kLine, 0, "Form: Classic (Triple DES)\n", false, {}, kPassword.toUtf8()},
        {"generate: numbers", {"generate", "--use", "numbers", "--length", "25"}, {}, 0, {}, false, {}, {}},
        {"generate: length below the least", {"generate", "--length", "3"}, {}, 1, {}, true, "--length takes 4 to 25", {}},
        {"generate: unknown kind", {"generate", "--use", "symbols"}, {}, 1, {}, true, "--use", {}},
        {"clip: no desktop", {"clip", open, "Bank"}, {}, 2, {}, true, "no desktop clipboard", {}},
        {"clip: bad timeout", {"clip", open, "Bank", "--timeout", "0"}, {}, 1, {}, true, "--timeout", {}},
        {"export: unknown format", {"export", open, path("x"), "--format", "xml"}, {}, 1, {}, true, "--format", {}},
        {"unknown command", {"frob", open}, {}, 1, {}, true, "unknown command", {}},
        {"unknown option", {"ls", open, "--colour"}, {}, 1, {}, true, "ls takes no option --colour", {}},
        {"help of a command", {"show", "--help"}, {}, 0, "usage: tessarin-cli show FILE TITLE", false, {}, {}},
        {"version", {"--version"}, {}, 0, "tessarin-cli ", false, {}, {}},
    };
    // Each case is a fresh process on the unchanged fixture files, since none of these commands
    // writes.
    for (const auto& c : cases) {
        const Result r = cli(c.args, c.input);
        EXPECT_EQ(r.exit, c.exit) << c.name << ": " << qPrintable(r.err);
        if (c.whole) {
            EXPECT_EQ(r.out, c.out) << c.name;
        } else {
            EXPECT_TRUE(r.out.contains(c.out)) << c.name << ": " << r.out.constData();
        }
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << qPrintable(r.err);
        if (!c.notOut.isEmpty()) {
            EXPECT_FALSE(r.out.contains(c.notOut)) << c.name;
        }
    }

    // The generator's options hold.
    const Result digits = cli({QStringLiteral("generate"), QStringLiteral("--use"), QStringLiteral("numbers"),
                               QStringLiteral("--length"), QStringLiteral("25"), QStringLiteral("--count"), QStringLiteral("3")});
    // Three passwords of 25 digits each; 25 is the top of the range the "--length takes 4 to 25"
    // case names.
    ASSERT_EQ(digits.exit, 0);
    // trimmed drops the final newline, so split yields exactly the three lines rather than a
    // trailing empty one.
    const QList<QByteArray> lines = digits.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray& line : lines) {
        EXPECT_EQ(line.size(), 25);
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << line.constData();
    }
}

// The --json form of each reading command, parsed rather than matched as text.
TEST_F(CliCommands, JsonEverywhere)
{
    const QString open = path(QStringLiteral("Open.TSP"));
    // A plain file needs no password line, so no input is given.
    const QJsonArray ls = QJsonDocument::fromJson(cli({QStringLiteral("ls"), open, QStringLiteral("--json")}).out).array();
    EXPECT_EQ(ls.size(), 6);
    EXPECT_EQ(ls.first().toString(), QStringLiteral("Bank"));

    const QJsonObject show =
        QJsonDocument::fromJson(cli({QStringLiteral("show"), open, QStringLiteral("Bank"), QStringLiteral("--json")}).out).object();
    EXPECT_EQ(show[QStringLiteral("User Name")].toString(), QStringLiteral("ann"));
    // As in the text form, protected fields stay out of show unless asked for.
    EXPECT_FALSE(show.contains(QStringLiteral("Password")));
    EXPECT_EQ(show.size(), 11);

    const QJsonArray found =
        QJsonDocument::fromJson(cli({QStringLiteral("search"), open, QStringLiteral("mail"), QStringLiteral("--json")}).out).array();
    // "mail" matches Mail (its title, and its password "mailpass") and MAIL (its title), so the
    // first result lists both field names in that order.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].toObject()[QStringLiteral("fields")].toArray(),
              (QJsonArray{QStringLiteral("Entry Title"), QStringLiteral("Password")}));

    const QJsonObject info = QJsonDocument::fromJson(cli({QStringLiteral("info"), open, QStringLiteral("--json")}).out).object();
    EXPECT_EQ(info[QStringLiteral("Entries")].toInt(), 6);
    EXPECT_EQ(info[QStringLiteral("Form")].toString(), QStringLiteral("Classic, no password"));
    // Checksum Matches must be true for the untouched fixture.
    EXPECT_TRUE(info[QStringLiteral("Checksum Matches")].toBool());
}

// add → show → edit → rm, each checked with dump, on both forms.
TEST_F(CliCommands, RoundTripKeepsTheWindowsRulesAndTheFilesForm)
{
    // Created and Modified dates of a new entry are expected to be today, written in the same
    // short form the program uses.
    const QString today = DateText::shortDate(QDate::currentDate());
    // The same add, show, edit, rm sequence on each file; each file starts from its fixture
    // content, so the final title list can be compared with the table.
    for (const bool encrypted : {false, true}) {
        const QString file = path(encrypted ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.TSP"));
        // The plain file is asked no file password, so standard input holds only the entry
        // passwords.
        const QByteArray pw = encrypted ? kLine : QByteArray();
        const QString form = encrypted ? QStringLiteral("encrypted") : QStringLiteral("plain");
        // Read before the add, so the save count can be checked to rise by exactly one.
        const QString saves = dump(file)[QStringLiteral("header")].toObject()[QStringLiteral("Save Count")].toString();

        Result r = cli({QStringLiteral("add"), file, QStringLiteral("Shop"), QStringLiteral("--username"), QStringLiteral("bob"),
                        QStringLiteral("--url"), QStringLiteral("shop.example"), QStringLiteral("--expires"),
                        QStringLiteral("2030-01-02"), QStringLiteral("--notes"), QStringLiteral("one\ntwo")},
                       pw + "entrypass1\n");
        ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String("stored as http://shop.example")));
        QJsonObject doc = dump(file);
        EXPECT_EQ(doc[QStringLiteral("form")].toString(), form);
        EXPECT_EQ(doc[QStringLiteral("header")].toObject()[QStringLiteral("Save Count")].toString(), QString::number(saves.toInt() + 1));
        QJsonObject shop = entry(doc, QStringLiteral("Shop"));
        EXPECT_EQ(shop[QStringLiteral("Password")].toString(), QStringLiteral("entrypass1"));
        EXPECT_EQ(shop[QStringLiteral("Created Date")].toString(), today);
        EXPECT_EQ(shop[QStringLiteral("Modified Date")].toString(), today);
        EXPECT_EQ(shop[QStringLiteral("Internet URL")].toString(), QStringLiteral("http://shop.example"));
        EXPECT_EQ(shop[QStringLiteral("Expiration Date")].toString(), DateText::shortDate(QDate(2030, 1, 2)));
        // A line break typed as "\n" is stored as CR LF, the form the fixture's notes use.
        EXPECT_EQ(shop[QStringLiteral("Entry Notes")].toString(), QStringLiteral("one\r\ntwo"));
        // add appends the new entry at the end of the file order.
        EXPECT_EQ(titles(doc).last(), QStringLiteral("Shop"));

        // The lowercase title finds "Shop" because show matches without regard to case when no
        // title matches exactly.
        r = cli({QStringLiteral("show"), file, QStringLiteral("shop"), QStringLiteral("-a"), QStringLiteral("User Name")}, pw);
        EXPECT_EQ(r.out, QByteArray("bob\n"));

        // A new title and password: the old password goes into the history,
        // Created stays.
        r = cli({QStringLiteral("edit"), file, QStringLiteral("Shop"), QStringLiteral("--title"), QStringLiteral("Shop2"),
                 QStringLiteral("--password"), QStringLiteral("--expires"), QStringLiteral("none")},
                pw + "entrypass2\n");
        ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
        doc = dump(file);
        shop = entry(doc, QStringLiteral("Shop2"));
        EXPECT_EQ(shop[QStringLiteral("Password")].toString(), QStringLiteral("entrypass2"));
        EXPECT_EQ(shop[QStringLiteral("Password History - 1")].toString(), QStringLiteral("entrypass1"));
        EXPECT_EQ(shop[QStringLiteral("User Name")].toString(), QStringLiteral("bob"));
        // "--expires none" is stored as "NONE".
        EXPECT_EQ(shop[QStringLiteral("Expiration Date")].toString(), QStringLiteral("NONE"));
        EXPECT_EQ(shop[QStringLiteral("Created Date")].toString(), today);

        // A generated password shifts the history again; fields not given stay.
        r = cli({QStringLiteral("edit"), file, QStringLiteral("Shop2"), QStringLiteral("--generate"), QStringLiteral("--length"),
                 QStringLiteral("20")},
                pw);
        ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
        shop = entry(dump(file), QStringLiteral("Shop2"));
        // No password line is given, since --generate makes one; --length 20 sets its size.
        EXPECT_EQ(shop[QStringLiteral("Password")].toString().size(), 20);
        EXPECT_EQ(shop[QStringLiteral("Password History - 1")].toString(), QStringLiteral("entrypass2"));
        // A second new password shifts the history by one: entrypass2 becomes entry 1 and
        // entrypass1 moves to entry 2.
        EXPECT_EQ(shop[QStringLiteral("Password History - 2")].toString(), QStringLiteral("entrypass1"));
        EXPECT_EQ(shop[QStringLiteral("Entry Notes")].toString(), QStringLiteral("one\r\ntwo"));

        r = cli({QStringLiteral("rm"), file, QStringLiteral("Shop2")}, pw);
        ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
        doc = dump(file);
        // After rm the six fixture entries are back in table order, the file's form is unchanged
        // and the file is owner-only.
        EXPECT_EQ(titles(doc), (QStringList{"Mail", "Bank", "MAIL", "Twin", "Twin", "Zed"}));
        EXPECT_EQ(doc[QStringLiteral("form")].toString(), form);
        EXPECT_EQ(modeOf(file), 0600);
    }
}

// Every case must leave Open.TSP byte for byte as it was before the loop.
TEST_F(CliCommands, WritesThatBreakARuleChangeNothing)
{
    const QString open = path(QStringLiteral("Open.TSP"));
    QFile f(open);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // No `out` here: these cases check only the exit code, the error text and the file's bytes.
    const struct
    {
        const char* name;
        QStringList args;
        QByteArray input;
        int exit;
        QString err;
    } cases[] = {
        {"add: a title there already", {"add", open, "Bank", "--generate"}, {}, 4, "--allow-duplicate"},
        {"add: blank title", {"add", open, "  ", "--generate"}, {}, 1, "title"},
        {"add: value too long", {"add", open, "New", "--username", QString(129, QLatin1Char('u')), "--generate"}, {}, 1,
         "longer than the 128"},
        {"add: not storable", {"add", open, "New", "--email", QStringLiteral("\u65e5"), "--generate"}, {}, 1, "cannot be stored"},
        {"add: no date", {"add", open, "New", "--expires", "soon", "--generate"}, {}, 1, "no date"},
        {"add: no password answer", {"add", open, "New"}, {}, 2, "no password"},
        {"add: kept field in --from", {"add", open, "New", "--generate", "--from", path("dates.json")}, {}, 1, "kept by the program"},
        {"edit: ambiguous", {"edit", open, "Twin", "--username", "x"}, {}, 4, "matches 2 entries"},
        {"edit: not found", {"edit", open, "Nope", "--username", "x"}, {}, 4, "no entry"},
        {"edit: blank title", {"edit", open, "Zed", "--title", " "}, {}, 1, "title"},
        {"rm: not found", {"rm", open, "Nope"}, {}, 4, "no entry"},
        {"passwd: too short", {"passwd", open}, "short\n", 1, "at least 8"},
        {"import: no such source", {"import", open, path("None.TSP")}, {}, 2, "None.TSP"},
    };
    // Written before the loop so that "kept field in --from" finds the file; its Created Date is a
    // field the program sets itself and refuses from --from.
    write(QStringLiteral("dates.json"), R"({"Created Date":"1/1/2020"})");
    for (const auto& c : cases) {
        const Result r = cli(c.args, c.input);
        EXPECT_EQ(r.exit, c.exit) << c.name << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << qPrintable(r.err);
        // The file is reopened for each case so its current bytes on disk are compared, not bytes
        // read earlier.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.name;
        f.close();
    }

    // The only entry of a file stays.
    write(QStringLiteral("one.json"), R"({"entries":[{"Entry Title":"Only"}]})");
    // A one-entry file, to check that rm refuses to remove the only entry (exit 1).
    ASSERT_EQ(cli({QStringLiteral("create"), path(QStringLiteral("One.TSP")), QStringLiteral("--from"), path(QStringLiteral("one.json")),
                   QStringLiteral("--no-password")})
                  .exit,
              0);
    const Result only = cli({QStringLiteral("rm"), path(QStringLiteral("One.TSP")), QStringLiteral("Only")});
    EXPECT_EQ(only.exit, 1);
    EXPECT_TRUE(only.err.contains(QLatin1String("only entry")));

    // --allow-duplicate adds a second "Bank".
    const Result twice = cli({QStringLiteral("add"), open, QStringLiteral("Bank"), QStringLiteral("--generate"), QStringLiteral("--allow-duplicate")});
    // Runs after the loop because it does change Open.TSP: with --allow-duplicate, the add refused
    // at exit 4 above succeeds.
    EXPECT_EQ(twice.exit, 0) << qPrintable(twice.err);
    EXPECT_EQ(titles(dump(open)).count(QStringLiteral("Bank")), 2);
}

TEST_F(CliCommands, ImportPrintsWhatItAddedReplacedAndKept)
{
    // Dates for the source entries: Bank is newer than the fixture's 2025 date and Zed older, so
    // import replaces Bank, keeps the file's own Zed and adds New.
    const QString later = DateText::shortDate(QDate(2026, 1, 1));
    const QString earlier = DateText::shortDate(QDate(2020, 1, 1));
    write(QStringLiteral("other.json"), QStringLiteral(R"({"entries":[
        {"Entry Title":"Bank","Password":"newer","Modified Date":"%1"},
        {"Entry Title":"Zed","Password":"older","Modified Date":"%2"},
        {"Entry Title":"New","Password":"added","Modified Date":"%2"}]})")
                                            .arg(later, earlier)
                                            .toUtf8());
    const QString other = path(QStringLiteral("Other.TSP"));
    // The source file has its own password, given on the line after the target file's password.
    ASSERT_EQ(cli({QStringLiteral("create"), other, QStringLiteral("--from"), path(QStringLiteral("other.json"))}, "other password\n").exit, 0);

    // Cases run in order against the same files: the second import into Safe.TSP then finds every
    // source entry already present with the same date and keeps all three.
    const struct
    {
        const char* name;
        QString file;
        QByteArray input;
        QStringList more;
        int exit;
        QByteArray out;
    } cases[] = {
        {"wrong password of the source", path(QStringLiteral("Safe.TSP")), kLine + "other passworD\n", {}, 3, {}},
        {"into the encrypted file", path(QStringLiteral("Safe.TSP")), kLine + "other password\n", {}, 0,
         "Added: 1, replaced: 1, kept: 1.\n"},
        {"again: nothing new", path(QStringLiteral("Safe.TSP")), kLine + "other password\n", {}, 0,
         "Added: 0, replaced: 0, kept: 3.\n"},
        {"as JSON", path(QStringLiteral("Open.TSP")), "other password\n", {QStringLiteral("--json")}, 0,
         "\"added\": 1"},
    };
    for (const auto& c : cases) {
        const Result r = cli(QStringList{QStringLiteral("import"), c.file, other} + c.more, c.input);
        EXPECT_EQ(r.exit, c.exit) << c.name << ": " << qPrintable(r.err);
        // An empty `out` means standard output must be empty, as after the wrong password.
        EXPECT_TRUE(c.out.isEmpty() ? r.out.isEmpty() : r.out.contains(c.out)) << c.name << ": " << r.out.constData();
    }
    // Bank's password came from the newer source entry, Zed keeps its fixture field, New was
    // added, and the file is still encrypted.
    const QJsonObject doc = dump(path(QStringLiteral("Safe.TSP")));
    EXPECT_EQ(doc[QStringLiteral("form")].toString(), QStringLiteral("encrypted"));
    EXPECT_EQ(entry(doc, QStringLiteral("Bank"))[QStringLiteral("Password")].toString(), QStringLiteral("newer"));
    EXPECT_EQ(entry(doc, QStringLiteral("Zed"))[QStringLiteral("General Information")].toString(), QStringLiteral("last"));
    EXPECT_EQ(entry(doc, QStringLiteral("New"))[QStringLiteral("Password")].toString(), QStringLiteral("added"));
}

// passwd reads the current password and then the new one; afterwards the old password fails with
// exit 3.
TEST_F(CliCommands, PasswdChangesOrRemovesTheFilePasswordAndTheForm)
{
    const QString safe = path(QStringLiteral("Safe.TSP"));
    Result r = cli({QStringLiteral("passwd"), safe}, kLine + "another one 2\n");
    ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
    EXPECT_EQ(cli({QStringLiteral("ls"), safe}, kLine).exit, 3);
    EXPECT_EQ(dump(safe, QStringLiteral("another one 2"))[QStringLiteral("form")].toString(), QStringLiteral("encrypted"));

    // Letters only: kept, with the window's advice as a note.
    r = cli({QStringLiteral("passwd"), safe}, "another one 2\nlettersonly\n");
    // A letters-only password is accepted, with a note on standard error.
    ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("no numbers")));

    // --remove reads only the current password; dump then gets an empty password line.
    r = cli({QStringLiteral("passwd"), safe, QStringLiteral("--remove")}, "lettersonly\n");
    ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
    EXPECT_EQ(dump(safe, QString())[QStringLiteral("form")].toString(), QStringLiteral("plain"));

    // A plain file gets one and is enciphered from then on.
    const QString open = path(QStringLiteral("Open.TSP"));
    // A plain file has no current password to read, so the single line is the new password.
    ASSERT_EQ(cli({QStringLiteral("passwd"), open}, "brand new 9\n").exit, 0);
    EXPECT_EQ(dump(open, QStringLiteral("brand new 9"))[QStringLiteral("form")].toString(), QStringLiteral("encrypted"));
}

// out.csv starts as a symbolic link to elsewhere.txt; the export must replace the link with a real
// owner-only file and leave the target's content alone.
TEST_F(CliCommands, ExportWritesEachFormatOwnerOnlyAndReplacesALink)
{
    const QString safe = path(QStringLiteral("Safe.TSP"));
    const QString elsewhere = write(QStringLiteral("elsewhere.txt"), "keep");
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral("out.csv"))));
    for (const char* format : {"json", "csv", "db"}) {
        const QString out = path(QStringLiteral("out.") + QLatin1String(format));
        const Result r = cli({QStringLiteral("export"), safe, out, QStringLiteral("--format"), QLatin1String(format)}, kLine);
        ASSERT_EQ(r.exit, 0) << format << ": " << qPrintable(r.err);
        const QFileInfo info(out);
        // The QFileInfo is made after the export, so it reports whatever now stands at the path.
        EXPECT_FALSE(info.isSymLink()) << format;
        EXPECT_EQ(modeOf(out), 0600) << format;
    }
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep")) << "never written through the link";

    QFile json(path(QStringLiteral("out.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(titles(doc).size(), 6);
    EXPECT_EQ(entry(doc, QStringLiteral("Bank"))[QStringLiteral("Password")].toString(), QStringLiteral("s3cret!"));

    QFile csv(path(QStringLiteral("out.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Entry Title,General Information,User Name,Password,")) << text.left(80).constData();
    EXPECT_TRUE(text.contains(",\"first line\r\nsecond, quoted \"\"line\"\"\",")) << "quoted as CSV";
    // Expected 8: the header line, six rows and the CR LF kept inside Bank's quoted notes, so
    // every row ends in CR LF.
    EXPECT_EQ(text.count("\r\n"), 1 + 6 + 1); // header, rows, and the break inside the notes

    // The database is keyed with the file's password: no plain SQLite head.
    QFile db(path(QStringLiteral("out.db")));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    // Compared with the 16-byte header of a plain SQLite database, the explicit length keeping its
    // final NUL.
    EXPECT_NE(db.read(16), QByteArray("SQLite format 3\0", 16));

    // Exporting onto the source file itself is refused with exit 1.
    EXPECT_EQ(cli({QStringLiteral("export"), safe, safe, QStringLiteral("--format"), QStringLiteral("json")}, kLine).exit, 1)
        << "never over the file itself";
}

// The offscreen platform gives the child a clipboard; a one-second timeout keeps the run short.
TEST_F(CliCommands, ClipUsesTheDesktopClipboardForTheTimeout)
{
    const Result r = cli({QStringLiteral("clip"), path(QStringLiteral("Open.TSP")), QStringLiteral("Bank"), QStringLiteral("--timeout"),
                          QStringLiteral("1")},
                         {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    EXPECT_EQ(r.exit, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("Password copied"))) << qPrintable(r.err);
    // The password goes to the clipboard only, never to standard output.
    EXPECT_TRUE(r.out.isEmpty());

    const Result empty = cli({QStringLiteral("clip"), path(QStringLiteral("Open.TSP")), QStringLiteral("Twin"), QStringLiteral("url")},
                             {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    // Two Twins make the title ambiguous, so the command exits 4.
    EXPECT_EQ(empty.exit, 4) << "ambiguous";
}

// A file in the strong form is read with its password and stays strong
// through every write.
TEST_F(CliCommands, TheStrongFormIsReadAndKept)
{
    // The strong file opens with kPassword and not with a password one letter off; add and passwd
    // both keep it strong.
    const QString vault = strongVault();

    EXPECT_EQ(cli({QStringLiteral("ls"), vault}, "correct horsE\n").exit, 3);
    const Result shown = cli({QStringLiteral("show"), vault, QStringLiteral("Bank"), QStringLiteral("-a"), QStringLiteral("password")}, kLine);
    EXPECT_EQ(shown.exit, 0) << qPrintable(shown.err);
    EXPECT_EQ(shown.out, QByteArray("s3cret!\n"));

    Result r2 = cli({QStringLiteral("add"), vault, QStringLiteral("Shop"), QStringLiteral("--generate")}, kLine);
    ASSERT_EQ(r2.exit, 0) << qPrintable(r2.err);
    EXPECT_EQ(dump(vault)[QStringLiteral("form")].toString(), QStringLiteral("strong"));
    r2 = cli({QStringLiteral("passwd"), vault}, kLine + "a new one 42\n");
    ASSERT_EQ(r2.exit, 0) << qPrintable(r2.err);
    const QJsonObject doc = dump(vault, QStringLiteral("a new one 42"));
    EXPECT_EQ(doc[QStringLiteral("form")].toString(), QStringLiteral("strong"));
    // The added entry follows Bank in file order.
    EXPECT_EQ(titles(doc), (QStringList{QStringLiteral("Bank"), QStringLiteral("Shop")}));
}

// passwd --form: the window's rules for the strong box, going back to the
// classic form only with a yes (none comes from standard input but --yes).
TEST_F(CliCommands, PasswdSwitchesTheFormByTheWindowsRules)
{
    // Each case copies its source to case.TSP, so a case that writes does not change what the next
    // case starts from.
    const QString vault = strongVault();
    const QString safe = path(QStringLiteral("Safe.TSP"));
    const QByteArray newLine = "a new one 42\n";
    const struct
    {
        const char* name;
        QString file;
        QStringList options;
        int exit;
        QString err;
        // Used only when the case succeeds; failing cases instead must leave the copy's bytes
        // unchanged.
        QString form; // dump's form afterwards, with the password that holds then
    } cases[] = {
        {"strong to classic without --yes", vault, {"--form", "classic"}, 1, "give --yes", "strong"},
        {"strong to classic with --yes", vault, {"--form", "classic", "--yes"}, 0, "Classic (Triple DES)", "encrypted"},
        {"classic stays classic", safe, {"--form", "classic"}, 0, {}, "encrypted"},
        {"unknown form", safe, {"--form", "des"}, 1, "--form takes strong or classic", {}},
        {"no form without a password", safe, {"--form", "classic", "--remove"}, 1, "takes no --form", {}},
    };
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("case.TSP"));
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(c.file, file));
        const QByteArray before = bytesOf(file);
        // --password-stdin makes passwd read both passwords from the pipe: the current one, then
        // the new one.
        const Result r = cli(QStringList{QStringLiteral("passwd"), file, QStringLiteral("--password-stdin")} + c.options,
                             kLine + newLine);
        EXPECT_EQ(r.exit, c.exit) << c.name << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.err)) << c.name << ": " << qPrintable(r.err);
        if (c.exit != 0) {
            EXPECT_EQ(bytesOf(file), before) << c.name << ": nothing written";
        } else {
            EXPECT_EQ(dump(file, QString::fromUtf8(newLine.trimmed()))[QStringLiteral("form")].toString(), c.form) << c.name;
        }
    }
}

// classic → strong → classic: every entry and the header but the save
// count and date come back as they were.
TEST_F(CliCommands, PasswdRoundTripThroughTheStrongForm)
{
    // Goes to strong with a new password, then back to classic with the original, so dump's
    // default password works on the result.
    const QString safe = path(QStringLiteral("Safe.TSP"));
    const QJsonObject before = dump(safe);
    Result r = cli({QStringLiteral("passwd"), safe, QStringLiteral("--form"), QStringLiteral("strong"),
                    QStringLiteral("--password-stdin")},
                   kLine + "a new one 42\n");
    ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("opens only in this version of Tessarin and later"))) << qPrintable(r.err);
    // The strong form starts with these 15 bytes.
    EXPECT_EQ(bytesOf(safe).left(15), QByteArray("Tessarin Strong"));
    const QJsonObject strong = dump(safe, QStringLiteral("a new one 42"));
    EXPECT_EQ(strong[QStringLiteral("form")].toString(), QStringLiteral("strong"));
    EXPECT_EQ(strong[QStringLiteral("entries")], before[QStringLiteral("entries")]);

    r = cli({QStringLiteral("passwd"), safe, QStringLiteral("--form"), QStringLiteral("classic"), QStringLiteral("--yes"),
             QStringLiteral("--password-stdin")},
            "a new one 42\n" + kLine);
    ASSERT_EQ(r.exit, 0) << qPrintable(r.err);
    const QJsonObject after = dump(safe);
    EXPECT_EQ(after[QStringLiteral("form")].toString(), QStringLiteral("encrypted"));
    EXPECT_EQ(after[QStringLiteral("entries")], before[QStringLiteral("entries")]);
    EXPECT_EQ(after[QStringLiteral("checksum")], before[QStringLiteral("checksum")]);
    QJsonObject header = after[QStringLiteral("header")].toObject();
    QJsonObject expected = before[QStringLiteral("header")].toObject();
    // Only these two header fields may differ after two saves; they are removed from both objects
    // so the remaining fields must match exactly.
    for (const char* changes : {"Save Count", "Modification Date"}) {
        header.remove(QLatin1String(changes));
        expected.remove(QLatin1String(changes));
    }
    EXPECT_EQ(header, expected);
}

// info names the strong form with its cost, in plain text and in JSON.
TEST_F(CliCommands, InfoNamesTheStrongFormAndItsCost)
{
    const QString vault = strongVault();
    const Result text = cli({QStringLiteral("info"), vault}, kLine);
    ASSERT_EQ(text.exit, 0) << qPrintable(text.err);
    EXPECT_TRUE(text.out.contains("Form: Strong: Argon2id (")) << text.out.constData();

    const QJsonObject json = QJsonDocument::fromJson(cli({QStringLiteral("info"), vault, QStringLiteral("--json")}, kLine).out).object();
    EXPECT_TRUE(json[QStringLiteral("Form")].toString().startsWith(QLatin1String("Strong: Argon2id (")));
    const QJsonObject cost = json[QStringLiteral("Argon2id")].toObject();
    const StrongCrypto::Argon2Params cheapest = StrongCrypto::cheapestParams();
    // The reported cost must equal the cheapest parameters that strongVault saved the file with.
    EXPECT_EQ(cost[QStringLiteral("Memory KiB")].toInteger(), qint64(cheapest.memoryKiB));
    EXPECT_EQ(cost[QStringLiteral("Iterations")].toInteger(), qint64(cheapest.iterations));
    EXPECT_EQ(cost[QStringLiteral("Lanes")].toInteger(), qint64(cheapest.lanes));

    const QJsonObject classic =
        QJsonDocument::fromJson(cli({QStringLiteral("info"), path(QStringLiteral("Safe.TSP")), QStringLiteral("--json")}, kLine).out)
            .object();
    EXPECT_EQ(classic[QStringLiteral("Form")].toString(), QStringLiteral("Classic (Triple DES)"));
    // A classic file reports no Argon2id cost at all.
    EXPECT_FALSE(classic.contains(QStringLiteral("Argon2id")));
}

// In the program itself: what happens between reading and saving.
struct InProcess
{
    // Passwords handed out front first, one per request.
    QStringList passwords;
    QByteArray out;
    QStringList err;
    // Runs before each password is handed out, so a test can change the file between the program
    // reading it and saving it.
    std::function<void()> whenAsked; // runs when a password is asked for
    Cli::Io io;

    // The callbacks capture `this`, so an InProcess must stay where it was built while its `io` is
    // in use; a copy's callbacks would still fill the original.
    explicit InProcess(const QString& programDir)
    {
        io.programDir = programDir;
        // Returns false once the queue is empty, so the program sees no password; the prompt text
        // and the flag are ignored.
        io.readPassword = [this](QString& p, const QString&, bool) {
            if (whenAsked)
                whenAsked();
            if (passwords.isEmpty())
                return false;
            p = passwords.takeFirst();
            return true;
        };
        io.out = [this](const QByteArray& b) { out += b; };
        // Each error line is kept separately; the tests join them with "\n" before searching.
        io.err = [this](const QString& l) { err << l; };
    }
};

TEST_F(CliCommands, AWriteNeverOverwritesAChangeMadeMeanwhileAndNotesARunningTessarin)
{
    // copy.TSP becomes Safe.TSP with one more entry, and its bytes are kept as what the other
    // program saved.
    const QString safe = path(QStringLiteral("Safe.TSP"));
    const QString copy = path(QStringLiteral("copy.TSP"));
    ASSERT_TRUE(QFile::copy(safe, copy));
    ASSERT_EQ(cli({QStringLiteral("add"), copy, QStringLiteral("Other"), QStringLiteral("--generate")}, kLine).exit, 0);
    QFile changed(copy);
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    const QByteArray otherProgram = changed.readAll();

    // Another program saves the file while the password is typed.
    InProcess run(data.path());
    run.passwords << kPassword;
    run.whenAsked = [&] {
        QFile::remove(safe);
        QFile::copy(copy, safe);
    };
    // The rm must fail and leave Safe.TSP holding exactly the other program's bytes.
    EXPECT_EQ(Cli::run({QStringLiteral("rm"), safe, QStringLiteral("Zed")}, run.io), Cli::Failure);
    EXPECT_TRUE(run.err.join(QLatin1Char('\n')).contains(QLatin1String("changed by another program"))) << qPrintable(run.err.join('\n'));
    QFile now(safe);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), otherProgram);

    // A running Tessarin holds the lock: the write is saved and noted.
    QDir(data.path()).mkpath(QStringLiteral("Tessarin"));
    QLockFile lock(data.path() + QStringLiteral("/Tessarin/tessarin.lock"));
    // tryLock(0) takes the lock at once or fails; the second run's programDir points at this
    // folder.
    ASSERT_TRUE(lock.tryLock(0));
    InProcess second(data.path() + QStringLiteral("/Tessarin"));
    second.passwords << kPassword;
    // With the lock held the write still goes through: Zed is gone and standard error says
    // Tessarin is running.
    EXPECT_EQ(Cli::run({QStringLiteral("rm"), safe, QStringLiteral("Zed")}, second.io), Cli::Success)
        << qPrintable(second.err.join('\n'));
    EXPECT_TRUE(second.err.join(QLatin1Char('\n')).contains(QLatin1String("Tessarin is running")));
    EXPECT_FALSE(titles(dump(safe)).contains(QStringLiteral("Zed")));
}

// On a terminal the person is asked, No unless they answer yes.
TEST_F(CliCommands, PasswdAsksThePersonAtTheTerminalBeforeGoingBackToClassic)
{
    // A fresh strong file for each answer, so the write after "yes" cannot affect the "no" case.
    for (const bool yes : {false, true}) {
        const QString vault = strongVault();
        const QByteArray before = bytesOf(vault);
        InProcess run(data.path());
        run.passwords << kPassword << QStringLiteral("a new one 42");
        QString asked;
        run.io.confirm = [&](const QString& question) {
            asked = question;
            return yes;
        };
        const int exit = Cli::run({QStringLiteral("passwd"), vault, QStringLiteral("--form"), QStringLiteral("classic")}, run.io);
        EXPECT_EQ(asked, QStringLiteral("Save this file in the classic form?"));
        // Answering no ends with the usage exit code and leaves the file byte for byte as before.
        EXPECT_EQ(exit, yes ? Cli::Success : Cli::Usage) << qPrintable(run.err.join('\n'));
        if (yes) {
            EXPECT_EQ(dump(vault, QStringLiteral("a new one 42"))[QStringLiteral("form")].toString(), QStringLiteral("encrypted"));
        } else {
            EXPECT_EQ(bytesOf(vault), before);
        }
    }
}

TEST_F(CliCommands, ControlCharactersInAFileAreEscapedOnATerminalOnly)
{
    write(QStringLiteral("odd.json"), R"({"entries":[{"Entry Title":"Odd","User Name":"a\u001b[2Jb"}]})");
    ASSERT_EQ(cli({QStringLiteral("create"), path(QStringLiteral("Odd.TSP")), QStringLiteral("--from"), path(QStringLiteral("odd.json")),
                   QStringLiteral("--no-password")})
                  .exit,
              0);
    for (const bool terminal : {false, true}) {
        InProcess run(data.path());
        // The same show command runs once as if writing to a pipe and once to a terminal.
        run.io.outIsTerminal = terminal;
        ASSERT_EQ(Cli::run({QStringLiteral("show"), path(QStringLiteral("Odd.TSP")), QStringLiteral("Odd"), QStringLiteral("-a"),
                            QStringLiteral("username")},
                           run.io),
                  Cli::Success);
        // To a pipe the bytes pass through unchanged; on a terminal the control character is
        // written as the text \x1b.
        EXPECT_EQ(run.out, terminal ? QByteArray("a\\x1b[2Jb\n") : QByteArray("a\x1b[2Jb\n")) << terminal;
    }
}

} // namespace
