#pragma once

#include <QDialog>

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class StrengthBar;
struct ProgramState;

// FRM_PASSWORDS, "Generated Password Options": edits the generator options.
// Every change takes effect in memory at once (the configuration record of
// the program state) and shows a new example and the options' strength;
// "&OK" also writes the configuration file, "&Cancel" does not (the changes
// stay in memory). Opened through openGeneratorOptions() (EntryDialogs.h).
class FrmPasswords : public QDialog
{
    Q_OBJECT
public:
    FrmPasswords(ProgramState& state, Prompter& prompter, QWidget* parent = nullptr);

    // SUB_STRENGTH of the options on screen.
    int optionsRating() const;

Q_SIGNALS:
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void optionChanged();
    void excludeChanged(const QString& text);
    void newExample();
    void storeControls();
    void ok();

    ProgramState& m_state;
    Prompter& m_prompter;

    QRadioButton* m_letters = nullptr;
    QRadioButton* m_numbers = nullptr;
    QRadioButton* m_lettersNumbers = nullptr;
    QRadioButton* m_upper = nullptr;
    QRadioButton* m_lower = nullptr;
    QRadioButton* m_upperLower = nullptr;
    QCheckBox* m_special = nullptr;
    QScrollBar* m_length = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_exclude = nullptr;
    QLabel* m_example = nullptr;
    StrengthBar* m_strength = nullptr;
    bool m_loading = true;
};
