/*
 * Deciphers triple-DES cipher-feedback data by computing the keystream for up to 512 blocks at
 * once in AVX-512 registers. The constructor expands the three keys into per-round subkey bits and
 * stores the middle key's rounds reversed, so the middle pass deciphers. For each chunk, decrypt
 * gathers the ciphertext block that comes before every block. encryptBlocks transposes these so
 * each register holds one bit position of all blocks, applies the initial permutation, runs the 48
 * rounds in tripleDes, undoes the permutation and transposes back. decrypt then XORs the result
 * into the data. Off x86-64 with GCC or Clang, available() is false and decrypt does nothing.
 */
#include "crypto/TdesBitslice.h"

#include <openssl/crypto.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Only this build target can compile the AVX-512 intrinsics and GCC attributes below; elsewhere
// every bitsliced function is left out.
#define TESSARIN_BITSLICE 1
#include <immintrin.h>
#endif

namespace {

// The tables of the Data Encryption Standard; bit positions count from 1 at
// the most significant bit, as the standard writes them.
constexpr unsigned char kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                   62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                   57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                   61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// E: each of its 48 entries picks a bit of the 32-bit right half, some bits twice, giving six
// inputs for each of the eight S-boxes.
constexpr unsigned char kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                  12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                  22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
// P: l[i] takes S-box output bit kP[i], counted from 1.
constexpr unsigned char kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                  2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// PC1 picks 56 of the 64 key bits, and positions 8, 16, ..., 64 never appear, so the lowest bit of
// each key byte is ignored; the first 28 form C, the rest D.
constexpr unsigned char kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
// PC2 picks 48 of the 56 C and D bits for a round's subkey; the first 24 entries draw only on C
// (1..28), the last 24 only on D (29..56).
constexpr unsigned char kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The rotations add up to 28, so after round 16 both halves are back where PC1 left them.
constexpr unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Indexed [box][row][column], with the row from b1 and b6 and the column from b2..b5, as sboxBit
// reads it.
constexpr unsigned char kSbox[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

// Output bit `o` (0 = most significant) of S-box `j` for the six input bits
// b1..b6, b1 the most significant bit of `in`.
constexpr int sboxBit(int j, int o, int in)
{
    // b1 (bit 5) lands in bit 1 of the row and b6 (bit 0) in bit 0; for in = 33 (100001) the row
    // is 3 and the column 0.
    const int row = ((in >> 4) & 2) | (in & 1);
    const int col = (in >> 1) & 15;
    // o = 0 takes bit 3 of the four-bit entry, and o = 3 takes bit 0.
    return (kSbox[j][row][col] >> (3 - o)) & 1;
}

// An output bit of an S-box is a multiplexer tree over b1, b2 and b3 whose
// eight leaves are functions of b4, b5 and b6. Each leaf is one three-input
// logic instruction; `leaf` (b1 b2 b3) names it and this gives its truth
// table, indexed by (b4 << 2) | (b5 << 1) | b6 as the instruction reads it.
constexpr int leafTable(int j, int o, int leaf)
{
    // Bit t of the table is the S-box output with b1 b2 b3 = leaf and b4 b5 b6 = t; for leaf 5 and
    // t 3 the input is 43 (101011).
    int table = 0;
    for (int t = 0; t < 8; ++t)
        table |= sboxBit(j, o, (leaf << 3) | t) << t;
    return table;
}

// Writes the 16 round subkeys of one 8-byte key, round 0 first, as one bit per byte so tripleDes
// can index a mask with each bit.
void subkeys(const unsigned char* key, unsigned char out[16][48])
{
    // Bit p counts from 1 at the top bit of key[0]: p = 57 is the top bit of key[7].
    auto bit = [key](int p) { return (key[(p - 1) / 8] >> (7 - (p - 1) % 8)) & 1; };
    unsigned char cd[56];
    for (int i = 0; i < 56; ++i)
        cd[i] = static_cast<unsigned char>(bit(kPc1[i]));
    for (int round = 0; round < 16; ++round) {
        // Rotates C (cd[0..27]) and D (cd[28..55]) left by one place per step, each within itself;
        // the bit leaving the front moves to its end.
        for (int s = 0; s < kShifts[round]; ++s) {
            const unsigned char c0 = cd[0];
            const unsigned char d0 = cd[28];
            std::memmove(cd, cd + 1, 27);
            std::memmove(cd + 28, cd + 29, 27);
            cd[27] = c0;
            cd[55] = d0;
        }
        for (int k = 0; k < 48; ++k)
            out[round][k] = cd[kPc2[k] - 1];
    }
    // cd holds key-derived bits and is wiped before it leaves scope.
    OPENSSL_cleanse(cd, sizeof cd);
}

#ifdef TESSARIN_BITSLICE

// 512 blocks per call: eight 64-bit lanes of a register, each carrying one bit of 64 blocks.
constexpr int kLanes = 512;

// 64 x 64 bit matrices, eight side by side (one per 64-bit lane), transposed
// in place: bit (63 - c) of row r and bit (63 - r) of row c trade places.
__attribute__((target("avx512f"))) void transpose(__m512i a[64])
{
    // Six delta-swap stages: j = 32 swaps the off-diagonal 32 x 32 quarters of each lane's matrix,
    // then 16, 8, 4, 2 and 1 work within them. The mask starts on the low 32 bits, and m ^= m <<
    // j, run after j halves, gives 0x0000FFFF0000FFFF for j = 16.
    std::uint64_t m = 0x00000000FFFFFFFFULL;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j) {
        const __m512i mask = _mm512_set1_epi64(static_cast<long long>(m));
        // Visits every row k with bit j clear, paired with row k | j; for j = 16, k runs 0..15 and
        // then jumps from 15 to 32.
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            // t holds the bits where a[k] and a[k | j] >> j differ under the mask. XORing t into
            // a[k], and t shifted back into a[k | j], swaps those bits. The 0xFF write mask keeps
            // all eight lanes.
            const __m512i t = _mm512_and_si512(_mm512_xor_si512(a[k], _mm512_maskz_srli_epi64(0xFF, a[k | j], unsigned(j))), mask);
            a[k] = _mm512_xor_si512(a[k], t);
            a[k | j] = _mm512_xor_si512(a[k | j], _mm512_maskz_slli_epi64(0xFF, t, unsigned(j)));
        }
    }
}

template <int J, int O, int Leaf>
struct LeafTable {
    // A separate constant so the truth table is a compile-time value, which the ternary-logic
    // instruction needs as its immediate.
    static constexpr int value = leafTable(J, O, Leaf);
};

// Forced inline and built for AVX-512, so these helpers fold into sboxes, which is also compiled
// for AVX-512.
#define TESSARIN_AVX512 __attribute__((target("avx512f"), always_inline)) inline

// a ? b : c on every bit.
TESSARIN_AVX512 __m512i choose(__m512i a, __m512i b, __m512i c)
{
    // 0xCA is the truth table indexed by (a << 2) | (b << 1) | c: its high nibble 1100 copies b
    // where a is set, and its low nibble 1010 copies c.
    return _mm512_ternarylogic_epi64(a, b, c, 0xCA);
}

// Output bit O of S-box J on its six bitsliced inputs in[0..5] (b1..b6).
template <int J, int O, int... Leaf>
TESSARIN_AVX512 __m512i sboxOutput(const __m512i* in, std::integer_sequence<int, Leaf...>)
{
    // One ternary-logic instruction per leaf, on b4, b5 and b6; leaf i covers b1 b2 b3 = i.
    const __m512i leaf[8] = {_mm512_ternarylogic_epi64(in[3], in[4], in[5], LeafTable<J, O, Leaf>::value)...};
    // b3 picks between leaves 2i + 1 and 2i, leaving by3[i] for b1 b2 = i.
    const __m512i by3[4] = {choose(in[2], leaf[1], leaf[0]), choose(in[2], leaf[3], leaf[2]),
                            choose(in[2], leaf[5], leaf[4]), choose(in[2], leaf[7], leaf[6])};
    // b2 and then b1 pick among by3, so each output bit costs 8 ternary-logic and 7 select
    // instructions.
    return choose(in[0], choose(in[1], by3[3], by3[2]), choose(in[1], by3[1], by3[0]));
}

template <int J>
TESSARIN_AVX512 void sbox(const __m512i* in, __m512i* out)
{
    const auto leaves = std::make_integer_sequence<int, 8>();
    out[0] = sboxOutput<J, 0>(in, leaves);
    out[1] = sboxOutput<J, 1>(in, leaves);
    out[2] = sboxOutput<J, 2>(in, leaves);
    out[3] = sboxOutput<J, 3>(in, leaves);
}

// The eight S-boxes on 48 bitsliced inputs, giving 32 outputs.
__attribute__((target("avx512f"))) void sboxes(const __m512i x[48], __m512i s[32])
{
    // S-box J reads x[6J..6J + 5] and writes s[4J..4J + 3].
    sbox<0>(x, s);
    sbox<1>(x + 6, s + 4);
    sbox<2>(x + 12, s + 8);
    sbox<3>(x + 18, s + 12);
    sbox<4>(x + 24, s + 16);
    sbox<5>(x + 30, s + 20);
    sbox<6>(x + 36, s + 24);
    sbox<7>(x + 42, s + 28);
}

#undef TESSARIN_AVX512

// Three passes of 16 rounds on the halves L and R (32 registers each).
__attribute__((target("avx512f"))) void tripleDes(__m512i* l, __m512i* r, const unsigned char (*keys)[16][48])
{
    // Key bits select a mask rather than a branch.
    const __m512i keyMask[2] = {_mm512_setzero_si512(), _mm512_set1_epi64(-1)};
    __m512i x[48];
    __m512i s[32];
    // The final permutation of one pass and the initial permutation of the next cancel, so the
    // passes run back to back on the halves.
    for (int pass = 0; pass < 3; ++pass) {
        for (int round = 0; round < 16; ++round) {
            const unsigned char* k = keys[pass][round];
            for (int i = 0; i < 48; ++i)
                x[i] = _mm512_xor_si512(r[kE[i] - 1], keyMask[k[i]]);
            sboxes(x, s);
            for (int i = 0; i < 32; ++i)
                l[i] = _mm512_xor_si512(l[i], s[kP[i] - 1]);
            // Only the pointers trade places, so no registers are copied.
            std::swap(l, r);
        }
        // DES does not swap after round 16; this undoes the last swap, so the pass output stands
        // in the order the next pass takes as L and R.
        std::swap(l, r);
    }
    // x and s hold key-dependent values.
    OPENSSL_cleanse(x, sizeof x);
    OPENSSL_cleanse(s, sizeof s);
}

// The block cipher on up to 512 blocks: `in` and `out` hold big-endian
// 64-bit blocks.
__attribute__((target("avx512f"))) void encryptBlocks(const std::uint64_t* in, std::uint64_t* out, int count,
                                                      const unsigned char (*keys)[16][48])
{
    // rows[row][g] holds block g * 64 + row, so each lane of a register is one 64 x 64 matrix;
    // alignas(64) is what the aligned load needs.
    alignas(64) std::uint64_t rows[64][8];
    __m512i a[64];
    for (int row = 0; row < 64; ++row) {
        for (int g = 0; g < 8; ++g) {
            const int b = g * 64 + row;
            // Blocks past count are zero; their results are computed and then dropped.
            rows[row][g] = b < count ? in[b] : 0;
        }
        a[row] = _mm512_load_si512(rows[row]);
    }
    transpose(a); // a[c]: bit c + 1 of every block

    __m512i half[2][32];
    // After the transpose, block g * 64 + r sits at bit 63 - r of lane g, so block 70 is bit 57 of
    // lane 1. The initial permutation is then just a choice of registers: L takes IP positions
    // 1..32 and R takes 33..64.
    for (int i = 0; i < 32; ++i) {
        half[0][i] = a[kIp[i] - 1];
        half[1][i] = a[kIp[32 + i] - 1];
    }
    // After an odd number of half swaps per pass (17) and three passes, the
    // left half of the result sits in half[1].
    tripleDes(half[0], half[1], keys);
    const __m512i* pre[2] = {half[1], half[0]};
    // Writing output position i of the pre-output to register kIp[i] - 1 applies the inverse of
    // IP, which is the final permutation.
    for (int i = 0; i < 64; ++i)
        a[kIp[i] - 1] = pre[i / 32][i % 32];
    // Back to one block per row and lane, unpacked in the same g * 64 + row order.
    transpose(a);
    for (int row = 0; row < 64; ++row) {
        _mm512_store_si512(rows[row], a[row]);
        for (int g = 0; g < 8; ++g) {
            const int b = g * 64 + row;
            // Only the count real blocks are written, so out may be shorter than 512.
            if (b < count)
                out[b] = rows[row][g];
        }
    }
    OPENSSL_cleanse(rows, sizeof rows);
    OPENSSL_cleanse(half, sizeof half);
    OPENSSL_cleanse(a, sizeof a);
}

std::uint64_t loadBig(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    // Byte 0 becomes the top bit, matching DES bit 1; the swap relies on the little-endian host
    // that the x86-64 guard ensures.
    return __builtin_bswap64(v);
}

#endif

} // namespace

// k2's subkeys are stored in reverse round order, which turns the middle pass into DES decryption
// while tripleDes runs every pass the same way.
TdesCfbBitslice::TdesCfbBitslice(const unsigned char* k1, const unsigned char* k2, const unsigned char* k3)
{
    unsigned char second[16][48];
    subkeys(k1, m_subkeys[0]);
    subkeys(k2, second);
    for (int round = 0; round < 16; ++round)
        std::memcpy(m_subkeys[1][round], second[15 - round], 48);
    subkeys(k3, m_subkeys[2]);
    OPENSSL_cleanse(second, sizeof second);
}

TdesCfbBitslice::~TdesCfbBitslice()
{
    OPENSSL_cleanse(m_subkeys, sizeof m_subkeys);
}

namespace {
// Shared by every instance and thread; atomic so setTurnedOff may run while other threads call
// available().
std::atomic<bool> g_turnedOff{false};
}

void TdesCfbBitslice::setTurnedOff(bool off)
{
    g_turnedOff.store(off);
}

bool TdesCfbBitslice::available()
{
#ifdef TESSARIN_BITSLICE
    // The processor check runs once, on the first call, while the off switch is read on each call.
    static const bool yes = __builtin_cpu_supports("avx512f");
    return yes && !g_turnedOff.load();
#else
    return false;
#endif
}

void TdesCfbBitslice::decrypt(const unsigned char* feedback, unsigned char* data, std::size_t count) const
{
#ifdef TESSARIN_BITSLICE
    // Trailing bytes past a multiple of 8 are left untouched.
    const std::size_t blocks = count / 8;
    std::uint64_t in[kLanes];
    std::uint64_t stream[kLanes];
    // previous carries the ciphertext block before each chunk: feedback for the first chunk, and
    // the last ciphertext block of the chunk before for the rest.
    std::uint64_t previous = loadBig(feedback);
    for (std::size_t first = 0; first < blocks; first += kLanes) {
        const int n = int(blocks - first < std::size_t(kLanes) ? blocks - first : std::size_t(kLanes));
        unsigned char* at = data + first * 8;
        // Block i's keystream is the cipher of ciphertext block i - 1, so in[] is the chunk
        // shifted by one.
        in[0] = previous;
        for (int i = 1; i < n; ++i)
            in[i] = loadBig(at + (i - 1) * 8);
        // Read before the XOR loop overwrites that block with plaintext. For 513 blocks the second
        // chunk has n = 1 and in[0] = ciphertext block 511.
        previous = loadBig(at + (n - 1) * 8);
        encryptBlocks(in, stream, n, m_subkeys);
        for (int i = 0; i < n; ++i) {
            // Plaintext = ciphertext XOR keystream, both as big-endian numbers, then written back
            // as bytes.
            const std::uint64_t plain = loadBig(at + i * 8) ^ stream[i];
            const std::uint64_t bytes = __builtin_bswap64(plain);
            std::memcpy(at + i * 8, &bytes, 8);
        }
    }
    OPENSSL_cleanse(stream, sizeof stream);
#else
    (void)feedback;
    (void)data;
    (void)count;
#endif
}
