// Times tessarin-cli as a script runs it, on a file of 32,767 entries, against
// keepassxc-cli on a KDBX database holding the same entries, in one run:
//   tessarin-cli show FILE TITLE      / keepassxc-cli show DB TITLE    (goal: at most 0.3x)
//   tessarin-cli search FILE TEXT     / keepassxc-cli search DB TEXT   (goal: at most 0.3x)
// and the peak memory of each. Both read their password from standard input.
// The database is made here by `keepassxc-cli import -p -t 100` from KeePass
// XML, so its key derivation costs about 100 ms. Without keepassxc-cli the
// ratios are skipped with a message and only tessarin-cli's figures are shown.
//
// Usage: cli_bench [PATH-TO-tessarin-cli]  (default: beside this program)
#include "../support/BenchTiming.h"
#include "../support/EverydayWords.h"

#include "store/Clock.h"
#include "store/InfoFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One entry's field texts, kept apart from any file format so the same values can be written both
// to the information file and to the KeePass XML.
struct Entry
{
    QString title, general, user, password, url, email, notes;
};

// Fields of everyday lengths; every hundredth entry holds "Quokka" in its notes.
std::vector<Entry> makeEntries()
{
    EverydayWords words;
    // A reference to the word source's own generator, so each draw here advances the sequence that
    // words(n) also draws from.
    std::mt19937& gen = words.generator();
    std::vector<Entry> entries;
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        Entry e;
        e.title = words(2) + QStringLiteral(" %1").arg(i);
        e.general = words(4);
        e.user = QStringLiteral("user%1").arg(i);
        e.password = QStringLiteral("Pw%1!%2").arg(gen() % 1000000).arg(i);
        e.url = QStringLiteral("https://www.%1.example/%2").arg(words(1)).arg(i);
        e.email = QStringLiteral("user%1@%2.example").arg(i).arg(words(1));
        // With i % 100 == 50 the marked entries are 50, 150, …, 32,750: for the 32,767 entries the
        // header names, that makes 328 entries for the search to find.
        e.notes = words(12) + (i % 100 == 50 ? QStringLiteral(" Quokka") : QString());
        entries.push_back(e);
    }
    return entries;
}

// Escapes element text for the XML; '&' goes first so the '&' of the entities added after it is
// not escaped a second time.
QString xmlText(QString s)
{
    return s.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

// Builds a KeePass XML document with one root group holding every entry as String fields; the
// general information and the notes share the Notes value, joined by a newline.
QByteArray keePassXml(const std::vector<Entry>& entries)
{
    // Makes a 16-byte UUID: zero bytes, n in big-endian order in bytes 12 to 15, and 'T' in byte
    // 0, then Base64. For example, n = 1 sets only byte 15 to 1 beside the 'T'. The root group
    // takes uuid(0) and the entries take 1 upward, so no two UUIDs are equal.
    auto uuid = [](quint32 n) {
        QByteArray b(16, '\0');
        for (int k = 0; k < 4; ++k)
            b[12 + k] = char((n >> (8 * (3 - k))) & 0xff);
        b[0] = 'T';
        return QString::fromLatin1(b.toBase64());
    };
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<KeePassFile>\n"
                               "<Meta><Generator>cli_bench</Generator><DatabaseName>bench</DatabaseName></Meta>\n"
                               "<Root><Group><UUID>%1</UUID><Name>Root</Name>\n")
                    .arg(uuid(0));
    auto field = [](const char* key, const QString& value) {
        return QStringLiteral("<String><Key>%1</Key><Value>%2</Value></String>").arg(QLatin1String(key), xmlText(value));
    };
    // Starts at 1 because the root group already has uuid(0).
    quint32 n = 1;
    for (const Entry& e : entries) {
        x += QStringLiteral("<Entry><UUID>%1</UUID>").arg(uuid(n++));
        x += field("Title", e.title) + field("UserName", e.user) + field("Password", e.password) + field("URL", e.url)
             + field("Notes", e.general + QLatin1Char('\n') + e.notes) + field("E-Mail", e.email);
        x += QStringLiteral("</Entry>\n");
    }
    x += QStringLiteral("</Group></Root>\n</KeePassFile>\n");
    // UTF-8, to match the encoding given in the XML declaration.
    return x.toUtf8();
}

// Result of one child run; exit stays -1 when the pipe could not be made or the child did not exit
// normally.
struct Child
{
    int exit = -1;
    double seconds = 0;    // wall-clock
    double cpuSeconds = 0; // user + system: what the machine's other work hardly changes
    long peakKiB = 0;
};

// Runs `argv` with `input` on standard input, its output thrown away; the
// child's own peak resident memory from wait4().
Child run(const std::vector<std::string>& argv, const std::string& input)
{
    // If the pipe fails, the default Child is returned with exit -1, and best() reports that as a
    // failed run.
    int in[2];
    if (::pipe(in) != 0)
        return {};
    // The clock starts before fork, so the wall time includes the fork and the exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    // In the child, standard input becomes the pipe's read end, and both original descriptors are
    // closed. The parent's write end is then the only one left, so the child sees end of input
    // once the parent closes it.
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // execvp needs a null-terminated array. If the exec fails, the child exits with 127, which
        // the parent reports as a nonzero exit.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    // The whole input is written before waiting, and closing the write end afterwards gives the
    // child end of file after the password lines.
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0)
        std::perror("write");
    ::close(in[1]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // wait4 filled usage for this child alone, so the peak memory and CPU are the child's, not
    // this program's.
    Child c;
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal counts as -1, which is a failure.
    c.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.peakKiB = usage.ru_maxrss;
    // Seconds and microseconds are summed separately. For example, 0 s + 900,000 µs user and 0 s +
    // 200,000 µs system give 0 + 1.1 = 1.1 s.
    c.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return c;
}

// Best time of `runs` and the largest peak memory seen; -1 when a run failed.
Child best(int runs, const std::vector<std::string>& argv, const std::string& input)
{
    Child result;
    // Starts high so the first successful run's time always becomes the minimum.
    result.seconds = 1e30;
    result.cpuSeconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        const Child c = run(argv, input);
        // The first failing run ends the series and is returned with its own exit code, so the
        // caller sees it as nonzero.
        if (c.exit != 0) {
            std::fprintf(stderr, "%s exited with %d\n", argv[0].c_str(), c.exit);
            return c;
        }
        result.exit = 0;
        result.seconds = std::min(result.seconds, c.seconds);
        result.cpuSeconds = std::min(result.cpuSeconds, c.cpuSeconds);
        // Peak memory takes the largest value, unlike the times, which take the smallest.
        result.peakKiB = std::max(result.peakKiB, c.peakKiB);
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument, the program looks for tessarin-cli in its own directory.
    const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin-cli");
    if (!QFile::exists(cli)) {
        std::fprintf(stderr, "no tessarin-cli at %s\n", qPrintable(cli));
        return 1;
    }
    QTemporaryDir dir;
    const std::string password = "correct horse battery";
    const std::vector<Entry> entries = makeEntries();

    // The information file, encrypted.
    Clock clock;
    InfoFile file;
    initNewFile(file, dir.path(), QStringLiteral("Bench"), QString::fromStdString(password), true, clock);
    for (const Entry& e : entries) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, e.title);
        r.setText(EntryField::GeneralInformation, e.general);
        r.setText(EntryField::UserName, e.user);
        r.setText(EntryField::Password, e.password);
        r.setText(EntryField::InternetUrl, e.url);
        r.setText(EntryField::EMailAddress, e.email);
        r.setText(EntryField::EntryNotes, e.notes);
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        file.table.append(r);
    }
    // SUB_ENCRYPT returns an Error that tests true on failure; its description is printed.
    if (const Error e = SUB_ENCRYPT(file, true, clock)) {
        std::fprintf(stderr, "cannot write the file: %s\n", qPrintable(e.description));
        return 1;
    }
    const std::string tsp = QFile::encodeName(file.path).toStdString();
    // The middle entry's title; for 32,767 entries that is index 16,383.
    const std::string title = entries[entries.size() / 2].title.toStdString();
    // Each program reads its password as one line from standard input, hence the newline.
    const std::string input = password + "\n";
    const int runs = 3;

    const std::string exe = QFile::encodeName(cli).toStdString();
    const Child show = best(runs, {exe, "show", tsp, title, "--password-stdin"}, input);
    const Child search = best(runs, {exe, "search", tsp, "quokka", "--password-stdin"}, input);
    if (show.exit != 0 || search.exit != 0)
        return 1;
    std::printf("entries: %d\n", EntryTable::MaxEntries);
    const auto line = [](const char* what, const Child& c) {
        std::printf("%-22s %8.1f ms (cpu %8.1f ms)   peak %6.1f MB\n", what, c.seconds * 1000, c.cpuSeconds * 1000,
                    c.peakKiB / 1024.0);
    };
    line("tessarin-cli show", show);
    line("tessarin-cli search", search);

    // keepassxc-cli is optional: without it the program exits with 0 after printing tessarin-cli's
    // figures.
    const QString keepass = QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli"));
    if (keepass.isEmpty()) {
        std::printf("keepassxc-cli is not installed (Debian package keepassxc): the ratios are skipped\n");
        return 0;
    }
    const std::string kp = QFile::encodeName(keepass).toStdString();
    const QString xmlPath = dir.filePath(QStringLiteral("bench.xml"));
    {
        QFile xml(xmlPath);
        if (!xml.open(QIODevice::WriteOnly) || xml.write(keePassXml(entries)) < 0) {
            std::fprintf(stderr, "cannot write the XML\n");
            return 1;
        }
    }
    const std::string kdbx = QFile::encodeName(dir.filePath(QStringLiteral("bench.kdbx"))).toStdString();
    // The database is made once, outside any timing. The password line goes in twice, for the new
    // password and its repeat.
    const Child made = run({kp, "import", "-q", "-p", "-t", "100", QFile::encodeName(xmlPath).toStdString(), kdbx},
                           input + input);
    if (made.exit != 0) {
        std::fprintf(stderr, "keepassxc-cli import failed (%d)\n", made.exit);
        return 1;
    }
    const Child kpShow = best(runs, {kp, "show", "-q", kdbx, title}, input);
    const Child kpSearch = best(runs, {kp, "search", "-q", kdbx, "quokka"}, input);
    if (kpShow.exit != 0 || kpSearch.exit != 0)
        return 1;
    line("keepassxc-cli show", kpShow);
    line("keepassxc-cli search", kpSearch);
    // The goal is checked on wall time alone; the CPU ratios are only printed.
    const double showRatio = show.seconds / kpShow.seconds;
    const double searchRatio = search.seconds / kpSearch.seconds;
    std::printf("show ratio:   %.2fx, cpu %.2fx (goal: at most 0.3x)\n", showRatio, show.cpuSeconds / kpShow.cpuSeconds);
    std::printf("search ratio: %.2fx, cpu %.2fx (goal: at most 0.3x)\n", searchRatio,
                search.cpuSeconds / kpSearch.cpuSeconds);
    // Exit 0 means both ratios are within 0.3; 2 means a goal was missed, which keeps it apart
    // from the 1 returned on failures.
    return showRatio <= 0.3 && searchRatio <= 0.3 ? 0 : 2;
}
