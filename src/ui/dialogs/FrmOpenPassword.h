#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Decrypt Information File": asks for the password of the file at `path`.
// Decrypt hands the typed password to `check` (too short, wrong, the fifth
// wrong one) and closes once it is accepted or after the fifth; the caller
// opens the file. Cancel closes it with nothing accepted.
class FrmOpenPassword : public QDialog
{
    Q_OBJECT
public:
    FrmOpenPassword(CommandContext& c, const QString& path, PasswordValidator check, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }

    void onUnlock();
    void reject() override; // Cancel, Esc and the close box

private:
    PasswordValidator m_check;
    QLineEdit* m_password = nullptr;
    bool m_done = false;
};
