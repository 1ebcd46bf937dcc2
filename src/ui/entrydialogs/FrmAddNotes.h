#pragma once

#include <QDialog>

class NotesEdit;
struct ProgramState;

// FRM_ADD_NOTES: the add/edit dialog's notes window. It edits the dialog's
// notes buffer (ProgramState::notesBuffer), which reaches the entry only when
// the dialog is confirmed. Borderless and modal over the dialog: a blocking
// window, run as a stack object without a parent (runModal(), ui/ModalRun.h).
class FrmAddNotes : public QDialog
{
    Q_OBJECT
public:
    // `entryTitle` as the dialog's title box holds it.
    FrmAddNotes(ProgramState& state, const QString& entryTitle);

    // Right edges aligned, overlapping the dialog's lower part; the dialog
    // moves first when it hangs over the screen's edge.
    void placeBeside(QWidget* dialog);

private:
    void onOk();

    ProgramState& m_state;
    NotesEdit* m_notes = nullptr; // TXT_NOTES
    QString m_loaded;             // the buffer as it came, to see whether it was edited
};
