#pragma once

#include "platform/ClipboardPort.h"

#include <QByteArray>
#include <QString>

class QClipboard;

// The desktop clipboard as the program uses it: plain text only, marked as a
// secret so clipboard managers and histories do not keep it
// ("x-kde-passwordManagerHint: secret"), and cleared only while it still
// holds what the program put there. What the program copied is remembered as
// a digest, never as the text.
//
// The text on the clipboard is a copy of its own, overwritten once it leaves
// the clipboard (cleared, replaced by the program or by the person, or taken
// by another program), together with every copy read from the clipboard
// that still shares it. Not reached: the conversions Qt makes to hand the
// text to other programs, and what those programs keep.
class SecureClipboard : public ClipboardPort
{
public:
    // The application's clipboard by default; tests may hand another.
    explicit SecureClipboard(QClipboard* clipboard = nullptr);

    // Empties the clipboard, then puts `text` on it (nothing for an empty
    // text). False when the clipboard would not take it.
    bool setText(const QString& text) override;

    // Empties the clipboard if it still holds the program's last text; a text
    // the person copied since is left alone. True when something was removed.
    bool clearOwn() override;

    // Whether the clipboard still holds what the program put there.
    bool holdsOwnText() const;

    static const char* const SecretHintType; // "x-kde-passwordManagerHint"

private:
    QClipboard* clipboard() const;

    QClipboard* m_clipboard = nullptr;
    QByteArray m_digest; // of the last text put there; empty: none
};
