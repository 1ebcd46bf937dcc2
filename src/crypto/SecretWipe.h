#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Overwriting secrets kept in Qt's implicitly shared strings before their
// memory goes back to the heap. Qt frees a string's buffer as it is (a copy
// that grows is moved by realloc(), a dropped one freed unwiped), so a secret
// is only gone from memory once someone has overwritten it.
namespace SecretWipe {

// Overwrites the whole buffer `text` refers to with zeros — its characters
// and any spare room before and after them, where earlier, longer contents
// may still lie. `text` keeps its size and its buffer: it reads as that many
// NUL characters (bytes) afterwards.
//
// Only a buffer `text` holds alone is written to. When copies share it, the
// other holders still need their text: nothing is written, and the last
// holder is the one to wipe. Literal (read-only) data is never written
// either. Returns whether the buffer was overwritten (false too for a null
// text, which has no buffer).
bool overwrite(QString& text);
bool overwrite(QByteArray& bytes);

// overwrite(), then empties `text` (null, size 0): a shared buffer is only
// let go of, untouched.
bool wipe(QString& text);
bool wipe(QByteArray& bytes);

// Overwrites the characters of `text` with zeros in place, keeping its size,
// even when copies share the buffer: every one of them reads as many NUL
// characters afterwards. Only for a text whose every copy is known to be
// spent, such as what the program put on the clipboard once that is
// cleared. Literal (read-only) data is left alone.
void overwriteAllCopies(QString& text);

// Appends `more` to `into`, a secret being built. Where `into` has to grow,
// the new buffer is allocated here, the text copied over and the old buffer
// wiped, instead of letting realloc() leave a piece of the secret behind.
void append(QString& into, QStringView more);

} // namespace SecretWipe
