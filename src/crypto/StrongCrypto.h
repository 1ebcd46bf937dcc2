#pragma once

// The strong file form's two primitives, both from libsodium: Argon2id turns
// a password and a random salt into a 32-byte key, and XChaCha20-Poly1305
// enciphers and authenticates the content under that key, a random nonce and
// the file's header as associated data. The key lives in guarded memory:
// kept out of swap and core dumps, fenced by guard pages, zeroed when freed.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace StrongCrypto {

constexpr int SaltBytes = 16;
constexpr int NonceBytes = 24;
constexpr int KeyBytes = 32;
constexpr int TagBytes = 16;

// Whether libsodium started (it is started once, on first use).
bool ready();

// Argon2id's cost: memory in KiB, passes over it, lanes. libsodium computes
// one lane; the count is stored all the same, so a file says what it needs.
struct Argon2Params
{
    quint32 memoryKiB = 0;
    quint32 iterations = 0;
    quint32 lanes = 1;

    bool operator==(const Argon2Params& o) const
    {
        return memoryKiB == o.memoryKiB && iterations == o.iterations && lanes == o.lanes;
    }
    bool operator!=(const Argon2Params& o) const { return !(*this == o); }
};

// The cost new strong files get: 128 MiB and the passes that take about
// half a second on this program's reference machine (two cores).
Argon2Params defaultParams();

// The cheapest cost libsodium accepts, for tests and benchmarks only.
Argon2Params cheapestParams();

// The cost this program agrees to compute for a file: one lane, 8 KiB to
// 1 GiB, 1 to 64 passes. A file asking for more is refused before any work,
// so a crafted one cannot make opening it take hours or all memory.
bool usable(const Argon2Params& params);

// "Argon2id (64 MiB, 3 passes, 1 lane)".
QString describe(const Argon2Params& params);

// 32 bytes in memory from sodium_malloc(): locked out of swap and dumps,
// guard pages around, zeroed by sodium_free(). Move-only.
class GuardedKey
{
public:
    GuardedKey();
    // Holds nothing (allocates nothing) until another key is moved in.
    struct Empty {};
    explicit GuardedKey(Empty) {}
    ~GuardedKey();
    GuardedKey(GuardedKey&& other) noexcept;
    GuardedKey& operator=(GuardedKey&& other) noexcept;
    GuardedKey(const GuardedKey&) = delete;
    GuardedKey& operator=(const GuardedKey&) = delete;

    bool valid() const { return m_bytes != nullptr; }
    unsigned char* data() { return m_bytes; }
    const unsigned char* data() const { return m_bytes; }
    bool operator==(const GuardedKey& other) const;

private:
    unsigned char* m_bytes = nullptr;
};

// Argon2id (version 1.3) of `password` with `salt`, `outLength` bytes into
// `out`. False when libsodium refuses (parameters out of its range, no
// memory).
bool argon2id(unsigned char* out, std::size_t outLength, const char* password, std::size_t passwordLength,
              const unsigned char* salt, const Argon2Params& params);

// The same into `key`. With `whileWaiting`, the work runs on a thread of
// its own and this one calls `whileWaiting` every few milliseconds until it
// ends (a window lets its pending events run there and stays responsive
// through the half second). False as above.
bool deriveKey(GuardedKey& key, const QByteArray& password, const unsigned char* salt,
               const Argon2Params& params, const std::function<void()>& whileWaiting = {});

// XChaCha20-Poly1305 in place: `data` is enciphered where it lies and the
// 16-byte tag goes to `tag`. `associated` is authenticated, not enciphered.
bool seal(unsigned char* data, std::size_t length, unsigned char* tag, const unsigned char* associated,
          std::size_t associatedLength, const unsigned char* nonce, const GuardedKey& key);

// The reverse: true only when the tag matches the key, nonce, associated
// data and every byte; `data` is deciphered in place then, and overwritten
// with zeros otherwise.
bool open(unsigned char* data, std::size_t length, const unsigned char* tag, const unsigned char* associated,
          std::size_t associatedLength, const unsigned char* nonce, const GuardedKey& key);

// Makes seal() and open() leave OpenSSL out while `off`, as where it does
// not offer ChaCha20-Poly1305 (so tests can run that path).
void setOpenSslTurnedOff(bool off);

// Bytes from the operating system's cryptographic source; false when
// libsodium could not start.
bool randomBytes(void* to, std::size_t length);

// Overwrites memory in a way the compiler keeps.
void zero(void* data, std::size_t length);

} // namespace StrongCrypto
