#include "crypto/SecretWipe.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace SecretWipe {

namespace {

// The whole allocation behind a string held alone: from the free room before
// its first element to the end of its capacity.
template <typename String>
bool overwriteAlone(String& s)
{
    auto& d = s.data_ptr();
    if (!d.isMutable() || d.isShared() || d.constAllocatedCapacity() == 0)
        return false;
    auto* start = d.data() - d.freeSpaceAtBegin();
    OPENSSL_cleanse(start, size_t(d.constAllocatedCapacity()) * sizeof(*start));
    return true;
}

template <typename String>
bool wipeString(String& s)
{
    const bool overwritten = overwriteAlone(s);
    s = String();
    return overwritten;
}

} // namespace

bool overwrite(QString& text)
{
    return overwriteAlone(text);
}

bool overwrite(QByteArray& bytes)
{
    return overwriteAlone(bytes);
}

bool wipe(QString& text)
{
    return wipeString(text);
}

bool wipe(QByteArray& bytes)
{
    return wipeString(bytes);
}

void overwriteAllCopies(QString& text)
{
    auto& d = text.data_ptr();
    if (text.isEmpty() || !d.isMutable())
        return;
    // Written through the shared pointer on purpose: detaching first would
    // wipe a fresh copy and leave the shared original as it was.
    OPENSSL_cleanse(d.data(), size_t(text.size()) * sizeof(char16_t));
}

void append(QString& into, QStringView more)
{
    if (more.isEmpty())
        return;
    const auto& d = into.data_ptr();
    if (!into.isDetached() || d.freeSpaceAtEnd() < more.size()) {
        QString grown;
        grown.reserve(std::max(2 * into.size(), into.size() + more.size()) + 16);
        grown.append(into);
        wipe(into);
        into = std::move(grown);
    }
    into.append(more);
}

} // namespace SecretWipe
