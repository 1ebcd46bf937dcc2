#pragma once

#include "commands/AutoTimers.h"
#include "commands/FileCommands.h"

#include <QDialog>

class PictureCheckBox;
class QLineEdit;

// "Configure Auto Timers": the switch and the minutes of the four inactivity
// timers. OK stores them, writes the configuration, restarts the counters
// and runs or stops each timer by its switch.
class FrmAutoTimers : public QDialog
{
    Q_OBJECT
public:
    FrmAutoTimers(CommandContext& c, AutoTimers& timers, QWidget* parent = nullptr);

    PictureCheckBox* checkBox(AutoTimer timer) const { return m_rows[int(timer)].check; }
    QLineEdit* minutesBox(AutoTimer timer) const { return m_rows[int(timer)].minutes; }

    void onOk();

private:
    struct Row
    {
        PictureCheckBox* check = nullptr;
        QLineEdit* minutes = nullptr;
    };
    void showRowState(const Row& row);

    CommandContext& m_c;
    AutoTimers& m_timers;
    Row m_rows[AutoTimerCount];
};
