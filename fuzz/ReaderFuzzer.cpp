// Feeds arbitrary bytes to the information file reader, the way opening a
// file does: the head test, then the plain or the encrypted form (with a
// fixed key), loading into the table and the checksum comparison.
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString key = deriveKey(QStringLiteral("fuzzing password"));
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), int(size));
    buffer.open(QIODevice::ReadOnly);

    FileHead head;
    if (readHead(buffer, head))
        return 0;
    // Both readers see every input: a damaged head must not matter to them.
    for (const QString& k : {head.encrypted ? key : QStringLiteral("*"), head.encrypted ? QStringLiteral("*") : key}) {
        FileContent content;
        if (readContent(buffer, k, content))
            continue;
        const QString computed = content.checksum;
        InfoFile file;
        if (loadContent(file, std::move(content)))
            continue;
        if (checksumMatches(file.header, computed) != (SUB_GET_CHECKSUM(file.table) == computed
                                                       && file.header.text(HeaderField::FileChecksum) == computed))
            __builtin_trap();
        file.table.wipe();
    }
    return 0;
}
