#pragma once

#include "commands/FileCommands.h"
#include "platform/Volumes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Backup Directory": the folder that backup copies go to, chosen in the
// folder list, by volume, by a typed path or through the folder browser.
// The program directory is never accepted.
class FrmDirectory : public QDialog
{
    Q_OBJECT
public:
    // Starts at `folder`; when that cannot be listed, says so and starts at
    // the home folder instead.
    FrmDirectory(CommandContext& c, const QString& folder, QWidget* parent = nullptr);

    // The folder the list shows: what OK hands back.
    QString folder() const { return m_folder; }

    void onOk();
    void onNetRefresh();
    void onBrowse();

private:
    void fillVolumes();
    // Shows a folder that was checked to be listable.
    void showFolder(const QString& path);
    void onVolumeChanged(int index);
    void onFolderActivated(const QString& path);
    void showPath(const QString& path);

    CommandContext& m_c;
    QList<Volume> m_volumes;
    QString m_folder;
    QString m_volume;                   // the volume of the folder shown
    QTreeWidget* m_folders = nullptr;   // DIR_MAIN
    QComboBox* m_drives = nullptr;      // DRV_MAIN
    QLineEdit* m_net = nullptr;         // TXT_NET
    QPushButton* m_browse = nullptr;    // CMD_BROWSE
    QPushButton* m_refresh = nullptr;   // CMD_NET_REFRESH
    QLabel* m_path = nullptr;           // LBL_PATH
    QPushButton* m_ok = nullptr;        // CMD_OK
};
