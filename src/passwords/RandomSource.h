#pragma once

#include <QByteArray>

#include <cstdint>

struct evp_cipher_ctx_st;

// A uniform source of values in [0, 1). Besides drawing, a value can be
// stirred in: the new state depends on that value and on the old state.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    virtual void stir(const QByteArray& value) = 0;

    // A position 0..n-1 from one draw, as Int(r * n).
    int index(int n) { return int(next() * n); }
};

// `count` digits "0" to "8", one draw each: a new file's Reserved filler.
QByteArray reservedFillerDigits(RandomSource& random, int count);

// A repeatable generator: after restart(v) the sequence depends on v only.
// The seed mixing uses it for its internal restarts; nothing secret is ever
// drawn from it. Any text is a valid seed: it is hashed whole, so long digit
// texts keep every digit's influence (a conversion to a floating-point number
// would keep only the first sixteen or so).
class SeededRandom : public RandomSource
{
public:
    SeededRandom();
    explicit SeededRandom(const QByteArray& value) { restart(value); }

    void restart(const QByteArray& value);
    double next() override;
    void stir(const QByteArray& value) override;

private:
    void setState(const unsigned char* digest32);
    std::uint64_t m_s[4];
};

// The generator that passwords, scrambles and file filler are drawn from: a
// ChaCha20 key stream, keyed from the operating system's random source when it
// is created and re-keyed after every block it hands out, so a past output
// cannot be recovered from the current state. Stirring in a value re-keys it
// from the old key and that value; the value adds nothing an observer could
// use, because the old key is secret.
class CryptoRandom : public RandomSource
{
public:
    // Throws std::runtime_error when the operating system gives no random
    // bytes; the program cannot make safe passwords without them.
    CryptoRandom();
    ~CryptoRandom() override;
    CryptoRandom(const CryptoRandom&) = delete;
    CryptoRandom& operator=(const CryptoRandom&) = delete;

    double next() override;
    void stir(const QByteArray& value) override;

    // Raw random bytes from the same stream.
    void fill(unsigned char* out, int length);

private:
    static constexpr int KeySize = 32;
    static constexpr int BlockSize = 1024;

    void refill();

    evp_cipher_ctx_st* m_ctx = nullptr;
    unsigned char m_key[KeySize];
    unsigned char m_block[BlockSize];
    int m_used = BlockSize;
};
