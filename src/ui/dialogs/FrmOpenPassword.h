#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Decrypt Information File": asks for the password of the selected file.
// Decrypt runs the password rule (too short, wrong, the fifth closes the
// file) and, once accepted, the load; Cancel leaves no file open.
class FrmOpenPassword : public QDialog
{
    Q_OBJECT
public:
    FrmOpenPassword(CommandContext& c, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }

    void onUnlock();
    void reject() override; // Cancel, Esc and the close box

private:
    CommandContext& m_c;
    QLineEdit* m_password = nullptr;
    bool m_done = false;
};
