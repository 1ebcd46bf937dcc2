/*
 * Wraps one OpenSSL SHA-1 context: start() clears the text and initialises the context, hash()
 * feeds bytes, and finish() turns the 20-byte result into the grouped hex text that digestText()
 * returns. The fetched algorithm is shared by every instance.
 */
#include "crypto/Digest.h"

#include <openssl/evp.h>

#include <QStringList>

#include <stdexcept>

namespace {

const EVP_MD* sha1()
{
    // Fetched once: an implicit fetch on every digest costs more than
    // hashing a short text.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    // The static is set once, so a failed fetch stays null and every later start() throws.
    if (!md)
        throw std::runtime_error("SHA-1 is not available from the crypto library");
    return md;
}

QString toDigestText(const unsigned char* bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(Digest::TextLength);
    for (int i = 0; i < 20; ++i) {
        // A dash goes before bytes 4, 8, 12 and 16, giving 40 digits and 4 dashes, 44 characters.
        if (i > 0 && i % 4 == 0)
            out += QLatin1Char('-');
        out += QLatin1Char(hex[bytes[i] >> 4]);
        out += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return out;
}

} // namespace

Digest::Digest()
    : m_ctx(EVP_MD_CTX_new())
{
    if (!m_ctx)
        throw std::bad_alloc();
}

Digest::~Digest()
{
    EVP_MD_CTX_free(m_ctx);
}

void Digest::start()
{
    m_text.clear();
    EVP_DigestInit_ex(m_ctx, sha1(), nullptr);
}

void Digest::hash(const char* data, qsizetype length)
{
    // A zero or negative length feeds nothing, so it never reaches size_t as a huge count.
    if (length > 0)
        EVP_DigestUpdate(m_ctx, data, size_t(length));
}

void Digest::finish()
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(m_ctx, md, &len);
    m_text = toDigestText(md);
}

QString Digest::textOf(const QByteArray& bytes)
{
    Digest d;
    d.start();
    d.hash(bytes);
    d.finish();
    return d.digestText();
}

QString Digest::placeholder()
{
    // Five groups of "?" in the digest text's shape.
    const QString group(8, QLatin1Char('?'));
    return QStringList{group, group, group, group, group}.join(QLatin1Char('-'));
}
