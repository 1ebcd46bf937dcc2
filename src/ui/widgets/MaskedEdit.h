#pragma once

#include <QFont>
#include <QLineEdit>

// The bold fixed-pitch font used wherever values must line up (password
// boxes, signatures, the status text). Courier New when installed, otherwise
// the system's fixed font.
QFont monospacedBoldFont(int pointSize = 10);

// Makes a line edit a password box: one "=" per character, bold fixed-pitch
// font, Windows-1252 input only, and everything selected when it gains focus.
// maxLength 0 leaves the box's limit alone.
void makeMaskedEdit(QLineEdit* edit, int maxLength = 0);

// Selects the whole text whenever the box gains the focus (by mouse or key).
void selectAllOnFocus(QLineEdit* edit);

// A line edit set up by makeMaskedEdit.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr, int maxLength = 100);
};
