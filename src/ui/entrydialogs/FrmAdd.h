#pragma once

#include "entries/EntryRules.h"

#include <QDialog>

class MainWindowApi;
class PanelButton;
class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class BevelPanel;
struct ProgramState;

// FRM_ADD: adds a new entry or changes the current one. The window only
// collects the input and shows it; what OK checks and writes is
// acceptEntry() (EntryRules.h). Opened through openAddEntryDialog() and
// openEditEntryDialog() (EntryDialogs.h).
class FrmAdd : public QDialog
{
    Q_OBJECT
public:
    FrmAdd(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main,
           QWidget* parent = nullptr);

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

Q_SIGNALS:
    // "&Help" (and F1): the owner opens the manual.
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void setMasked(bool masked);
    QString generate();
    void scramble();
    void configurePassword();
    void choosePath();
    void clearPath();
    void setPath(const QString& path, const QString& parameters);
    void pickerChanged();
    void daysTicked(bool ticked);
    void daysMoved(int days);
    void setPickerDate(const QDate& date, bool ticked);
    void editNotes();
    void ok();
    void passwordButtonUsed();
    QDate today() const;

    EntryDialogMode m_mode;
    ProgramState& m_state;
    Prompter& m_prompter;
    MainWindowApi& m_main;

    QLabel* m_instructions = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_general = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_password2 = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_url = nullptr;
    QPushButton* m_suggest = nullptr;
    QPushButton* m_hide = nullptr;
    QPushButton* m_scramble = nullptr;
    QPushButton* m_configPassword = nullptr;
    BevelPanel* m_path = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QPushButton* m_choosePath = nullptr;
    QPushButton* m_deletePath = nullptr;
    QCheckBox* m_expires = nullptr;
    QDateEdit* m_expiration = nullptr;
    QCheckBox* m_days = nullptr;
    QScrollBar* m_daysBar = nullptr;
    QLabel* m_daysLabel = nullptr;
    PanelButton* m_notes = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;

    QString m_openingPassword;
    bool m_shown = false;
    bool m_masked = false;
    bool m_settingPicker = false; // the program, not the user, is moving the picker
    bool m_finished = false;
};
