/*
 * Tests the command-line front end by calling Cli::run with a Session, which answers password
 * prompts from a queue and records stdout bytes and stderr lines instead of using a real console.
 * Most tests write a JSON description into the scratch folder and run create. They then run dump
 * and parse its JSON output to check header fields, entries and the checksum verdict. Cases that
 * could block on a pipe or read a device forever run through inChild, so a hang is reported as -1
 * instead of stalling the suite. CliTerminal forks the built program on a pseudo-terminal to check
 * echo, Ctrl-C and the interactive question of passwd.
 */
#include "app/CliCommands.h"

#include "crypto/StrongCrypto.h"
#include "store/Clock.h"
#include "store/InfoFile.h"

#include "ChildProcess.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Each Session answers prompts from its own queue and keeps its own output, so tests make a fresh
// one per run and nothing leaks between runs.
struct Session {
    QStringList passwords; // answers, in order
    // Bytes from every out call are appended, so a dump's whole output can be parsed as one JSON
    // document.
    QByteArray out;
    // One element per error line, which lets tests demand exactly one message per failure.
    QStringList err;
    Cli::Io io;

    // The callbacks capture this, so a Session must stay where it was built: a copy's io would
    // still write into the original object.
    Session()
    {
        // The prompt text and flag are ignored; an empty queue returns false, which the "no
        // password given" case expects to end in Cli::Failure.
        io.readPassword = [this](QString& p, const QString&, bool) {
            if (passwords.isEmpty())
                return false;
            // takeFirst consumes answers front to back, one per prompt.
            p = passwords.takeFirst();
            return true;
        };
        io.out = [this](const QByteArray& b) { out += b; };
        io.err = [this](const QString& l) { err << l; };
    }
    int run(const QStringList& args) { return Cli::run(args, io); }
};

// ScratchFolder supplies dir, path() and write(); every file below is named inside dir.
class CliTest : public ::testing::Test, protected ScratchFolder
{
protected:
    // Sorted names of plain files only; comparing this before and after a failed run shows that no
    // file, not even a partial one, was left behind.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

// One full entry and one with only a title, so dump has to fill every missing field of the second
// with its default.
const QByteArray kDesc =
    R"({"entries":[{"Entry Title":"Bank","User Name":"ann","Password":"s3cret!"},{"Entry Title":"Mail"}]})";

TEST_F(CliTest, CreateThenDumpBothForms)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    for (bool withPassword : {true, false}) {
        // The lowercase extension on the second pass checks that create accepts it.
        const QString file = path(withPassword ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.tsp"));
        Session create;
        create.passwords << QStringLiteral("correct horse");
        QStringList args{QStringLiteral("create"), file, QStringLiteral("--from"), desc};
        if (!withPassword)
            args << QStringLiteral("--no-password");
        // On failure the collected error lines are printed to explain why.
        ASSERT_EQ(create.run(args), Cli::Success) << qPrintable(create.err.join(QLatin1Char('\n')));

        // Always written under the title with ".TSP".
        const QString written = path(withPassword ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.TSP"));
        Session dump;
        dump.passwords << QStringLiteral("correct horse");
        ASSERT_EQ(dump.run({QStringLiteral("dump"), written}), Cli::Success);
        const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
        EXPECT_EQ(doc[QStringLiteral("form")].toString(), withPassword ? "encrypted" : "plain");
        const QJsonObject header = doc[QStringLiteral("header")].toObject();
        // A freshly created file already reports a Save Count of 2.
        EXPECT_EQ(header[QStringLiteral("Save Count")].toString(), QStringLiteral("2"));
        EXPECT_EQ(header[QStringLiteral("File Title")].toString(), withPassword ? "Safe" : "Open");
        // The directory is stored with a trailing slash.
        EXPECT_EQ(header[QStringLiteral("File Directory")].toString(), dir.path() + QLatin1Char('/'));
        // The password must appear neither as a header field nor anywhere in the raw output.
        EXPECT_FALSE(header.contains(QStringLiteral("File Password")));
        EXPECT_FALSE(dump.out.contains("correct horse"));
        EXPECT_TRUE(doc[QStringLiteral("checksum")].toObject()[QStringLiteral("match")].toBool());
        const QJsonArray entries = doc[QStringLiteral("entries")].toArray();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].toObject()[QStringLiteral("Password")].toString(), QStringLiteral("s3cret!"));
        // The title-only entry comes back with the default expiration NONE and all 17 fields
        // present.
        EXPECT_EQ(entries[1].toObject()[QStringLiteral("Expiration Date")].toString(), QStringLiteral("NONE"));
        EXPECT_EQ(entries[1].toObject().size(), 17);
    }
}

// Each wrong answer (one letter's case off, too short, or empty) must give Cli::WrongPassword and
// no output at all, so nothing partly deciphered is shown.
TEST_F(CliTest, WrongPasswordDeciphersNothing)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    Session create;
    create.passwords << QStringLiteral("correct horse");
    ASSERT_EQ(create.run({QStringLiteral("create"), path(QStringLiteral("A.TSP")), QStringLiteral("--from"), desc}), 0);
    for (const char* wrong : {"correct horsE", "short", ""}) {
        Session dump;
        dump.passwords << QLatin1String(wrong);
        EXPECT_EQ(dump.run({QStringLiteral("dump"), path(QStringLiteral("A.TSP"))}), Cli::WrongPassword) << wrong;
        EXPECT_TRUE(dump.out.isEmpty());
    }
}

TEST_F(CliTest, BadInputFailsCleanlyAndWritesNothing)
{
    // Taken.TSP exists only to collide with create; Tiny.TSP, at 20 bytes, is too short for dump
    // to find a file head.
    write(QStringLiteral("Taken.TSP"), QByteArray(5232, ' '));
    write(QStringLiteral("Tiny.TSP"), QByteArray(20, 'x'));
    struct Case {
        const char* name;
        QByteArray desc;
        QString file;
        QString password;
        int exit;
    } cases[] = {
        {"malformed json", "{\"entries\": [", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"no entries array", "{}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"zero entries", "{\"entries\": []}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"unknown field", "{\"entries\": [{\"Entry Title\":\"a\",\"Colour\":\"x\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"number value", "{\"entries\": [{\"Entry Title\":5}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"no title", "{\"entries\": [{\"User Name\":\"x\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"not storable", "{\"entries\": [{\"Entry Title\":\"\u65e5\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"wrong extension", kDesc, QStringLiteral("N.txt"), QStringLiteral("correct horse"), Cli::Usage},
        {"already exists", kDesc, QStringLiteral("Taken.TSP"), QStringLiteral("correct horse"), Cli::Failure},
        {"short password", kDesc, QStringLiteral("N.TSP"), QStringLiteral("1234567"), Cli::Usage},
        {"no password given", kDesc, QStringLiteral("N.TSP"), QString(), Cli::Failure},
    };
    // desc.json is rewritten before the list is taken, so the comparison only sees files that
    // create itself might add.
    for (const Case& c : cases) {
        const QString desc = write(QStringLiteral("desc.json"), c.desc);
        const QStringList before = files();
        Session s;
        // A null QString means no answer is queued at all; an empty string would still be queued
        // and offered.
        if (!c.password.isNull())
            s.passwords << c.password;
        EXPECT_EQ(s.run({QStringLiteral("create"), path(c.file), QStringLiteral("--from"), desc}), c.exit) << c.name;
        // Whatever the cause, each failure must produce exactly one error line.
        EXPECT_EQ(s.err.size(), 1) << c.name;
        EXPECT_EQ(files(), before) << c.name;
    }

    // Values longer than their fields are cut, not refused.
    const QString desc = write(QStringLiteral("desc.json"),
                               "{\"entries\":[{\"Entry Title\":\"" + QByteArray(200, 'T') + "\"}]}");
    // --no-password keeps this check free of prompts.
    Session ok;
    ASSERT_EQ(ok.run({QStringLiteral("create"), path(QStringLiteral("Long.TSP")), QStringLiteral("--from"), desc,
                      QStringLiteral("--no-password")}),
              Cli::Success);
    Session dump;
    ASSERT_EQ(dump.run({QStringLiteral("dump"), path(QStringLiteral("Long.TSP"))}), Cli::Success);
    const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
    // The 200-character title is stored cut to 128 characters.
    EXPECT_EQ(doc[QStringLiteral("entries")].toArray()[0].toObject()[QStringLiteral("Entry Title")].toString(),
              QString(128, QLatin1Char('T')));

    struct DumpCase {
        const char* name;
        QStringList args;
        int exit;
    } dumps[] = {
        {"missing file", {QStringLiteral("dump"), path(QStringLiteral("None.TSP"))}, Cli::Failure},
        {"shorter than the head", {QStringLiteral("dump"), path(QStringLiteral("Tiny.TSP"))}, Cli::Failure},
        {"unknown command", {QStringLiteral("frob"), path(QStringLiteral("Tiny.TSP"))}, Cli::Usage},
        {"no file", {QStringLiteral("dump")}, Cli::Usage},
    };
    // These runs only need some error message; its wording is not checked.
    for (const DumpCase& d : dumps) {
        Session s;
        EXPECT_EQ(s.run(d.args), d.exit) << d.name;
        EXPECT_FALSE(s.err.isEmpty()) << d.name;
    }
}

// A FIFO with no writer blocks a plain open, and /dev/zero never ends, so each run happens in a
// child; dump must refuse both with "not a regular file" before reading.
TEST_F(CliTest, DumpRefusesWhatIsNotARegularFile)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("Pipe.TSP"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("Zero.TSP"))));
    for (const char* name : {"Pipe.TSP", "Zero.TSP"}) {
        const QString file = path(QLatin1String(name));
        const int code = inChild([&] {
            Session s;
            s.passwords << QStringLiteral("correct horse");
            const int exit = s.run({QStringLiteral("dump"), file});
            // 10 means wrong output: any stdout, not exactly one error line, or another message;
            // otherwise the child passes on the CLI's exit code.
            if (!s.out.isEmpty() || s.err.size() != 1 || !s.err.first().contains(QLatin1String("not a regular file")))
                return 10;
            return exit;
        });
        EXPECT_EQ(code, Cli::Failure) << name << " (-1: blocked or kept reading)";
    }
}

// `create` never writes through a link at its file, and reads its
// description only from a regular file of bounded size.
TEST_F(CliTest, CreateRefusesLinksAndEndlessDescriptions)
{
    // The link leads to a name that does not exist in a separate temporary folder, so writing
    // through it would create a file outside the scratch folder.
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("Elsewhere.TSP"));
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("Dangling.TSP"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("desc.fifo"))).constData(), 0600), 0);
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    // says is a fragment that the single error line must contain for the case to pass.
    struct Case {
        const char* name;
        QString file, from;
        const char* says;
    } cases[] = {
        {"a link that leads nowhere", path(QStringLiteral("Dangling.TSP")), desc, "already exists"},
        {"a description that never ends", path(QStringLiteral("New.TSP")), QStringLiteral("/dev/zero"),
         "not a regular file"},
        {"a description from a pipe", path(QStringLiteral("New.TSP")), path(QStringLiteral("desc.fifo")),
         "not a regular file"},
    };
    for (const Case& k : cases) {
        const int code = inChild([&] {
            Session s;
            const int exit = s.run({QStringLiteral("create"), k.file, QStringLiteral("--from"), k.from,
                                    QStringLiteral("--no-password")});
            if (s.err.size() != 1 || !s.err.first().contains(QLatin1String(k.says)))
                return 10;
            return exit;
        });
        EXPECT_EQ(code, Cli::Failure) << k.name << " (-1: blocked or kept reading; 10: another message)";
    }
    // Neither the link's target nor the new file may exist afterwards, whichever case ran.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("New.TSP"))));
}

// Whatever a file or a name holds, nothing on the error stream can steer
// the terminal.
TEST_F(CliTest, ControlCharactersNeverReachTheTerminal)
{
    // Escape, bell and the C1 character U+009B become \x escapes with two lowercase hex digits;
    // the printable text around them is kept.
    EXPECT_EQ(Cli::terminalText(QStringLiteral("a\x1b[2Jb\x07" "c\u009b" "d")).toStdString(), "a\\x1b[2Jb\\x07c\\x9bd");
    // Newline is left as it is so multi-line messages stay readable.
    EXPECT_EQ(Cli::terminalText(QStringLiteral("line one\nline two")), QStringLiteral("line one\nline two"));

    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    Session s;
    // The .txt extension makes create fail with Usage, and the error line quotes the file name
    // with its escape sequence.
    EXPECT_EQ(s.run({QStringLiteral("create"), path(QStringLiteral("N\x1b]0;owned\x07.txt")), QStringLiteral("--from"),
                     desc}),
              Cli::Usage);
    ASSERT_EQ(s.err.size(), 1);
    EXPECT_FALSE(s.err.first().contains(QChar(0x1b)));
    EXPECT_TRUE(s.err.first().contains(QLatin1String("\\x1b]0;owned\\x07")));
}

TEST_F(CliTest, CreatedFilesAreOwnerOnly)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    // Under umask 022 a normally created file would still be readable by group and others, so a
    // 0600 result shows that create sets the mode itself.
    const mode_t old = ::umask(022);
    for (bool withPassword : {true, false}) {
        const QString file = path(withPassword ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.TSP"));
        Session create;
        create.passwords << QStringLiteral("correct horse");
        QStringList args{QStringLiteral("create"), file, QStringLiteral("--from"), desc};
        if (!withPassword)
            args << QStringLiteral("--no-password");
        EXPECT_EQ(create.run(args), Cli::Success);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        // Only permission bits are compared; the file-type bits are masked off.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << withPassword;
    }
    ::umask(old);
}

// A damaged file is still dumped in full (scripts read the JSON) with exit 0,
// and one warning line on stderr says the checksum does not match.
TEST_F(CliTest, ChecksumMismatchDumpsWithOneWarning)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    Session create;
    ASSERT_EQ(create.run({QStringLiteral("create"), path(QStringLiteral("Open.TSP")), QStringLiteral("--from"), desc,
                          QStringLiteral("--no-password")}),
              Cli::Success);
    QFile f(path(QStringLiteral("Open.TSP")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first entry record starts right after the 2616-byte header record, so offset 2617 is the
    // second letter of its title.
    f.seek(2616 + 1);
    f.write("X"); // "Bank" becomes "BXnk"
    f.close();

    Session dump;
    // Still Success: a mismatch is reported, not treated as failure.
    EXPECT_EQ(dump.run({QStringLiteral("dump"), path(QStringLiteral("Open.TSP"))}), Cli::Success);
    const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(doc[QStringLiteral("entries")].toArray()[0].toObject()[QStringLiteral("Entry Title")].toString(),
              QStringLiteral("BXnk"));
    EXPECT_FALSE(doc[QStringLiteral("checksum")].toObject()[QStringLiteral("match")].toBool());
    ASSERT_EQ(dump.err.size(), 1);
    EXPECT_TRUE(dump.err.first().contains(QLatin1String("checksum does not match")));

    // Dumping the damaged file again still succeeds.
    Session clean;
    ASSERT_EQ(clean.run({QStringLiteral("dump"), path(QStringLiteral("Open.TSP"))}), Cli::Success);
    Session create2;
    ASSERT_EQ(create2.run({QStringLiteral("create"), path(QStringLiteral("Fine.TSP")), QStringLiteral("--from"), desc,
                           QStringLiteral("--no-password")}),
              Cli::Success);
    Session fine;
    ASSERT_EQ(fine.run({QStringLiteral("dump"), path(QStringLiteral("Fine.TSP"))}), Cli::Success);
    // The warning must come only from a real mismatch.
    EXPECT_TRUE(fine.err.isEmpty()) << "no warning when the checksum matches";
}

// The dump writes its JSON itself; it must be exactly what QJsonDocument
// writes for the same values, whatever bytes the fields hold (every one of
// the 256, quotes, backslashes and control characters included), for a file
// without entries, and for one large enough to be written on two threads.
TEST_F(CliTest, DumpIsExactlyTheIndentedJsonOfItsValues)
{
    // Bytes 1 through 255; the zero byte is left out.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EntryRecord r;
    // setRaw stores bytes as given; the checks below compare against r.text(), the record's own
    // decoding, so only the JSON writing is under test.
    r.setRaw(EntryField::EntryNotes, all + "\"\\\t\x7f");
    r.setRaw(EntryField::EntryTitle, " \x01 quoted \"title\" \\ ");
    r.setText(EntryField::UserName, QStringLiteral("\u00e9\u20ac"));
    // 0 is the file without entries, 1 and 2 are small, and 1500 copies is the large case.
    for (const int entries : {0, 1, 2, 1500}) {
        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Bytes"), QString(), false, Clock());
        for (int i = 0; i < entries; ++i)
            f.table.append(r);
        // SUB_ENCRYPT is expected to return false on success, as readHeadOfFile is further down.
        ASSERT_FALSE(SUB_ENCRYPT(f, false, Clock()));
        if (entries == 0) { // a header record alone
            QFile::resize(f.path, 2616);
        }
        Session dump;
        ASSERT_EQ(dump.run({QStringLiteral("dump"), f.path}), Cli::Success) << qPrintable(dump.err.join('\n'));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(dump.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << entries;
        // The bytes must equal Qt's indented output exactly, not just parse to the same values.
        EXPECT_EQ(dump.out, doc.toJson(QJsonDocument::Indented)) << entries;
        const QJsonArray list = doc[QStringLiteral("entries")].toArray();
        ASSERT_EQ(list.size(), entries);
        if (entries > 0) {
            const QJsonObject e = list[entries - 1].toObject();
            EXPECT_EQ(e[QStringLiteral("Entry Notes")].toString(), r.text(EntryField::EntryNotes));
            EXPECT_EQ(e[QStringLiteral("Entry Title")].toString(), r.text(EntryField::EntryTitle));
            EXPECT_EQ(e[QStringLiteral("User Name")].toString(), QStringLiteral("\u00e9\u20ac"));
        }
        // Removed so each pass starts without the previous pass's file.
        QFile::remove(f.path);
    }
}

// The real program on a terminal: the typed password is never echoed, also
// with --password-stdin, and Ctrl-C at the prompt gives the terminal its echo
// back.
class CliTerminal : public CliTest
{
protected:
    // master is the test's end of the pseudo-terminal and slave the program's; -1 marks a closed
    // end, which TearDown relies on.
    int master = -1;
    int slave = -1;
    pid_t pid = -1;

    void start(const QStringList& args)
    {
        // Echo, canonical input and signals are switched on explicitly, so each run starts from a
        // known terminal state.
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios t{};
        ::tcgetattr(slave, &t);
        t.c_lflag |= ECHO | ICANON | ISIG;
        ::tcsetattr(slave, TCSANOW, &t);
        // The program is expected next to the test binary; the test stops if it is missing.
        const QByteArray program =
            QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin-cli"));
        ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(program)));
        // Arguments are encoded before fork, so the child only needs raw pointers into these
        // buffers.
        QList<QByteArray> argBytes;
        for (const QString& a : args)
            argBytes << QFile::encodeName(a);
        pid = ::fork();
        // In the child a new session makes the slave its controlling terminal, so Ctrl-C typed on
        // the master becomes SIGINT, and all three standard streams are that terminal.
        if (pid == 0) {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            std::vector<char*> argv{const_cast<char*>(program.constData())};
            for (QByteArray& a : argBytes)
                argv.push_back(a.data());
            // argv ends with the null pointer execv needs; if execv returns, the child leaves
            // through _exit(127).
            argv.push_back(nullptr);
            ::execv(program.constData(), argv.data());
            ::_exit(127);
        }
    }
    // Everything the terminal shows until `until` appears or 5 s pass.
    QByteArray screen(const QByteArray& until = QByteArray())
    {
        QByteArray seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // With an empty until the loop reads for the full five seconds.
        while (std::chrono::steady_clock::now() < deadline && (until.isEmpty() || !seen.contains(until))) {
            pollfd p{master, POLLIN, 0};
            // poll waits 50 ms at a time so the deadline is checked again.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            // A failed or empty read ends the loop early.
            if (n <= 0)
                break;
            seen.append(buf, n);
        }
        return seen;
    }
    int finish()
    {
        int status = 0;
        // Up to 500 polls 10 ms apart, about five seconds, for the child to exit.
        for (int i = 0; i < 500 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Still running: kill it, reap it and report -1.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        // A death by signal is reported as 100 plus the signal number, so SIGINT gives 100 +
        // SIGINT.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
    // The test's own slave descriptor sees the same settings the child changed, so echo can be
    // checked from outside.
    bool echoOn() const
    {
        termios t{};
        ::tcgetattr(slave, &t);
        return (t.c_lflag & ECHO) != 0;
    }
    // Closes whatever a test left open; tests that close both ends early set them to -1 first, so
    // nothing is closed twice.
    void TearDown() override
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    // The file is made in-process with a Session; only reading it goes through the real program.
    QString encryptedFile()
    {
        const QString desc = write(QStringLiteral("desc.json"), kDesc);
        Session create;
        create.passwords << QStringLiteral("correct horse");
        EXPECT_EQ(create.run({QStringLiteral("create"), path(QStringLiteral("Safe.TSP")), QStringLiteral("--from"), desc}),
                  Cli::Success);
        return path(QStringLiteral("Safe.TSP"));
    }
};

TEST_F(CliTerminal, TypedPasswordIsNeverEchoed)
{
    const QString file = encryptedFile();
    for (const bool stdinFlag : {false, true}) {
        QStringList args{QStringLiteral("dump"), file};
        if (stdinFlag)
            args << QStringLiteral("--password-stdin");
        start(args);
        // Waiting for the prompt before typing makes the password arrive after echo has been
        // switched off.
        screen("Password for Safe.TSP: ");
        ASSERT_EQ(::write(master, "correct horse\n", 14), 14);
        // Reading until the "form" key appears covers the whole dump on the screen.
        const QByteArray shown = screen("\"form\"");
        EXPECT_EQ(finish(), 0) << stdinFlag;
        // The password must not appear on the screen at all, neither echoed nor in the output.
        EXPECT_FALSE(shown.contains("correct horse")) << stdinFlag;
        EXPECT_TRUE(shown.contains("\"Entry Title\": \"Bank\"")) << stdinFlag;
        ::close(master);
        ::close(slave);
        // Both ends are closed after each pass, so the next start opens a fresh pair.
        master = slave = -1;
    }
}

TEST_F(CliTerminal, CtrlCAtThePromptGivesTheEchoBack)
{
    start({QStringLiteral("dump"), encryptedFile()});
    screen("Password for Safe.TSP: ");
    // Checked while the program waits at the prompt.
    EXPECT_FALSE(echoOn()) << "the prompt switches echo off";
    // Ctrl-C is the interrupt character, so the terminal driver sends SIGINT to the child.
    ASSERT_EQ(::write(master, "\x03", 1), 1); // Ctrl-C
    // The program dies from SIGINT instead of exiting, yet echo must be on again afterwards.
    EXPECT_EQ(finish(), 100 + SIGINT);
    EXPECT_TRUE(echoOn());
}

// Going back from the strong form to the classic one is asked on the
// terminal: Enter keeps the strong form, "y" goes back.
TEST_F(CliTerminal, BackToTheClassicFormIsAskedOnTheTerminal)
{
    // Enter must keep the strong form and exit 1; y must rewrite the file in the classic form and
    // exit 0.
    for (const bool yes : {false, true}) {
        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Vault"), QStringLiteral("correct horse"), true, Clock());
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Bank"));
        f.table.append(r);
        // The file is saved in the strong form, with the cheapest parameters, before passwd runs.
        useStrongForm(f, StrongCrypto::cheapestParams());
        ASSERT_FALSE(SUB_ENCRYPT(f, true, Clock()));
        // passwd asks for the current password, then the new one twice, then the question.
        start({QStringLiteral("passwd"), f.path, QStringLiteral("--form"), QStringLiteral("classic")});
        screen("Password for Vault.TSP: ");
        ASSERT_EQ(::write(master, "correct horse\n", 14), 14);
        screen("New password for Vault.TSP: ");
        ASSERT_EQ(::write(master, "a new one 42\n", 13), 13);
        screen("Once more: ");
        ASSERT_EQ(::write(master, "a new one 42\n", 13), 13);
        // The question must name the strong protection that would be given up.
        const QByteArray asked = screen("Save this file in the classic form? [y/N] ");
        EXPECT_TRUE(asked.contains("strong protection (Argon2id)")) << asked.constData();
        ASSERT_EQ(::write(master, yes ? "y\n" : "\n", yes ? 2 : 1), yes ? 2 : 1);
        const QByteArray said = screen(yes ? "Classic (Triple DES)" : "nothing was changed");
        EXPECT_EQ(finish(), yes ? 0 : 1) << said.constData();
        FileHead head;
        ASSERT_FALSE(readHeadOfFile(f.path, head));
        // head.strong shows which form is on disk after the answer.
        EXPECT_EQ(head.strong, !yes);
        ::close(master);
        ::close(slave);
        master = slave = -1;
    }
}

} // namespace
