#pragma once

#include <cstddef>

// Deciphering of a three-key triple-DES stream in 64-bit cipher feedback,
// many blocks at a time. In cipher feedback every plaintext block is its
// ciphertext XOR the block cipher applied to the ciphertext block before it,
// so all blocks of a stream can be worked on together. This runs the block
// cipher on 512 blocks at once, one bit of each block per bit of a 512-bit
// register ("bitsliced"), with the AVX-512 instructions of the processor.
// Without them available() is false and the caller uses its usual cipher.
class TdesCfbBitslice
{
public:
    // The three 8-byte keys (encrypt with k1, decrypt with k2, encrypt with k3).
    TdesCfbBitslice(const unsigned char* k1, const unsigned char* k2, const unsigned char* k3);
    ~TdesCfbBitslice();
    TdesCfbBitslice(const TdesCfbBitslice&) = delete;
    TdesCfbBitslice& operator=(const TdesCfbBitslice&) = delete;

    static bool available();
    // Makes available() false while `off` (so tests can run the other path).
    static void setTurnedOff(bool off);

    // Deciphers `count` bytes (a multiple of 8) in place; `feedback` is the
    // ciphertext block before `data` (or the vector at the stream's start).
    void decrypt(const unsigned char* feedback, unsigned char* data, std::size_t count) const;

private:
    // The 48 subkey bits of every round of the three passes, 0 or 1.
    unsigned char m_subkeys[3][16][48];
};
