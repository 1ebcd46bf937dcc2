#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class StrengthBar;

// "Change Configuration Password": defines the configuration password, or
// changes it after the old one. OK runs the checks in their order and stores
// the new value in memory at once, whatever the configuration window does
// afterwards.
class FrmChangeConfigPassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmChangeConfigPassword(CommandContext& c, QWidget* parent = nullptr);
    ~FrmChangeConfigPassword() override;

    // A password was defined when the window opened (the old box is in use).
    bool definedBefore() const { return m_definedBefore; }

    void onOk();
    void reject() override;

private:
    void clearPasswords();

    CommandContext& m_c;
    bool m_definedBefore = false;
    QLineEdit* m_oldPassword = nullptr;  // TXT_OLD_PASSWORD
    QLineEdit* m_newPassword = nullptr;  // TXT_NEW_PASSWORD
    QLineEdit* m_confirm = nullptr;      // TXT_CONFIRM
    StrengthBar* m_strength = nullptr;   // BAR_STRENGTH
    QPushButton* m_ok = nullptr;         // CMD_OK
};
