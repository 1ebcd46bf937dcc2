#pragma once

#include <QDialog>

class Cp1252PlainTextEdit;
struct ProgramState;

// FRM_ADD_NOTES: the add/edit dialog's notes window. It edits the dialog's
// notes buffer (ProgramState::notesBuffer), which reaches the entry only when
// the dialog is confirmed. Borderless and modal over the dialog.
class FrmAddNotes : public QDialog
{
    Q_OBJECT
public:
    FrmAddNotes(ProgramState& state, const QString& entryTitle, QWidget* parent = nullptr);

    // Right edges aligned, overlapping the dialog's lower part; the dialog
    // moves first when it hangs over the screen's edge.
    void placeBeside(QWidget* dialog);

private:
    void ok();

    ProgramState& m_state;
    Cp1252PlainTextEdit* m_notes = nullptr;
};
