// Times the information file store against the raw primitives it is built
// on, in the same run, and prints the ratios:
//   encrypted save        / OpenSSL DES-EDE3-CFB enciphering the same bytes
//   encrypted read+check  / OpenSSL single-threaded deciphering of the same bytes
//   plain read+check      / SHA-1 over the same bytes
//   peak memory of a read / file size   (measured in a child process)
#include "store/Clock.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"

#include <openssl/evp.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Fn = std::function<void()>;

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Wall-clock seconds of one run; `cpu` gets the processor seconds it used
// (all threads), which tell how much of the machine the run actually had.
double seconds(const Fn& fn, double& cpu)
{
    const double c0 = cpuNow();
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = cpuNow() - c0;
    return wall;
}

struct Pair {
    double subject = 1e30, reference = 1e30;       // best wall-clock times
    double subjectCpu = 0, referenceCpu = 0;       // processor time of those runs
};

// Best times of the subject and its reference, measured alternately so that
// both see the same machine (frequency, neighbours) as far as possible.
Pair bestPair(const Fn& subject, const Fn& reference, int rounds)
{
    Pair p;
    for (int i = 0; i < rounds; ++i) {
        double cpu = 0;
        const double r = seconds(reference, cpu);
        if (r < p.reference) {
            p.reference = r;
            p.referenceCpu = cpu;
        }
        const double s = seconds(subject, cpu);
        if (s < p.subject) {
            p.subject = s;
            p.subjectCpu = cpu;
        }
    }
    return p;
}

// On a busy machine the wall-clock ratio depends on the share of the
// processors each run got; the processor seconds show it.
void printCpu(const Pair& p)
{
    std::printf("    processor time   %7.3f s   reference        %7.3f s   (run had %.2f / %.2f processors)\n",
                p.subjectCpu, p.referenceCpu, p.subjectCpu / p.subject, p.referenceCpu / p.reference);
}

InfoFile largest(const QString& dir, bool withPassword)
{
    InfoFile f;
    initNewFile(f, dir, withPassword ? QStringLiteral("Large") : QStringLiteral("LargePlain"),
                QStringLiteral("correct horse battery"), withPassword, Clock());
    QVector<EntryRecord> entries;
    entries.reserve(EntryTable::MaxEntries);
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Account number %1 at some web site").arg(i));
        r.setText(EntryField::UserName, QStringLiteral("user.%1@example.org").arg(i));
        r.setText(EntryField::Password, QStringLiteral("p4ss-%1-word").arg(i * 7919));
        r.setText(EntryField::InternetUrl, QStringLiteral("https://www.example.org/login/%1").arg(i));
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        r.setText(EntryField::EntryNotes, QString(300, QLatin1Char('n')));
        entries.append(r);
    }
    f.table.load(entries);
    return f;
}

void evpCfb(const QByteArray& key24, const QByteArray& iv, QByteArray& data, bool enc)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_des_ede3_cfb64(), nullptr, reinterpret_cast<const unsigned char*>(key24.constData()),
                      reinterpret_cast<const unsigned char*>(iv.constData()), enc ? 1 : 0);
    int n = 0;
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    EVP_CipherUpdate(ctx, p, &n, p, int(data.size()));
    EVP_CIPHER_CTX_free(ctx);
}

QByteArray sha1(const QByteArray& data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.constData(), size_t(data.size()), md, &n, EVP_sha1(), nullptr);
    return QByteArray(reinterpret_cast<char*>(md), int(n));
}

bool readAndCheck(const QString& path, const QString& key)
{
    FileContent c;
    if (readFile(path, key, c))
        return false;
    const QString computed = c.checksum;
    InfoFile f;
    if (loadContent(f, std::move(c)))
        return false;
    return checksumMatches(f.header, computed);
}

long vmHwmKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs this program again to read one file and returns how far its peak
// resident size rose during the read, in KiB. A fresh process keeps this
// run's own allocations out of the figure.
long childPeakKb(const char* self, const QString& path, const QString& key)
{
    const QByteArray cmd = QByteArray("'") + self + "' --read '" + path.toLocal8Bit() + "' '" + key.toLatin1() + "'";
    FILE* p = popen(cmd.constData(), "r");
    if (!p)
        return -1;
    long before = 0;
    long after = 0;
    const int got = std::fscanf(p, "%ld %ld", &before, &after);
    pclose(p);
    return got == 2 ? after - before : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args.at(1) == QLatin1String("--idle"))
        return 0;
    if (args.size() >= 5 && args.at(1) == QLatin1String("--repeat")) {
        // --repeat N PATH KEY|=PASSWORD: reads one file N times, for a profiler.
        const QString key = args.at(4).startsWith(QLatin1Char('=')) ? deriveKey(args.at(4).mid(1)) : args.at(4);
        for (int i = args.at(2).toInt(); i > 0; --i) {
            if (!readAndCheck(args.at(3), key))
                return 1;
        }
        return 0;
    }
    if (args.size() >= 4 && args.at(1) == QLatin1String("--read")) {
        const long before = vmHwmKb();
        const bool ok = readAndCheck(args.at(2), args.at(3));
        std::printf("%ld %ld\n", before, vmHwmKb());
        return ok ? 0 : 1;
    }

    // "--only save|encrypted|plain|memory" runs one part (for profiling).
    const int onlyAt = int(args.indexOf(QStringLiteral("--only")));
    const QString only = onlyAt > 0 && onlyAt + 1 < args.size() ? args.at(onlyAt + 1) : QString();
    auto runs = [&](const char* part) { return only.isEmpty() || only == QLatin1String(part); };

    QTemporaryDir dir;
    Clock clock;

    InfoFile enc = largest(dir.path(), true);
    const QString key = enc.header.text(HeaderField::FileKey);
    const qint64 bytes = qint64(FixedRecord::Size) * (EntryTable::MaxEntries + 1);
    std::printf("file: %d entries, %.1f MB of records\n", EntryTable::MaxEntries, bytes / 1e6);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average before the runs: %.2f %.2f %.2f on %u processors\n", load[0], load[1], load[2],
                    std::thread::hardware_concurrency());

    // Keys for the reference runs, derived the way the file does it.
    const QString k2 = deriveKey(key), k3 = deriveKey(k2), iv = deriveKey(k3);
    const QByteArray key24 = QByteArray::fromHex(key.toLatin1() + k2.toLatin1() + k3.toLatin1());
    const QByteArray ivBytes = QByteArray::fromHex(iv.toLatin1());
    QByteArray raw(bytes, 'x');

    if (runs("save")) {
        const Pair p = bestPair(
            [&] {
                if (SUB_ENCRYPT(enc, true, clock))
                    std::abort();
            },
            [&] { evpCfb(key24, ivBytes, raw, true); }, 3);
        std::printf("encrypted save      %7.3f s   OpenSSL encipher %7.3f s   ratio %.3f  (target <= 1.15)\n",
                    p.subject, p.reference, p.subject / p.reference);
        printCpu(p);
    } else if (SUB_ENCRYPT(enc, true, clock)) {
        std::abort();
    }

    const QString encPath = enc.path;
    if (runs("encrypted")) {
        const Pair p = bestPair(
            [&] {
                if (!readAndCheck(encPath, key))
                    std::abort();
            },
            [&] { evpCfb(key24, ivBytes, raw, false); }, 3);
        std::printf("encrypted read+check%7.3f s   OpenSSL decipher %7.3f s   ratio %.3f  (target <= 0.65)\n",
                    p.subject, p.reference, p.subject / p.reference);
        printCpu(p);
    }

    InfoFile plain = largest(dir.path(), false);
    if (SUB_ENCRYPT(plain, false, clock))
        std::abort();
    const QString plainPath = plain.path;
    if (runs("plain")) {
        const Pair p = bestPair(
            [&] {
                if (!readAndCheck(plainPath, QStringLiteral("*")))
                    std::abort();
            },
            [&] { sha1(raw); }, 15);
        std::printf("plain read+check    %7.3f s   SHA-1 alone      %7.3f s   ratio %.3f  (target <= 1.5)\n",
                    p.subject, p.reference, p.subject / p.reference);
        printCpu(p);
    }

    if (runs("memory")) {
        const char* self = argv[0];
        const double fileMb = QFile(encPath).size() / 1048576.0;
        const long peakEnc = childPeakKb(self, encPath, key);
        const long peakPlain = childPeakKb(self, plainPath, QStringLiteral("*"));
        std::printf("peak memory reading the encrypted file: +%.1f MiB = %.2f x its size (target <= 3)\n",
                    peakEnc / 1024.0, peakEnc / 1024.0 / fileMb);
        std::printf("peak memory reading the plain file:     +%.1f MiB = %.2f x its size\n", peakPlain / 1024.0,
                    peakPlain / 1024.0 / fileMb);
    }
    return 0;
}
