#include "passwords/RandomSource.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

namespace {

// Fetched once: an implicit fetch on every call costs more than the work.
const EVP_MD* sha256()
{
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!md)
        throw std::runtime_error("SHA-256 is not available from the crypto library");
    return md;
}

const EVP_CIPHER* chacha20()
{
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "ChaCha20", nullptr);
    if (!cipher)
        throw std::runtime_error("ChaCha20 is not available from the crypto library");
    return cipher;
}

// SHA-256 over the concatenation of two byte ranges.
void hash2(const unsigned char* a, size_t aLength, const char* b, size_t bLength, unsigned char out[32])
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx)
        throw std::bad_alloc();
    unsigned int n = 0;
    const bool ok = EVP_DigestInit_ex(ctx, sha256(), nullptr) == 1
        && EVP_DigestUpdate(ctx, a, aLength) == 1
        && EVP_DigestUpdate(ctx, b, bLength) == 1
        && EVP_DigestFinal_ex(ctx, out, &n) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("SHA-256 failed");
}

inline std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 53 random bits as a double in [0, 1).
inline double unitFrom(std::uint64_t bits) { return double(bits >> 11) * 0x1.0p-53; }

} // namespace

// ---- SeededRandom: xoshiro256** whose state is the SHA-256 of the seed text.

SeededRandom::SeededRandom()
{
    restart(QByteArray());
}

void SeededRandom::setState(const unsigned char* d)
{
    for (int i = 0; i < 4; ++i) {
        std::uint64_t w = 0;
        for (int b = 0; b < 8; ++b)
            w = (w << 8) | d[i * 8 + b];
        m_s[i] = w;
    }
    // The all-zero state would repeat zero forever.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0)
        m_s[0] = 0x9E3779B97F4A7C15ull;
}

void SeededRandom::restart(const QByteArray& value)
{
    unsigned char d[32];
    hash2(nullptr, 0, value.constData(), size_t(value.size()), d);
    setState(d);
}

void SeededRandom::stir(const QByteArray& value)
{
    unsigned char old[32];
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 8; ++b)
            old[i * 8 + b] = static_cast<unsigned char>(m_s[i] >> (56 - 8 * b));
    unsigned char d[32];
    hash2(old, sizeof old, value.constData(), size_t(value.size()), d);
    setState(d);
}

double SeededRandom::next()
{
    const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return unitFrom(result);
}

// ---- CryptoRandom

CryptoRandom::CryptoRandom()
    : m_ctx(EVP_CIPHER_CTX_new())
{
    if (!m_ctx)
        throw std::bad_alloc();
    if (RAND_priv_bytes(m_key, KeySize) != 1) {
        EVP_CIPHER_CTX_free(m_ctx);
        throw std::runtime_error("The operating system provided no random data");
    }
}

CryptoRandom::~CryptoRandom()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
    OPENSSL_cleanse(m_block, sizeof m_block);
    EVP_CIPHER_CTX_free(m_ctx);
}

void CryptoRandom::refill()
{
    // One key-stream run: the first KeySize bytes become the next key, the
    // rest is handed out. The key is used for this one run only, so the
    // all-zero counter and nonce never repeat under the same key.
    static const unsigned char zeros[KeySize + BlockSize] = {};
    static const unsigned char iv[16] = {};
    unsigned char stream[KeySize + BlockSize];
    int n = 0;
    const bool ok = EVP_EncryptInit_ex2(m_ctx, chacha20(), m_key, iv, nullptr) == 1
        && EVP_EncryptUpdate(m_ctx, stream, &n, zeros, int(sizeof zeros)) == 1
        && n == int(sizeof stream);
    if (!ok)
        throw std::runtime_error("ChaCha20 failed");
    std::memcpy(m_key, stream, KeySize);
    std::memcpy(m_block, stream + KeySize, BlockSize);
    OPENSSL_cleanse(stream, sizeof stream);
    m_used = 0;
}

void CryptoRandom::fill(unsigned char* out, int length)
{
    while (length > 0) {
        if (m_used == BlockSize)
            refill();
        const int n = qMin(length, BlockSize - m_used);
        std::memcpy(out, m_block + m_used, size_t(n));
        // Bytes handed out do not stay behind in the buffer.
        OPENSSL_cleanse(m_block + m_used, size_t(n));
        m_used += n;
        out += n;
        length -= n;
    }
}

double CryptoRandom::next()
{
    unsigned char b[8];
    fill(b, 8);
    std::uint64_t w = 0;
    for (unsigned char c : b)
        w = (w << 8) | c;
    return unitFrom(w);
}

void CryptoRandom::stir(const QByteArray& value)
{
    unsigned char key[KeySize];
    hash2(m_key, KeySize, value.constData(), size_t(value.size()), key);
    std::memcpy(m_key, key, KeySize);
    OPENSSL_cleanse(key, sizeof key);
    // Nothing drawn before the stir is handed out after it.
    OPENSSL_cleanse(m_block, sizeof m_block);
    m_used = BlockSize;
}

QByteArray reservedFillerDigits(RandomSource& random, int count)
{
    QByteArray digits(count, '0');
    for (int i = 0; i < count; ++i)
        digits[i] = char('0' + random.index(9));
    return digits;
}
