#pragma once

#include <QString>

// The clipboard as the commands use it; the program hands them the desktop's
// (SecureClipboard), tests a double.
class ClipboardPort
{
public:
    virtual ~ClipboardPort() = default;
    // Empties the clipboard, then puts `text` there (nothing when empty).
    virtual bool setText(const QString& text) = 0;
    // Empties it only while it still holds what the program put there.
    virtual bool clearOwn() = 0;
};
