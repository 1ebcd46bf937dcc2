#pragma once

#include <QFont>
#include <QLineEdit>

// The bold fixed-pitch font used wherever values must line up (password
// boxes, signatures, the status text). Courier New when installed, otherwise
// the system's fixed font.
QFont monospacedBoldFont(int pointSize = 10);

// Makes a line edit a password box: one "=" per character, bold fixed-pitch
// font, Windows-1252 input only, everything selected when it gains focus, and
// its text kept off the primary selection (keepOffPrimarySelection).
// maxLength 0 leaves the box's limit alone.
void makeMaskedEdit(QLineEdit* edit, int maxLength = 0);

// Keeps a password box's text off the X11 primary selection, whatever its
// echo mode: a box showing its text in clear would otherwise offer every
// selection to any program that asks (Qt publishes it on the mouse release
// that ends a selection and after each key handled while text is selected).
// The selecting keys and the mouse are handled here without publishing;
// should anything else in the box still publish, the selection is taken
// back at once while the program owns it. Dragging the text out is turned
// off. Copy (Ctrl+C) still copies to the clipboard.
void keepOffPrimarySelection(QLineEdit* edit);

// Whether keepOffPrimarySelection() looks after the box.
bool isKeptOffPrimarySelection(const QLineEdit* edit);

// Overwrites the box's text where Qt lets it be reached (see SecretWipe),
// then empties the box, its undo history with it. Qt's own copies cannot be
// reached: the laid-out text of a box showing in clear, single characters in
// the undo steps, and texts already handed to signals.
void wipeLineEdit(QLineEdit* edit);

// Selects the whole text whenever the box gains the focus (by mouse or key).
void selectAllOnFocus(QLineEdit* edit);

// A line edit set up by makeMaskedEdit.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr, int maxLength = 100);
};
