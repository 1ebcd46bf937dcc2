#include "platform/SecureClipboard.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>

const char* const SecureClipboard::SecretHintType = "x-kde-passwordManagerHint";

namespace {

QByteArray digestOf(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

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
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(SecretHintType), QByteArrayLiteral("secret"));
    board->setMimeData(data); // the clipboard owns it from here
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
