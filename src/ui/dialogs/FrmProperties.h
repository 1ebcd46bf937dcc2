#pragma once

#include "commands/FileAdminCommands.h"

#include <QDialog>

class ValuePanel;

// "Tessarin File Information": the open file's title, size, password state,
// dates and save count. The password shows only while a mouse button is held
// on its panel.
class FrmProperties : public QDialog
{
    Q_OBJECT
public:
    explicit FrmProperties(const ProgramState& state, QWidget* parent = nullptr);

    ValuePanel* passwordPanel() const { return m_password; }

private:
    void showPassword(bool shown);

    FileProperties m_values;
    ValuePanel* m_password = nullptr; // LBL_CURRENT_PASSWORD
};
