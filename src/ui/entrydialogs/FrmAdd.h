#pragma once

#include "entries/EntryRules.h"

#include <QDialog>
#include <QPointer>

class BevelPanel;
class MainWindowApi;
class PanelButton;
class Prompter;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class UpwardScrollBar;
struct ProgramState;

// FRM_ADD: adds a new entry or changes the current one. The window only
// collects the input and shows it; what OK checks and writes is
// acceptEntry() (EntryRules.h). Opened through openAddEntryDialog() and
// openEditEntryDialog() (EntryDialogs.h).
//
// Lifetime: a window that does not block its opener. It is created with
// `new`, has no QObject parent and deletes itself when it closes; whoever
// keeps it holds a QPointer. The windows it opens itself (its notes window,
// the generator options) block it: they are stack objects run by runModal(),
// closed with it when it closes, and after each of them it checks that it
// still exists before it touches itself again.
class FrmAdd : public QDialog
{
    Q_OBJECT
public:
    FrmAdd(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main);
    ~FrmAdd() override;

    EntryDialogMode mode() const { return m_mode; }

    // Puts the current entry's values into the controls (edit mode).
    void fillFromEntry(const EntryRecord& record);

    // The trimmed password the dialog opened with; taken when first shown.
    QString openingPassword() const { return m_openingPassword; }

    // What the controls hold, as OK reads them.
    EntryInput input() const;

    bool passwordsMasked() const { return m_masked; }

    // TXT_PASSWORD and TXT_PASSWORD2 := a new password from the generator
    // options (CMD_SUGGEST).
    void suggest();
    // TXT_PASSWORD alone := a new password (opening with a suggestion).
    void suggestIntoPasswordOnly();

    // The window that opened this one is going away: close without reaching
    // back into the main window.
    void ownerGone();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Building, in the order the window reads.
    void buildInstructions(QVBoxLayout* outer);
    void buildTextBoxes(QGridLayout* grid);
    void buildPasswordOptions(QGridLayout* grid);
    void buildAssociatedFile(QGridLayout* grid);
    void buildExpiration(QGridLayout* grid);
    void buildButtons(QVBoxLayout* outer);
    void orderTabs();
    void connectControls();
    void fixGeometry();

    // Handlers.
    void onPasswordChanged(const QString& text);
    void onSuggest();
    void onHide();
    void onScramble();
    void onConfigPassword();
    void onChoosePath();
    void onDeletePath();
    void onExpiresToggled(bool ticked);
    void onPickerChanged();
    void onDaysToggled(bool ticked);
    void onDaysMoved(int days);
    void onNotes();
    void onOk();

    void setMasked(bool masked);
    QString generate();
    void scramble();
    void setPath(const QString& path, const QString& parameters);
    void setPickerDate(const QDate& date, bool ticked);
    void expirationEdited();
    void passwordButtonUsed(QWidget* button);
    // Remembers the blocking window this one is running, so that closing
    // this window closes it too.
    void childStarted(QDialog* child) { m_child = child; }
    QDate today() const;

    EntryDialogMode m_mode;
    ProgramState& m_state;
    Prompter& m_prompter;
    MainWindowApi& m_main;

    QLabel* m_instructions = nullptr;      // LBL_INSTRUCTIONS
    QLineEdit* m_title = nullptr;          // TXT_TITLE
    QLineEdit* m_general = nullptr;        // TXT_GENERAL
    QLineEdit* m_userName = nullptr;       // TXT_USER_NAME
    QLineEdit* m_password = nullptr;       // TXT_PASSWORD
    QLineEdit* m_password2 = nullptr;      // TXT_PASSWORD2
    QLineEdit* m_email = nullptr;          // TXT_EMAIL
    QLineEdit* m_url = nullptr;            // TXT_URL
    QPushButton* m_suggest = nullptr;      // CMD_SUGGEST
    QPushButton* m_hide = nullptr;         // CMD_HIDE
    QPushButton* m_scramble = nullptr;     // CMD_SCRAMBLE
    QPushButton* m_configPassword = nullptr; // CMD_CONFIG_PASSWORD
    BevelPanel* m_path = nullptr;          // LBL_APPLICATION_PATH
    QLineEdit* m_commandLine = nullptr;    // TXT_COMMAND_LINE
    QPushButton* m_choosePath = nullptr;   // CMD_PATH
    QPushButton* m_deletePath = nullptr;   // CMD_DELETE
    QCheckBox* m_expires = nullptr;        // CHK_EXPIRATION (the picker's tick box)
    QDateEdit* m_expiration = nullptr;     // DTP_EXPIRATION
    QCheckBox* m_days = nullptr;           // CHK_DAYS
    UpwardScrollBar* m_daysBar = nullptr;  // VSB_DAYS
    QLabel* m_daysLabel = nullptr;         // LBL_DAYS
    PanelButton* m_notes = nullptr;        // CMD_NOTES
    QPushButton* m_add = nullptr;          // CMD_ADD
    QPushButton* m_cancel = nullptr;       // CMD_CANCEL
    QPushButton* m_help = nullptr;         // CMD_HELP

    QString m_openingPassword;
    QString m_keptExpiration; // see EntryInput::keptExpiration
    QPointer<QDialog> m_child;
    bool m_shown = false;
    bool m_masked = false;
    bool m_settingPicker = false; // the program, not the user, is moving the picker
};
