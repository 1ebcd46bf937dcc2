// Times a method 3 wipe (seven passes, each synced to the device) of one large
// file against `shred -n 7 -u` on a file of the same size, in the same run and
// the same directory, and reports the peak memory of the process.
//
//   wipe_bench [--size MiB] [--dir DIRECTORY] [--rounds N]

#include "wipe/WipeEngine.h"
#include "wipe/WipeTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tswipe;

namespace {

// One file, selected, every question answered Yes.
class BenchView : public WipeView {
public:
    // The view reports one directory holding one file, always selected; the file index is ignored,
    // so every index names the same file.
    BenchView(QString dir, QString name)
        : m_dir(std::move(dir))
        , m_name(std::move(name))
    {
    }
    QString directoryPath() const override { return m_dir; }
    int fileCount() const override { return 1; }
    QString fileName(int) const override { return m_name; }
    bool isFileSelected(int) const override { return true; }
    // Only the total-size caption is kept, so that what the engine writes there through setCaption
    // reads back here; other captions come back empty.
    QString caption(Caption which) const override { return which == Caption::TotalSize ? m_totalSize : QString(); }
    QString wipeCaption() const override { return m_caption; }
    QString wipeTag() const override { return QString(); }
    bool logoLit() const override { return false; }
    void setCaption(Caption which, const QString& text) override
    {
        if (which == Caption::TotalSize)
            m_totalSize = text;
    }
    void setBar(Bar, double) override {}
    void setWipeCaption(const QString& caption) override { m_caption = caption; }
    void setWipeTag(const QString&) override {}
    void setLogoLit(bool) override {}
    void setTimerEnabled(Timer, bool) override {}
    void setControlsEnabled(bool) override {}
    void reloadFileList() override {}
    void processEvents() override {}
    // Yes/No questions get Yes so the wipe never stops for a confirmation; any other box gets Ok.
    // A notice with the wipe-notice title is also echoed to stderr, so a failed round says why.
    MsgAnswer message(const Message& m) override
    {
        if (m.title == QStringLiteral("Tessarin - File Wipe Notice"))
            std::fprintf(stderr, "wipe failed: %s\n", qPrintable(m.text));
        return m.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }

private:
    QString m_dir, m_name, m_totalSize, m_caption = kWipeCaption;
};

// On Linux ru_maxrss is the process's peak resident size in KiB, and it only ever grows over the
// run.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes `mib` copies of one 1 MiB buffer, so the test data takes 1 MiB of memory whatever the
// file size. A zero or negative size leaves an empty file.
bool makeFile(const QString& path, qint64 mib)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    std::vector<char> piece(1 << 20);
    for (size_t i = 0; i < piece.size(); ++i)
        piece[i] = char(i * 131 + 7);
    // A short write fails the whole file, so a full disk gives -1 rounds instead of timing a
    // smaller file.
    for (qint64 i = 0; i < mib; ++i) {
        if (::write(fd, piece.data(), piece.size()) != ssize_t(piece.size())) {
            ::close(fd);
            return false;
        }
    }
    ::fsync(fd);
    return ::close(fd) == 0;
}

// The result is -1 both when the file cannot be made and when it still exists after the wipe,
// which is taken as a failed wipe.
double timeWipe(const QString& dir, qint64 mib)
{
    const QString name = QStringLiteral("ours.bin");
    if (!makeFile(joinPath(dir, name), mib))
        return -1;
    BenchView view(dir, name);
    WipeEngine engine(view);
    engine.setMethod(3);
    QElapsedTimer t;
    t.start();
    engine.onWipeClicked();
    const double secs = t.nsecsElapsed() / 1e9;
    return QFile::exists(joinPath(dir, name)) ? -1 : secs;
}

double timeShred(const QString& dir, qint64 mib)
{
    const QByteArray path = QFile::encodeName(joinPath(dir, QStringLiteral("shred.bin")));
    if (!makeFile(QFile::decodeName(path), mib))
        return -1;
    // posix_spawnp takes non-const argument strings, so each one is a writable array and the path
    // is copied into a NUL-terminated buffer.
    char prog[] = "shred";
    char n[] = "-n";
    char seven[] = "7";
    char u[] = "-u";
    std::vector<char> file(path.begin(), path.end());
    file.push_back('\0');
    char* argv[] = {prog, n, seven, u, file.data(), nullptr};
    // The clock starts before the spawn, so shred's time includes starting its process, as the
    // engine's time includes its own setup.
    QElapsedTimer t;
    t.start();
    pid_t pid;
    if (posix_spawnp(&pid, "shred", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double secs = t.nsecsElapsed() / 1e9;
    // Only a normal exit with status 0 counts; a crash or a nonzero status gives -1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? secs : -1;
}

// The vector is taken by value because it is sorted in place. With an even count the two middle
// values are averaged: {4, 1, 3, 2} sorts to 1 2 3 4, giving (2 + 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qint64 mib = 256;
    QString base = QDir::currentPath();
    int rounds = 3;
    const QStringList args = app.arguments();
    // Options are read as flag-value pairs; an unknown flag skips its value too, and a flag in the
    // last position has no value and is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--size"))
            mib = args[i + 1].toLongLong();
        else if (args[i] == QStringLiteral("--dir"))
            base = args[i + 1];
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = args[i + 1].toInt();
    }

    // Both files go in this one directory under `base`, so both tools work on the same file
    // system; the directory is removed when `tmp` goes out of scope.
    QTemporaryDir tmp(joinPath(base, QStringLiteral("wipe-bench-XXXXXX")));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot create a directory in %s\n", qPrintable(base));
        return 1;
    }
    const long before = peakKb();
    std::printf("file: %lld MiB in %s, %d rounds, 7 passes each with a sync\n", mib, qPrintable(tmp.path()), rounds);

    std::vector<double> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        // Alternate who goes first so the page cache and the disk treat both alike.
        double a, b;
        if (r % 2 == 0) {
            a = timeWipe(tmp.path(), mib);
            b = timeShred(tmp.path(), mib);
        } else {
            b = timeShred(tmp.path(), mib);
            a = timeWipe(tmp.path(), mib);
        }
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d failed\n", r + 1);
            return 1;
        }
        ours.push_back(a);
        theirs.push_back(b);
        std::printf("round %d: ts-wipe method 3 %.2f s, shred -n 7 -u %.2f s, ratio %.3f\n", r + 1, a, b, a / b);
    }
    // The target is judged on medians, so one slow round of either tool does not decide it.
    const double ratio = median(ours) / median(theirs);
    const long peak = peakKb();
    std::printf("median: ts-wipe %.2f s, shred %.2f s, ratio %.3f (target <= 1.1) %s\n", median(ours),
                median(theirs), ratio, ratio <= 1.1 ? "OK" : "OVER");
    // ru_maxrss is in KiB, so the 32 MiB target is compared as 32 x 1024.
    std::printf("peak memory: %.1f MiB (%.1f MiB before the first wipe; target <= 32) %s\n", peak / 1024.0,
                before / 1024.0, peak <= 32 * 1024 ? "OK" : "OVER");
    return 0;
}
