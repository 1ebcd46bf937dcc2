#pragma once

#include <QWidget>

class BevelPanel;
class NotesEdit;
class FloodBar;
class MainWindowApi;
class Prompter;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
struct ProgramState;

// FRM_NOTES: the main window's notes window. Borderless, not modal, placed
// under the main window; it shows the current entry's notes and how much of
// the 800 characters they use, and writes them on "&Apply" or "&Close".
// Opened through openNotesWindow() (EntryDialogs.h).
//
// Lifetime: a window that does not block its opener. Created with `new`, it
// deletes itself when it closes; the main window keeps it through a QPointer.
class FrmNotes : public QWidget
{
    Q_OBJECT
public:
    FrmNotes(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* parent = nullptr);
    ~FrmNotes() override;

    // The main window calls this whenever another entry becomes current:
    // the window shows that entry's notes and title (as the title panel shows
    // it), drops edits not applied yet and disables "&Apply".
    void showEntry(const QString& notes, const QString& titleDisplay);
    // The same for the current entry of the program state.
    void followCurrentEntry();

    // The text as the box holds it (line breaks as LF).
    QString notesText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Building: the title row, the text with its counters, the buttons.
    void buildHead(QFrame* frame, QGridLayout* layout);
    void buildText(QFrame* frame, QGridLayout* layout);
    void buildButtons(QFrame* frame, QGridLayout* layout);
    void connectControls();

    void onTextChanged();
    void onApply();
    void onClose();
    void onCancel();
    void onCopy();
    void finish();
    void setTextByProgram(const QString& storedText);
    // What "&Apply" and "&Close" write: the stored text itself while the
    // user has not typed, otherwise the typed text with CR LF breaks.
    QString textToStore() const;

    ProgramState& m_state;
    Prompter& m_prompter;
    MainWindowApi& m_main;

    QLabel* m_listTitle = nullptr;     // LBL_LIST_TITLE
    BevelPanel* m_title = nullptr;     // LBL_ENTRY_TITLE
    NotesEdit* m_notes = nullptr;      // TXT_NOTES
    QLabel* m_length = nullptr;        // LBL_TEXT_LENGTH
    FloodBar* m_bar = nullptr;         // BAR_MAIN
    QPushButton* m_copy = nullptr;     // CMD_COPY
    QPushButton* m_update = nullptr;   // CMD_UPDATE
    QPushButton* m_cancel = nullptr;   // CMD_CANCEL
    QPushButton* m_ok = nullptr;       // CMD_OK
    QString m_stored;                  // the notes as last loaded or written
    bool m_edited = false;             // typed into since then
    bool m_filling = false;
    bool m_finished = false;
};
