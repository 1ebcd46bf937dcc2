#pragma once

#include <QWidget>

class BevelPanel;
class Cp1252PlainTextEdit;
class FloodBar;
class MainWindowApi;
class Prompter;
class QLabel;
class QPushButton;
struct ProgramState;

// FRM_NOTES: the main window's notes window. Borderless, not modal, placed
// under the main window; it shows the current entry's notes and how much of
// the 800 characters they use, and writes them on "&Apply" or "&Close".
// Opened through openNotesWindow() (EntryDialogs.h).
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

    QString notesText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textChanged();
    void applyClicked();
    void closeClicked();
    void cancelClicked();
    void copyClicked();
    void finish();
    void setTextByProgram(const QString& text);

    ProgramState& m_state;
    Prompter& m_prompter;
    MainWindowApi& m_main;

    BevelPanel* m_title = nullptr;
    Cp1252PlainTextEdit* m_notes = nullptr;
    QLabel* m_length = nullptr;
    FloodBar* m_bar = nullptr;
    QPushButton* m_update = nullptr;
    bool m_filling = false;
    bool m_finished = false;
};
