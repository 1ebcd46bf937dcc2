#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Configuration Password": asked before the configuration window opens
// while a configuration password is required. Accepted only for the right
// password; a wrong one is reported, logged, and closes the window.
class FrmConfigPassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmConfigPassword(CommandContext& c, QWidget* parent = nullptr);
    ~FrmConfigPassword() override;

    void onUnlock();

private:
    CommandContext& m_c;
    QLineEdit* m_password = nullptr;  // TXT_PASSWORD
    QPushButton* m_unlock = nullptr;  // CMD_UNLOCK
};
