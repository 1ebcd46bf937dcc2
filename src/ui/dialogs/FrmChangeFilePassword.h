#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class PasswordStrengthDisplay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Change File Password": the old password (unless the file has none), the
// new one twice or none at all, with the new one's strength and signature,
// and whether the file is saved in the strong form.
// OK runs every check in its order; the file on disk changes at the next save.
class FrmChangeFilePassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmChangeFilePassword(CommandContext& c, QWidget* parent = nullptr);
    ~FrmChangeFilePassword() override;

    void onOk();
    void reject() override; // Cancel, Esc and the close box

private:
    void onOldChanged();
    void onNewChanged();
    void onConfirmChanged();
    void onNoPasswordToggled(bool checked);
    void clearPasswords();

    CommandContext& m_c;
    bool m_fileHasPassword = false;
    QLineEdit* m_oldPassword = nullptr;  // TXT_OLD_PASSWORD
    QLineEdit* m_newPassword = nullptr;  // TXT_NEW_PASSWORD
    QLineEdit* m_confirm = nullptr;      // TXT_CONFIRM
    QCheckBox* m_noPassword = nullptr;   // CHK_NO_PASSWORD
    QCheckBox* m_strong = nullptr;       // CHK_STRONG
    QPushButton* m_ok = nullptr;         // CMD_OK
    QLabel* m_lock = nullptr;            // PIC_LOCK
    PasswordStrengthDisplay* m_strength = nullptr;
};
