/*
 * Declares the single main window, which acts as the WipeView that WipeEngine reads and drives.
 * The engine reads the chosen directory, the file list with each file's selection state, and the
 * captions from this window. It writes captions, progress bars, the wipe button's caption and tag,
 * logo state, timer switches and control enabling back into it. The window owns its engine and a
 * DialogPrompter. Widget and timer pointers start null and are filled in by the private build
 * steps.
 */
#pragma once

#include "wipe/DialogPrompter.h"
#include "wipe/WipeEngine.h"
#include "wipe/WipeView.h"

#include <QWidget>

// Forward declarations are enough here because the header holds only pointers to these widgets;
// the full definitions are needed only where the members are used.
class QComboBox;
class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tswipe {

// Project widget types are forward-declared for the same reason: only pointers to them are stored.
class DirList;
class FileList;
class WipeButton;

// The one window of TS Wipe: pick a directory, select files, choose a method
// and wipe them. Each control carries its name as objectName.
class FrmWipe : public QWidget, public WipeView {
    Q_OBJECT
public:
    // `prompter` answers message boxes and the folder browser; without one
    // the window shows real dialogs.
    explicit FrmWipe(WipePrompter* prompter = nullptr, QWidget* parent = nullptr);
    ~FrmWipe() override;

    // Hands out the owned engine by reference, so the reference is only valid while this window
    // exists.
    WipeEngine& engine() { return m_engine; }

    // WipeView
    QString directoryPath() const override;
    int fileCount() const override;
    QString fileName(int index) const override;
    bool isFileSelected(int index) const override;
    QString caption(Caption which) const override;
    QString wipeCaption() const override;
    QString wipeTag() const override;
    // These two flags are returned straight from stored members rather than read back from
    // widgets.
    bool logoLit() const override { return m_logoLit; }
    bool exitRequested() const override { return m_exitRequested; }
    void setCaption(Caption which, const QString& text) override;
    void setBar(Bar which, double percent) override;
    void setWipeCaption(const QString& caption) override;
    void setWipeTag(const QString& tag) override;
    void setLogoLit(bool lit) override;
    void setTimerEnabled(Timer which, bool enabled) override;
    void setControlsEnabled(bool enabled) override;
    void reloadFileList() override;
    void processEvents() override;
    MsgAnswer message(const Message& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QLayout* buildHeader(const QFont& bold);
    QLayout* buildDirectorySide();
    QLayout* buildFileSide();
    QLayout* buildPathRow();
    QWidget* buildOptions(const QFont& bold);
    QLayout* buildProgress(const QFont& bold);
    QLayout* buildButtonRow(const QFont& bold);
    void buildTimers();
    void setKeyboardOrder();
    void connectControls();
    void fillDrives();
    void windowLoad();
    QString volumeOf(const QString& path) const;
    int checkedMethod() const;

    void onDriveChanged(int index);
    void onDirectoryChanged(const QString& path);
    void onTypedPath();
    void onBrowse();
    void onFilter();
    void applyFilter();
    void onRemoveDirectory();
    void onFileProperties(int row);
    void onRefreshDirectories();
    void onRefreshFiles();
    void onWipe();
    void onExit();
    void onPathError(int error);
    bool isDriveRoot(const QString& path) const;
    QLabel* captionLabel(Caption which) const;

    // Members are constructed in declaration order, so m_dialogs and m_prompter exist before
    // m_engine is built, and m_engine is destroyed before them.
    DialogPrompter m_dialogs;
    WipePrompter* m_prompter;
    WipeEngine m_engine;

    QComboBox* m_drive = nullptr;          // DRV_MAIN
    DirList* m_dirs = nullptr;             // DIR_MAIN
    FileList* m_files = nullptr;           // FIL_MAIN
    QLineEdit* m_netPath = nullptr;        // TXT_NET
    QPushButton* m_netRefresh = nullptr;   // CMD_NET_REFRESH
    QPushButton* m_browse = nullptr;       // CMD_BROWSE
    QPushButton* m_filterButton = nullptr; // CMD_FILTER
    QLineEdit* m_filter = nullptr;         // MSK_FILTER
    QPushButton* m_removeDir = nullptr;    // CMD_RD
    QPushButton* m_refreshDir = nullptr;   // CMD_REFRESH_DIR
    QPushButton* m_refreshFile = nullptr;  // CMD_REFRESH_FILE
    QGroupBox* m_options = nullptr;        // FRA_OPTIONS
    // Empty braces zero the array, so all three radio-button pointers are null until they are
    // built.
    QRadioButton* m_opt[3] = {};           // OPT_1..OPT_3
    WipeButton* m_wipe = nullptr;          // CMD_WIPE
    WipeButton* m_exit = nullptr;          // CMD_EXIT
    QProgressBar* m_barTotal = nullptr;    // BAR_TOTAL
    QProgressBar* m_barCurrent = nullptr;  // BAR_CURRENT
    QLabel* m_selected = nullptr;          // LBL_SELECTED
    QLabel* m_total = nullptr;             // LBL_TOTAL
    QLabel* m_totalSize = nullptr;         // LBL_TOTAL_SIZE
    QLabel* m_size = nullptr;              // LBL_SIZE
    QLabel* m_time = nullptr;              // LBL_TIME
    QLabel* m_currentFile = nullptr;       // LBL_CURRENT_FILE
    QLabel* m_logo = nullptr;              // PIC_LOGO1
    QTimer* m_mainTimer = nullptr;         // TMR_MAIN
    QTimer* m_blinkTimer = nullptr;        // TMR_BLINK

    // Starts as "/" before any drive is chosen.
    QString m_driveTag = QStringLiteral("/");
    bool m_logoLit = false;
    bool m_exitRequested = false;
    bool m_revertingDrive = false;
};

} // namespace tswipe
