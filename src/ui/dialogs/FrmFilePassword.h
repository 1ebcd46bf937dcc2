#pragma once

#include "commands/LockCommands.h"

#include <QDialog>

class QLineEdit;

// "Unlock Window": asks for the open file's password to unlock the main
// window. Each Unlock closes the window with what came of it: a wrong
// password has been counted and said; after the fifth the program must end.
class FrmFilePassword : public QDialog
{
    Q_OBJECT
public:
    // exec() results besides Rejected (Cancel, Esc, the close box).
    enum Outcome { Unlocked = QDialog::Accepted, WrongPassword = 2, TooManyFailures = 3 };

    explicit FrmFilePassword(CommandContext& c, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }

    void onUnlock();

private:
    CommandContext& m_c;
    QLineEdit* m_password = nullptr;
};
