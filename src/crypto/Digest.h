#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

// SHA-1 digest with the four-step use the program relies on: start, hash the
// whole text, finish, read the digest text. The digest text is the five
// 32-bit words H0..H4 as eight upper-case hexadecimal digits each, joined by
// "-" (44 characters). Files store it, so this form must never change.
class Digest
{
public:
    static constexpr int TextLength = 44;

    Digest();
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void start();
    // Feeds bytes; may be called several times between start() and finish(),
    // which digests the concatenation.
    void hash(const char* data, qsizetype length);
    void hash(const QByteArray& bytes) { hash(bytes.constData(), bytes.size()); }
    void finish();
    QString digestText() const { return m_text; }

    // start + hash + finish in one call.
    static QString textOf(const QByteArray& bytes);

    // The placeholder shown before a digest exists.
    static QString placeholder();

private:
    evp_md_ctx_st* m_ctx = nullptr;
    QString m_text;
};
