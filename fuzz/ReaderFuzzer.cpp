// Feeds arbitrary bytes to the information file reader the way opening a file
// does: the bytes become a regular file (in memory, reached by a path under
// /proc/self/fd) and go through readHeadOfFile and readFile, so the opened
// descriptor, the reads by position, the two reading threads and the
// many-blocks decipher all see them; then loading into the table and the
// checksum comparison.
//
// Inputs stay small (a head and a few records). A larger file is made from a
// small input through the bytes past its last whole record, which the readers
// leave aside: when there are 3 to 32 of them, the file is read once more
// with its last whole record repeated until the readers share the work
// between two threads (50 blocks enciphered, 257 records plain), plus 0 to 29
// more records by that count, so the pieces end in every way. A real file
// ends with no such bytes or a CR LF, so a few added bytes are enough.
#include "store/FixedText.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"
#include "store/ProgressSink.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kRecord = size_t(FixedRecord::Size);
constexpr size_t kHead = size_t(InfoFormat::HeadSize);

// The one file every input is written to.
class InputFile
{
public:
    InputFile()
    {
        m_fd = ::memfd_create("reader-input", MFD_CLOEXEC);
        if (m_fd >= 0) {
            m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
            return;
        }
        // No memfd: a temporary file, named once.
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/reader-input-XXXXXX";
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0) {
            std::perror("reader fuzzer: no file for the inputs");
            std::abort();
        }
        m_path = QString::fromLocal8Bit(name.c_str());
    }

    const QString& path() const { return m_path; }

    void write(const std::vector<const char*>& pieces, const std::vector<size_t>& lengths)
    {
        if (::ftruncate(m_fd, 0) != 0)
            std::abort();
        off_t at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t done = 0; done < lengths[i];) {
                const ssize_t n = ::pwrite(m_fd, pieces[i] + done, lengths[i] - done, at);
                if (n <= 0)
                    std::abort();
                done += size_t(n);
                at += n;
            }
        }
    }

private:
    int m_fd = -1;
    QString m_path;
};

// What the password window's status line and progress bar would show: the
// percentage only ever climbs, from 0 to 100.
class CheckedProgress : public ProgressSink
{
public:
    void progress(int percent) override
    {
        if (percent < 0 || percent > 100 || percent < m_last)
            __builtin_trap();
        m_last = percent;
    }
    void processEvents() override { ++m_events; }

private:
    int m_last = 0;
    int m_events = 0;
};

// One read as the program opens a file with K or "*": the head, the content,
// the table and the checksum test. The computed checksum must say the same
// as one computed over the loaded table.
void readAs(const QString& path, const QString& keyOrStar)
{
    FileContent content;
    CheckedProgress progress;
    if (readFile(path, keyOrStar, content, &progress))
        return;
    const QString computed = content.checksum;
    InfoFile file;
    if (loadContent(file, std::move(content)))
        return;
    if (checksumMatches(file.header, computed)
        != (SUB_GET_CHECKSUM(file.table) == computed
            && file.header.text(HeaderField::FileChecksum) == FixedText::trimmed(computed)))
        __builtin_trap();
    file.wipeSecrets();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static InputFile input;
    static const QString password = QStringLiteral("fuzzing password");
    static const QString key = deriveKey(password);
    static const QString plain = QStringLiteral("*");
    const char* bytes = reinterpret_cast<const char*>(data);

    input.write({bytes}, {size});
    FileHead head;
    if (readHeadOfFile(input.path(), head))
        return 0;
    if (head.encrypted)
        checkPassword(password, head.storedDigest);
    // Both readers see every input: a damaged head must not matter to them.
    readAs(input.path(), head.encrypted ? key : plain);
    readAs(input.path(), head.encrypted ? plain : key);

    // The same content made larger: its last whole record repeated.
    const size_t base = head.encrypted ? kHead : 0;
    const size_t records = (size - base) / kRecord;
    const size_t tail = (size - base) % kRecord;
    if (records == 0 || tail < 3 || tail > 32)
        return 0;
    const size_t wanted = (head.encrypted ? 50 : 257) + (tail - 3);
    if (records >= wanted)
        return 0;
    const char* last = bytes + base + (records - 1) * kRecord;
    std::vector<const char*> pieces{bytes};
    std::vector<size_t> lengths{base + records * kRecord};
    for (size_t r = records; r < wanted; ++r) {
        pieces.push_back(last);
        lengths.push_back(kRecord);
    }
    pieces.push_back(bytes + base + records * kRecord);
    lengths.push_back(tail);
    input.write(pieces, lengths);
    readAs(input.path(), head.encrypted ? key : plain);
    return 0;
}
