/*
 * Wraps the crypto library's DES-EDE3-CFB cipher, with keys and vector given as hex text. Each
 * setter stores the text, parses it and marks the context for re-initialisation. run
 * re-initialises the context from the current feedback register when that mark is set or the
 * direction changes, transforms the data in place and keeps the last ciphertext block as the next
 * feedback. The four public transforms all go through run.
 */
#include "crypto/TdesCipher.h"

#include <openssl/evp.h>

#include <cstring>
#include <stdexcept>

namespace {

const EVP_CIPHER* tdesCfb64()
{
    // Fetched once; if the fetch fails, the null result stays cached and every call throws.
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CFB", nullptr);
    if (!cipher)
        throw std::runtime_error("DES-EDE3-CFB is not available from the crypto library");
    return cipher;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

TdesCipher::TdesCipher()
    : m_ctx(EVP_CIPHER_CTX_new())
{
    if (!m_ctx)
        throw std::bad_alloc();
}

TdesCipher::~TdesCipher()
{
    EVP_CIPHER_CTX_free(m_ctx);
    OPENSSL_cleanse(m_key.data(), sizeof m_key);
    OPENSSL_cleanse(m_iv.data(), m_iv.size());
    OPENSSL_cleanse(m_feedback.data(), m_feedback.size());
}

bool TdesCipher::parseHexKey(const QString& hex, unsigned char out[8])
{
    if (hex.size() != 16)
        return false;
    for (int i = 0; i < 8; ++i) {
        const int hi = hexValue(hex.at(2 * i));
        const int lo = hexValue(hex.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            return false;
        // Two digits per byte, high digit first: "A0" gives 160. On a bad digit, out may already
        // be partly written.
        out[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return true;
}

void TdesCipher::setKeyText(int which, const QString& hex)
{
    m_keyText[which] = hex;
    // A bad text is still kept for reading back; only its valid flag drops.
    m_keyValid[which] = parseHexKey(hex, m_key[which].data());
    m_ctxMode = -1;
}

void TdesCipher::setInitVector(const QString& hex)
{
    m_ivText = hex;
    m_ivValid = parseHexKey(hex, m_iv.data());
    m_feedback = m_iv;
    m_ctxMode = -1;
}

void TdesCipher::desReset()
{
    m_feedback = m_iv;
    m_ctxMode = -1;
}

void TdesCipher::setFeedback(const unsigned char* block)
{
    std::memcpy(m_feedback.data(), block, m_feedback.size());
    m_ctxMode = -1;
}

bool TdesCipher::ready() const
{
    return m_keyValid[0] && m_keyValid[1] && m_keyValid[2] && m_ivValid;
}

int TdesCipher::run(char* data, qsizetype count, bool encrypting)
{
    if (!ready())
        return MissingKey;
    if (count < 0 || count % 8 != 0)
        return BadCount;
    if (count == 0)
        return Ok;

    const int mode = encrypting ? 1 : 0;
    // The context's direction and feedback are fixed at initialisation, so a change of direction
    // or a new feedback forces a new one.
    if (m_ctxMode != mode) {
        unsigned char key[24];
        std::memcpy(key, m_key[0].data(), 8);
        std::memcpy(key + 8, m_key[1].data(), 8);
        std::memcpy(key + 16, m_key[2].data(), 8);
        // The 24-byte key is k1, k2 and k3 in order, and the feedback register is passed as the
        // vector.
        const bool ok = EVP_CipherInit_ex(m_ctx, tdesCfb64(), nullptr, key, m_feedback.data(), mode) == 1;
        OPENSSL_cleanse(key, sizeof key);
        if (!ok)
            return Failed;
        m_ctxMode = mode;
    }

    std::array<unsigned char, 8> lastCipher{};
    // When deciphering in place, the last ciphertext block gets overwritten, so it is saved first;
    // when enciphering, it exists only after the update.
    if (!encrypting)
        std::memcpy(lastCipher.data(), data + count - 8, 8);

    auto* p = reinterpret_cast<unsigned char*>(data);
    // The update takes an int length. Slices of 2^30 bytes, a multiple of 8, keep it in range,
    // while the context carries the feedback from slice to slice.
    constexpr qsizetype kSlice = qsizetype(1) << 30;
    for (qsizetype off = 0; off < count; off += kSlice) {
        int outl = 0;
        const int n = int(count - off < kSlice ? count - off : kSlice);
        if (EVP_CipherUpdate(m_ctx, p + off, &outl, p + off, n) != 1) {
            // The next call re-initialises from m_feedback, which still holds the block from
            // before this call even if part of the data was transformed.
            m_ctxMode = -1;
            return Failed;
        }
    }

    if (encrypting)
        std::memcpy(lastCipher.data(), data + count - 8, 8);
    m_feedback = lastCipher;
    return Ok;
}

int TdesCipher::encrypt(char* data, qsizetype count)
{
    return run(data, count, true);
}

int TdesCipher::decrypt(char* data, qsizetype count)
{
    return run(data, count, false);
}

int TdesCipher::encryptString(QByteArray& text, qsizetype count)
{
    if (count < 0 || count > text.size())
        return BadCount;
    return run(text.data(), count, true);
}

int TdesCipher::decryptString(QByteArray& text, qsizetype count)
{
    if (count < 0 || count > text.size())
        return BadCount;
    return run(text.data(), count, false);
}
