#pragma once

#include <QByteArray>
#include <QString>

#include <array>

struct evp_cipher_ctx_st;

// Three-key triple DES (encrypt-decrypt-encrypt) in 64-bit cipher feedback.
//
// Keys and the initialisation vector are set as texts of 16 hexadecimal
// digits and read back exactly as set; a text that is not 16 hexadecimal
// digits counts as missing. The feedback register starts from the vector
// when the vector is set and on desReset(), and otherwise carries over from
// call to call, so consecutive records form one continuous stream.
class TdesCipher
{
public:
    enum Status { Ok = 0, MissingKey = 1, BadCount = 2, Failed = 3 };

    TdesCipher();
    ~TdesCipher();
    TdesCipher(const TdesCipher&) = delete;
    TdesCipher& operator=(const TdesCipher&) = delete;

    void desReset();
    // Starts the feedback register from `block` (8 bytes) instead of the
    // vector: deciphering can begin at any block of a stream once the
    // ciphertext block before it is known.
    void setFeedback(const unsigned char* block);

    void setCipherKey(const QString& hex) { setKeyText(0, hex); }
    void setCipherKey2(const QString& hex) { setKeyText(1, hex); }
    void setCipherKey3(const QString& hex) { setKeyText(2, hex); }
    void setInitVector(const QString& hex);
    QString cipherKey() const { return m_keyText[0]; }
    QString cipherKey2() const { return m_keyText[1]; }
    QString cipherKey3() const { return m_keyText[2]; }
    QString initVector() const { return m_ivText; }

    // Transform the first `count` bytes of `text` in place. A count that is
    // not a multiple of 8, is negative or exceeds the text, or a missing key
    // or vector, transforms nothing and gives a nonzero status.
    int encryptString(QByteArray& text, qsizetype count);
    int decryptString(QByteArray& text, qsizetype count);

    // The same on raw memory (count a multiple of 8).
    int encrypt(char* data, qsizetype count);
    int decrypt(char* data, qsizetype count);

    static bool parseHexKey(const QString& hex, unsigned char out[8]);

private:
    void setKeyText(int which, const QString& hex);
    bool ready() const;
    int run(char* data, qsizetype count, bool encrypting);

    std::array<QString, 3> m_keyText;
    std::array<std::array<unsigned char, 8>, 3> m_key{};
    std::array<bool, 3> m_keyValid{};
    QString m_ivText;
    std::array<unsigned char, 8> m_iv{};
    bool m_ivValid = false;

    std::array<unsigned char, 8> m_feedback{};
    evp_cipher_ctx_st* m_ctx = nullptr;
    int m_ctxMode = -1; // -1: needs init, 0: decrypting, 1: encrypting
};
