#pragma once

#include "commands/FileCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Change File Title": a new title, which renames the file in its folder.
class FrmChangeFileTitle : public QDialog
{
    Q_OBJECT
public:
    explicit FrmChangeFileTitle(CommandContext& c, QWidget* parent = nullptr);

    void onChange();

private:
    CommandContext& m_c;
    QLineEdit* m_title = nullptr;     // TXT_TITLE
    QPushButton* m_change = nullptr;  // CMD_CHANGE
};
