#include "platform/SecureClipboard.h"

#include "crypto/SecretWipe.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>

const char* const SecureClipboard::SecretHintType = "x-kde-passwordManagerHint";

namespace {

QByteArray digestOf(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    SecretWipe::wipe(bytes);
    return digest;
}

// The clipboard's content: a copy of the text of its own, overwritten when
// the clipboard lets go of it. Copies read from the clipboard share that
// buffer and are overwritten with it: what left the clipboard is spent.
class SecretMimeData : public QMimeData
{
public:
    explicit SecretMimeData(const QString& text)
        : m_text(text.constData(), text.size())
    {
        setText(m_text);
        setData(QString::fromLatin1(SecureClipboard::SecretHintType), QByteArrayLiteral("secret"));
    }
    ~SecretMimeData() override { SecretWipe::overwriteAllCopies(m_text); }

private:
    QString m_text;
};

} // namespace

SecureClipboard::SecureClipboard(QClipboard* clipboard)
    : m_clipboard(clipboard)
{
}

QClipboard* SecureClipboard::clipboard() const
{
    return m_clipboard ? m_clipboard : QGuiApplication::clipboard();
}

bool SecureClipboard::setText(const QString& text)
{
    QClipboard* board = clipboard();
    if (!board)
        return false;
    board->clear();
    m_digest.clear();
    if (text.isEmpty())
        return true;
    board->setMimeData(new SecretMimeData(text)); // the clipboard owns it from here
    m_digest = digestOf(text);
    return board->text() == text;
}

bool SecureClipboard::holdsOwnText() const
{
    QClipboard* board = clipboard();
    return board && !m_digest.isEmpty() && digestOf(board->text()) == m_digest;
}

bool SecureClipboard::clearOwn()
{
    const bool own = holdsOwnText();
    if (own)
        clipboard()->clear();
    m_digest.clear();
    return own;
}
