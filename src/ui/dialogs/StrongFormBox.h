#pragma once

class QCheckBox;
class QGridLayout;
class QWidget;

// The strong-form choice of New File and Change File Password: a check box
// (CHK_STRONG, "&Strong protection") at `row` of column 1 and, under it, the
// line that says what the choice costs (LBL_STRONG_NOTE), which is also the
// box's description for a screen reader. Unchecked.
QCheckBox* addStrongFormBox(QWidget* dialog, QGridLayout* grid, int row);
