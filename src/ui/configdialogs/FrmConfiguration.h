#pragma once

#include "commands/ConfigurationCommands.h"

#include <QDialog>

class PictureCheckBox;
class QLabel;
class QPushButton;

// "Tessarin Configuration": the fourteen program switches and the backup
// folder. OK stores them and writes TS.CFG; Cancel keeps the settings as
// they were, except a configuration password defined or removed meanwhile.
class FrmConfiguration : public QDialog
{
    Q_OBJECT
public:
    explicit FrmConfiguration(CommandContext& c, QWidget* parent = nullptr);

    PictureCheckBox* box(ConfigOption option) const { return m_boxes[int(option)]; }
    // The backup folder shown; empty for none.
    QString backupFolder() const { return m_backupFolder; }

    void onOk();

private:
    void onRequirePassword(bool on);
    void onChangePassword();
    void onSuggestPassword();
    void onBackup(bool on);
    void onLastOpened(bool on);
    void onBrowse();
    void showBackupFolder();
    // Runs the change window; false when it was cancelled.
    bool runChangePassword();

    CommandContext& m_c;
    std::array<PictureCheckBox*, ConfigOptionCount> m_boxes{}; // PIC_REQUIRE_PASSWORD..PIC_FAIL_ALERT
    QWidget* m_startLockedSquare = nullptr;  // stands in for PIC_START_LOCKED while hidden
    QPushButton* m_changePassword = nullptr; // CMD_CHANGE_PASSWORD
    QPushButton* m_suggestPassword = nullptr;// CMD_SUGGEST_PASSWORD
    QLabel* m_backupDir = nullptr;           // LBL_BACKUP_DIR
    QPushButton* m_browse = nullptr;         // CMD_BROWSE
    QString m_backupFolder;
};
