/*
 * Wraps libsodium for Argon2id key derivation and XChaCha20-Poly1305, with OpenSSL's
 * ChaCha20-Poly1305 doing the bulk cipher when it is offered and not turned off. Entry points
 * check ready(), which starts libsodium once. deriveKey() checks the key and cost, then runs
 * argon2id() inline or on a worker thread while the caller's callback runs. seal() and open()
 * share one routine that derives a per-call subkey and wipes it before returning.
 */
#include "crypto/StrongCrypto.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <climits>
#include <cstring>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace StrongCrypto {

// The header fixes these sizes without including libsodium; these checks fail the build if
// libsodium's own sizes ever differ.
static_assert(SaltBytes == crypto_pwhash_argon2id_SALTBYTES, "Argon2id salt size");
static_assert(NonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, "XChaCha20-Poly1305 nonce size");
static_assert(KeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES, "XChaCha20-Poly1305 key size");
static_assert(TagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES, "Poly1305 tag size");

namespace {

constexpr quint32 kSmallestMemoryKiB = 8;          // libsodium's least
constexpr quint32 kLargestMemoryKiB = 1024 * 1024; // 1 GiB
constexpr quint32 kMostPasses = 64;

} // namespace

bool ready()
{
    // A function-local static: sodium_init() runs on the first call only, and its success or
    // failure is kept for the whole run.
    static const bool started = sodium_init() >= 0;
    return started;
}

Argon2Params defaultParams()
{
    // Measured with bench/store on two AMD EPYC cores: 128 MiB and 5
    // passes take about 0.5 s for one derivation.
    return Argon2Params{128 * 1024, 5, 1};
}

Argon2Params cheapestParams()
{
    return Argon2Params{kSmallestMemoryKiB, 1, 1};
}

bool usable(const Argon2Params& p)
{
    // cheapestParams() (8 KiB, 1 pass, 1 lane) passes at the lower edge; 2 lanes or 65 passes are
    // refused.
    return p.lanes == 1 && p.memoryKiB >= kSmallestMemoryKiB && p.memoryKiB <= kLargestMemoryKiB
        && p.iterations >= 1 && p.iterations <= kMostPasses;
}

QString describe(const Argon2Params& p)
{
    // Whole mebibytes print as MiB, others as KiB: 131072 gives "128 MiB", 8 gives "8 KiB";
    // plurals apply unless the count is 1.
    const QString memory = p.memoryKiB % 1024 == 0 ? QStringLiteral("%1 MiB").arg(p.memoryKiB / 1024)
                                                   : QStringLiteral("%1 KiB").arg(p.memoryKiB);
    return QStringLiteral("Argon2id (%1, %2 %3, %4 %5)")
        .arg(memory)
        .arg(p.iterations)
        .arg(p.iterations == 1 ? QStringLiteral("pass") : QStringLiteral("passes"))
        .arg(p.lanes)
        .arg(p.lanes == 1 ? QStringLiteral("lane") : QStringLiteral("lanes"));
}

GuardedKey::GuardedKey()
{
    // When libsodium did not start, nothing is allocated and the key stays invalid, which
    // deriveKey() and the cipher calls refuse.
    if (ready())
        m_bytes = static_cast<unsigned char*>(sodium_malloc(KeyBytes));
}

GuardedKey::~GuardedKey()
{
    if (m_bytes)
        sodium_free(m_bytes);
}

GuardedKey::GuardedKey(GuardedKey&& other) noexcept : m_bytes(other.m_bytes)
{
    other.m_bytes = nullptr;
}

GuardedKey& GuardedKey::operator=(GuardedKey&& other) noexcept
{
    // Guards self-move, which would otherwise free the bytes and then keep the freed pointer.
    if (this != &other) {
        if (m_bytes)
            sodium_free(m_bytes);
        m_bytes = other.m_bytes;
        other.m_bytes = nullptr;
    }
    return *this;
}

bool GuardedKey::operator==(const GuardedKey& other) const
{
    // Two empty keys are never equal; sodium_memcmp takes the same time wherever the bytes differ.
    return m_bytes && other.m_bytes && sodium_memcmp(m_bytes, other.m_bytes, KeyBytes) == 0;
}

bool argon2id(unsigned char* out, std::size_t outLength, const char* password, std::size_t passwordLength,
              const unsigned char* salt, const Argon2Params& p)
{
    // libsodium's call takes no lane count, so any other lane count is refused rather than
    // computed differently.
    if (!ready() || p.lanes != 1)
        return false;
    // Memory goes in bytes: 131072 KiB becomes 134217728.
    return crypto_pwhash(out, outLength, password, passwordLength, salt, p.iterations,
                         std::size_t(p.memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

bool deriveKey(GuardedKey& key, const QByteArray& password, const unsigned char* salt, const Argon2Params& params,
               const std::function<void()>& whileWaiting)
{
    // An invalid key or a cost outside usable() fails before any work, so a file's stated cost is
    // bounded.
    if (!key.valid() || !usable(params))
        return false;
    if (!whileWaiting)
        return argon2id(key.data(), KeyBytes, password.constData(), std::size_t(password.size()), salt, params);

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    // The lambda captures locals by reference; that holds because join() below runs before they go
    // out of scope.
    std::thread worker([&] {
        const bool result =
            argon2id(key.data(), KeyBytes, password.constData(), std::size_t(password.size()), salt, params);
        std::lock_guard<std::mutex> lock(mutex);
        ok = result;
        done = true;
        finished.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The lock is released before whileWaiting() runs, so the worker can take it to
            // report; the predicate catches a notify sent before the wait starts.
            if (finished.wait_for(lock, std::chrono::milliseconds(15), [&] { return done; }))
                break;
        }
        whileWaiting();
    }
    worker.join();
    return ok;
}

namespace {

std::atomic<bool> g_openSslOff{false};

// XChaCha20-Poly1305 is ChaCha20-Poly1305 (RFC 8439) under a subkey: the
// HChaCha20 of the key and the nonce's first 16 bytes, with the nonce's last
// 8 bytes after four zero bytes as the nonce. libsodium gives the subkey;
// OpenSSL's ChaCha20-Poly1305 does the bulk, which on processors with wide
// vector units is a few times faster. The result is libsodium's own
// construction, byte for byte. Where OpenSSL does not offer the cipher (a
// build or mode without it), libsodium does all of it.
bool xchachaPoly(bool sealing, unsigned char* data, std::size_t length, unsigned char* tag,
                 const unsigned char* associated, std::size_t associatedLength, const unsigned char* nonce,
                 const GuardedKey& key)
{
    // OpenSSL takes int lengths, so longer input is refused rather than truncated.
    if (!ready() || !key.valid() || length > std::size_t(INT_MAX) || associatedLength > std::size_t(INT_MAX))
        return false;
    unsigned char subkey[crypto_core_hchacha20_OUTPUTBYTES];
    unsigned char shortNonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES] = {};
    crypto_core_hchacha20(subkey, nonce, key.data(), nullptr);
    // Nonce bytes 16 to 23 go to shortNonce bytes 4 to 11, the first four staying zero.
    std::memcpy(shortNonce + 4, nonce + crypto_core_hchacha20_INPUTBYTES, sizeof shortNonce - 4);
    // With OpenSSL off, or its context or cipher unavailable, offered is false and libsodium does
    // the whole operation.
    EVP_CIPHER_CTX* context = g_openSslOff.load() ? nullptr : EVP_CIPHER_CTX_new();
    const bool offered =
        context && EVP_CipherInit_ex(context, EVP_chacha20_poly1305(), nullptr, subkey, shortNonce, sealing) == 1;
    int n = 0;
    unsigned char rest[TagBytes];
    bool ok = false;
    if (offered) {
        // Order matters: associated data is fed with no output, then data is ciphered in place;
        // when opening, the expected tag is set before Final, which fails on a mismatch; when
        // sealing, the tag is read after Final.
        ok = (associatedLength == 0 || EVP_CipherUpdate(context, nullptr, &n, associated, int(associatedLength)) == 1)
            && (length == 0 || EVP_CipherUpdate(context, data, &n, data, int(length)) == 1)
            && (sealing || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, TagBytes, tag) == 1)
            && EVP_CipherFinal_ex(context, rest, &n) == 1
            && (!sealing || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, TagBytes, tag) == 1);
    } else if (sealing) {
        ok = crypto_aead_chacha20poly1305_ietf_encrypt_detached(data, tag, nullptr, data, length, associated,
                                                                associatedLength, nullptr, shortNonce, subkey)
            == 0;
    } else {
        ok = crypto_aead_chacha20poly1305_ietf_decrypt_detached(data, nullptr, data, length, tag, associated,
                                                                associatedLength, shortNonce, subkey)
            == 0;
    }
    // Freed on every path, including a failed init; OpenSSL accepts a null context here.
    EVP_CIPHER_CTX_free(context);
    sodium_memzero(subkey, sizeof subkey);
    sodium_memzero(shortNonce, sizeof shortNonce);
    if (!ok && !sealing)
        sodium_memzero(data, length); // deciphered, or not, but not to be trusted
    return ok;
}

} // namespace

void setOpenSslTurnedOff(bool off)
{
    g_openSslOff.store(off);
}

bool seal(unsigned char* data, std::size_t length, unsigned char* tag, const unsigned char* associated,
          std::size_t associatedLength, const unsigned char* nonce, const GuardedKey& key)
{
    return xchachaPoly(true, data, length, tag, associated, associatedLength, nonce, key);
}

bool open(unsigned char* data, std::size_t length, const unsigned char* tag, const unsigned char* associated,
          std::size_t associatedLength, const unsigned char* nonce, const GuardedKey& key)
{
    // The tag is only read when opening, so dropping const lets both directions share one routine.
    return xchachaPoly(false, data, length, const_cast<unsigned char*>(tag), associated, associatedLength, nonce,
                       key);
}

bool randomBytes(void* to, std::size_t length)
{
    if (!ready())
        return false;
    randombytes_buf(to, length);
    return true;
}

void zero(void* data, std::size_t length)
{
    sodium_memzero(data, length);
}

} // namespace StrongCrypto
