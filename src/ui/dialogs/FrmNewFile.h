#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class PasswordStrengthDisplay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Create a New Information File": title, password twice (or none), with
// the password's strength and signature. Create runs every check in its
// order; the dialog closes once the file exists in memory.
class FrmNewFile : public QDialog
{
    Q_OBJECT
public:
    FrmNewFile(CommandContext& c, QWidget* parent = nullptr);

    void onCreate();
    void reject() override; // Cancel, Esc and the close box

private:
    void passwordChanged();
    void confirmChanged();
    void noPasswordToggled(bool checked);

    CommandContext& m_c;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QCheckBox* m_noPassword = nullptr;
    QCheckBox* m_strong = nullptr; // CHK_STRONG
    QPushButton* m_create = nullptr;
    QLabel* m_lock = nullptr;
    PasswordStrengthDisplay* m_strength = nullptr;
    bool m_done = false;
};
