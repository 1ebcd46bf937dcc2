/*
 * Adds the strong-form check box at `row` and its wrapped note at `row + 1`, both in column 1 of
 * the caller's grid, so the caller lays out its next controls from `row + 2`. The note text is
 * both the visible line and the box's accessible description.
 */
#include "ui/dialogs/StrongFormBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

QCheckBox* addStrongFormBox(QWidget* dialog, QGridLayout* grid, int row)
{
    auto* box = new QCheckBox(QStringLiteral("&Strong protection (Argon2id, XChaCha20-Poly1305)"), dialog);
    box->setObjectName(QStringLiteral("CHK_STRONG"));
    const QString note = QStringLiteral("A file with strong protection opens only in this version of Tessarin and later.");
    box->setToolTip(QStringLiteral("Makes a stolen copy of the file far harder to attack by guessing its password"));
    box->setAccessibleDescription(note);
    auto* line = new QLabel(note, dialog);
    line->setObjectName(QStringLiteral("LBL_STRONG_NOTE"));
    line->setWordWrap(true);
    grid->addWidget(box, row, 1);
    grid->addWidget(line, row + 1, 1);
    return box;
}
