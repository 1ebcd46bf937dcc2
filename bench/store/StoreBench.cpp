// Times the information file store against the raw primitives it is built
// on, in the same run, and prints the ratios:
//   encrypted save        / OpenSSL DES-EDE3-CFB enciphering the same bytes
//   encrypted read+check  / OpenSSL single-threaded deciphering of the same bytes
//   plain read+check      / SHA-1 over the same bytes
//   peak memory of a read / file size   (measured in a child process)
//   an attacker's guesses per second on one core, classic / strong form
//   strong open of the largest file / (one derivation + 1.2 x plain read)
#include "crypto/StrongCrypto.h"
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
#include <cctype>
#include <cstring>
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

// An attacker's test of one guess against a classic file, without the
// program's text handling: SHA-1 of the guess, the key K from its digest
// text as the file's key derivation makes it, SHA-1 of K against the digest
// at the file's head (taken apart once, as 20 bytes).
struct Sha1
{
    EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Sha1()
    {
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
    }
    void operator()(const void* data, size_t length, unsigned char* out)
    {
        EVP_DigestInit_ex2(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data, length);
        EVP_DigestFinal_ex(ctx, out, nullptr);
    }
};

bool classicGuessMatches(Sha1& sha1, const char* guess, size_t length, const unsigned char* storedSha)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    unsigned char md[20];
    sha1(guess, length, md);
    char d[44];
    for (int w = 0, at = 0; w < 5; ++w) {
        for (int b = 0; b < 4; ++b) {
            d[at++] = hexDigits[md[w * 4 + b] >> 4];
            d[at++] = hexDigits[md[w * 4 + b] & 15];
        }
        if (w < 4)
            d[at++] = '-';
    }
    auto hexOf = [](int v, char* to) {
        int n = 0;
        char tmp[8];
        do {
            tmp[n++] = hexDigits[v & 15];
            v >>= 4;
        } while (v);
        for (int i = 0; i < n; ++i)
            to[i] = tmp[n - 1 - i];
        return n;
    };
    char s1[32], s2[32], s3[32];
    int n1 = 0, n2 = 0, n3 = 0;
    for (int i = 0; i < 8; ++i) {
        n1 += hexOf(d[i] + d[9 + i], s1 + n1);
        n2 += hexOf(d[18 + i] + d[27 + i], s2 + n2);
    }
    for (int i = 0; i < 8; ++i)
        n3 += hexOf(s1[i] ^ s2[i], s3 + n3);
    char k[16];
    for (int i = 0; i < 8; ++i)
        k[i] = char(std::tolower(d[36 + i]));
    for (int i = 0; i < 8; ++i)
        k[8 + i] = i < n3 ? char(std::tolower(s3[i])) : ' ';
    const size_t kLength = n3 >= 8 ? 16 : size_t(8 + n3);
    sha1(k, kLength, md);
    return std::memcmp(md, storedSha, 20) == 0;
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

    if (runs("strong")) {
        // An attacker holding a stolen file tests guesses on one core. The
        // classic form: the key K from the guess by SHA-1, then the digest of
        // K against the one at the file's head. The strong form: one Argon2id
        // derivation with the file's cost (deciphering a block to see the
        // header's text is next to nothing beside it).
        const QByteArray storedSha = QByteArray::fromHex(passwordDigest(key).replace('-', ""));
        const auto* stored = reinterpret_cast<const unsigned char*>(storedSha.constData());
        const QByteArray right = QByteArrayLiteral("correct horse battery");
        Sha1 sha1;
        if (!classicGuessMatches(sha1, right.constData(), size_t(right.size()), stored))
            std::abort(); // the attacker's test must find the right password
        int classicGuesses = 0;
        double cpu = 0;
        const double classicTime = seconds(
            [&] {
                char guess[] = "guess-aaaaaaa";
                for (int i = 0; i < 3000000; ++i) {
                    for (int at = 12; at >= 6 && ++guess[at] > 'z'; --at)
                        guess[at] = 'a';
                    if (classicGuessMatches(sha1, guess, sizeof guess - 1, stored))
                        std::abort();
                    ++classicGuesses;
                }
            },
            cpu);
        const double classicCpu = cpu > 0 ? cpu : classicTime;
        const StrongCrypto::Argon2Params cost = StrongCrypto::defaultParams();
        const QByteArray salt(StrongCrypto::SaltBytes, 's');
        double derivation = 1e30;    // wall-clock, for the open below
        double derivationCpu = 1e30; // one core's time, for the guesses
        for (int i = 0; i < 5; ++i) {
            StrongCrypto::GuardedKey k;
            const double wall = seconds(
                [&] {
                    if (!StrongCrypto::deriveKey(k, QByteArrayLiteral("guess"),
                                                 reinterpret_cast<const unsigned char*>(salt.constData()), cost))
                        std::abort();
                },
                cpu);
            derivation = std::min(derivation, wall);
            derivationCpu = std::min(derivationCpu, cpu);
        }
        const double classicRate = classicGuesses / classicCpu;
        const double strongRate = 1.0 / derivationCpu;
        std::printf("guesses per second per core: classic %.3g, strong %.3g (%s, one derivation %.3f s, %.3f s of"
                    " processor)\n",
                    classicRate, strongRate, qPrintable(StrongCrypto::describe(cost)), derivation, derivationCpu);
        std::printf("    classic / strong %.3g  (target >= 1e6)\n", classicRate / strongRate);

        // Opening the largest file in the strong form: the derivation, then
        // reading, deciphering and checking, against the derivation alone and
        // the plain form's read of the same entries.
        InfoFile strong = largest(dir.path(), true);
        strong.path = dir.filePath(QStringLiteral("LargeStrong.TSP"));
        useStrongForm(strong, cost);
        if (SUB_ENCRYPT(strong, true, clock))
            std::abort();
        InfoFile plainToo = largest(dir.path(), false);
        if (SUB_ENCRYPT(plainToo, false, clock))
            std::abort();
        const QString password = QStringLiteral("correct horse battery");
        const Pair p = bestPair(
            [&] {
                FileContent c;
                if (readFileWithPassword(strong.path, password, c))
                    std::abort();
                const QString computed = c.checksum;
                InfoFile f;
                if (loadContent(f, std::move(c)) || !checksumMatches(f.header, computed))
                    std::abort();
            },
            [&] {
                if (!readAndCheck(plainToo.path, QStringLiteral("*")))
                    std::abort();
            },
            3);
        const double budget = derivation + 1.2 * p.reference;
        std::printf("strong open         %7.3f s   derivation %.3f s + 1.2 x plain read %.3f s = %.3f s   ratio %.3f"
                    "  (target <= 1)\n",
                    p.subject, derivation, p.reference, budget, p.subject / budget);
        printCpu(p);
        // On a busy machine the wall-clock times depend on the share each run
        // got; in processor time the same comparison reads:
        std::printf("    in processor time: %.3f s against %.3f s + 1.2 x %.3f s, ratio %.3f\n", p.subjectCpu,
                    derivationCpu, p.referenceCpu, p.subjectCpu / (derivationCpu + 1.2 * p.referenceCpu));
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
