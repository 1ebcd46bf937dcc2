#pragma once

#include <QDialog>

class ElidedLabel;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QVBoxLayout;
class StrengthBar;
struct ProgramState;

// FRM_PASSWORDS, "Generated Password Options": edits the generator options.
// Every change takes effect in memory at once (the configuration record of
// the program state) and shows a new example and the options' strength;
// "&OK" also writes the configuration file, "&Cancel" does not (the changes
// stay in memory). Opened through openGeneratorOptions() (EntryDialogs.h).
//
// Lifetime: a blocking window, run as a stack object without a parent
// (runModal(), ui/ModalRun.h).
class FrmPasswords : public QDialog
{
    Q_OBJECT
public:
    FrmPasswords(ProgramState& state, Prompter& prompter);

    // SUB_STRENGTH of the options on screen.
    int optionsRating() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Building, in the order the window reads.
    void buildInstructions(QVBoxLayout* layout);
    void buildUseAndCase(QGridLayout* grid);
    void buildLength(QGridLayout* grid);
    void buildExclude(QGridLayout* grid);
    void buildExampleAndStrength(QGridLayout* grid);
    void buildButtons(QVBoxLayout* layout);
    void loadOptions();
    void connectControls();

    // Handlers.
    void onOptionChanged();
    void onLengthChanged(int length);
    void onExcludeChanged(const QString& text);
    void onExample();
    void onOk();

    void storeControls();

    ProgramState& m_state;
    Prompter& m_prompter;

    QRadioButton* m_letters = nullptr;        // OPT_LETTERS
    QRadioButton* m_numbers = nullptr;        // OPT_NUMBERS
    QRadioButton* m_lettersNumbers = nullptr; // OPT_LN
    QRadioButton* m_upper = nullptr;          // OPT_UPPER
    QRadioButton* m_lower = nullptr;          // OPT_LOWER
    QRadioButton* m_upperLower = nullptr;     // OPT_UL
    QButtonGroup* m_useGroup = nullptr;
    QButtonGroup* m_caseGroup = nullptr;
    QCheckBox* m_special = nullptr;           // CHK_SPECIAL
    QScrollBar* m_length = nullptr;           // HSB_PASSWORD_LENGTH
    QLabel* m_lengthLabel = nullptr;          // LBL_PASSWORD_LENGTH
    QLineEdit* m_exclude = nullptr;           // TXT_EXCLUDE_CHARACTERS
    ElidedLabel* m_example = nullptr;         // LBL_EXAMPLE
    QPushButton* m_newExample = nullptr;      // CMD_EXAMPLE
    StrengthBar* m_strength = nullptr;        // BAR_STRENGTH
    QPushButton* m_ok = nullptr;              // CMD_OK
    QPushButton* m_cancel = nullptr;          // CMD_CANCEL
    QPushButton* m_help = nullptr;            // CMD_HELP
    bool m_loading = true;
};
