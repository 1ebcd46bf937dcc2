#pragma once

#include "platform/SecureClipboard.h"
#include "platform/CommandHost.h"
#include "commands/FileCommands.h"
#include "platform/MainWindowApi.h"
#include "ui/output/PrintCommands.h"
#include "entries/Expirations.h"
#include "platform/Launcher.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <vector>

class AutoTimers;
class BevelPanel;
class QActionGroup;
class MainTimerActions;
class SessionWatch;
class EntryListModel;
class EntryView;
class FloodBar;
class FrmAdd;
class FrmExpirations;
class FrmSearch;
class FrmNotes;
class FrmPrograms;
class QtPrompter;
class QLabel;
class QListView;
class QMenu;
class QTimer;
class QToolButton;
struct ProgramState;

// FRM_MAIN, the program's only top-level window: menus, tool bar, the entry
// list and the view of the current entry, the status panel of long work and
// the status bar. It runs the file commands through their logic and shows
// the dialogs they lead to.
class FrmMain : public QMainWindow, public MainWindowApi, public CommandHost
{
    Q_OBJECT
public:
    // `prompter` null: real message boxes and file dialogs.
    explicit FrmMain(ProgramState& state, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    CommandContext& context() { return m_ctx; }
    Prompter& prompter() { return *m_prompter; }

    // The load of the window: position, "PROGRAM LOADED", date and time in
    // the status bar, tool tips; then it is shown.
    void loadAndShow();

    // What an activation runs: topmost again, then start-up while it has not
    // run (queued, so it runs outside the activation event).
    void activated();

    // Runs a command by the objectName of its menu item or tool-bar button,
    // as a click does; false for a name the window does not have.
    bool runCommand(const QString& name);
    QAction* action(const QString& name) const;
    // Whether a menu item or tool-bar button has a command of its own.
    bool hasCommand(const QObject* control) const { return m_handlers.contains(control); }

    // MNU_EXIT: every other window closes, then this one (its close runs the
    // shutdown).
    void exitProgram();

    // After the configuration changed (the configuration dialog's OK): the
    // tray, the timers and every other switch that follows a setting.
    void configurationChanged();
    bool unloaded() const { return m_unloaded; }

    // The view's state for tests and the bench.
    EntryListModel* listModel() const;
    QListView* list() const;
    EntryView* entryView() const { return m_view; }
    bool hideItemsOn() const { return m_hideChecked; }
    bool largeView() const { return m_largeChecked; }
    bool topmost() const { return m_topmost; }

    // ---- MainWindowApi
    void SUB_ENABLE(bool enabled) override;
    void setNoFileState() override;
    std::shared_ptr<MainHoldCount> holds() override { return m_holdCount; }
    // Whether a command may run now: nothing holds the window and it is not
    // locked. The lock's own routes (the lock button, Ctrl+L, the tray's
    // lock, restore and exit) are the only ones open while it is locked.
    bool commandsOpen() const;
    void dropTopmost() override;
    void rebuildList(int tableIndex) override;
    void showEntryCount(int count) override;
    void setFileTitle(const QString& title) override;
    QString currentEntryTitleText() const override;
    void setNotesButtonEnabled(bool enabled) override;
    void refreshNotesIndicator() override;
    void armClipboardIndicator() override;
    void copyToClipboard(const QString& text) override;
    QRect mainGeometry() const override;
    void moveMain(int left, int top) override;
    bool alwaysOnTop() const override { return m_topmost; }

    // ---- CommandHost
    void askOpenPassword(const QString& path, const PasswordValidator& check) override;
    bool showNewFile() override;
    void showAddEntry() override;
    void showWelcome() override;
    void clearView() override;
    void setNewFileState() override;
    void greyNotesIndicator() override;
    void notesWindowBeforeOpen() override;
    void notesWindowAfterLoad() override;
    void notesWindowNewFile() override;
    void minimizeMain() override;
    bool mainMinimized() const override;
    bool mainVisible() const override;
    void showMain() override;
    void hideMain() override;
    void focusMain() override;
    void lowerMain() override;
    void toggleOnTop() override;
    void toggleHideItems() override;
    void setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption, bool enabled) override;
    void setSplashChecked(bool checked) override;
    void clearClipboard() override;

    // ---- Window lock, tray and auto timers (FrmMainLock.cpp)
    // SUB_LOCK: locks the window while a file with a password is shown, or,
    // when it is locked, offers the unlock window.
    void SUB_LOCK();
    // Before locking while the window is in the tray: the counters, the
    // locked icon in the window and the tray.
    void SUB_TRAY_LOCKED();
    bool windowLocked() const;
    AutoTimers& autoTimers() { return *m_autoTimers; }
    QMenu* trayMenu() const { return m_trayMenu; }
    bool trayIconShown() const;
    bool inTray() const { return m_inTray; }
    // Whether the desktop has a tray; tests stand in for one.
    void setTrayProbe(std::function<bool()> probe) { m_trayProbe = std::move(probe); }
    // LockAndTimers
    void lockWindow() override;
    void startAutoTimers() override;
    void stopFileTimers() override;
    void removeTrayIcon() override;
    // ---- Activity log and printing (FrmMainOutput.cpp)
    // Where the print commands send their reports; null (the default): the
    // system's print dialog. Tests and the bench print into a PDF file.
    void setPrintTarget(PrintTarget* target) { m_printTarget = target; }
    // The field selection the next entry print starts with.
    const FieldSelection& printFields() const { return m_printFields; }

Q_SIGNALS:
    // The shutdown has run; the process may end.
    void programUnloaded();
    // The window was locked or unlocked. Windows that show entry data close
    // or empty themselves on a lock.
    void lockChanged(bool locked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Building.
    void buildFileMenu();
    void buildEditMenu();
    void buildOptionsMenu();
    void buildProgramsMenu();
    void buildHelpMenu();
    void buildPopupMenus();
    void buildToolBar();
    void buildView();
    void buildStatus();
    QMenu* addMenu(const QString& caption, const char* name);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {},
                     bool enabled = true);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                        std::function<void()> handler);
    enum class Availability { WithFile, Always };
    QToolButton* addTool(const char* name, const char* icon, const QString& tip, QAction* command,
                         Availability availability);
    // The one gate every menu item, tool-bar button, shortcut, tray item and
    // screen-reader action passes: a refused command does nothing at all.
    void runHandlerOf(const QObject* control);
    bool commandOpen(const QObject* control) const;
    // The menu items and the menus themselves follow commandsOpen(), so a
    // screen reader reads them as disabled while held or locked.
    void updateCommandGate();
    void holdsChanged(bool held);
    // `handler` run only while commands are open (the entry view's buttons,
    // panels and keys).
    std::function<void()> gated(std::function<void()> handler);
    void setCommand(const QObject* control, std::function<void()> handler);

    // Commands owned by the window.
    void onOnTopMenu();
    void onOnTopTool();
    void onToolTipsMenu();
    void onLargeViewMenu();
    void onHideMenu();
    void onSplashMenu();
    void onEncryptionMenu();
    void onPropertiesMenu();
    void onChangePasswordMenu();
    void onChangeFileTitleMenu();
    void onCopyList();
    void onClearList();
    // Selects the row of `tableIndex` (line 0 when -1) and shows its entry.
    void selectEntry(int tableIndex);
    void showEmptiedList();
    void onAddEntry();
    void onEditEntry();
    void onDeleteEntry();
    void onNotes();
    void onNotesReleased();
    void onGeneratorOptions();

    // Help: MNU_HELP_CONTENTS, CMD_HELP and F1 here.
    void onHelpContents();

    bool editMenuEnabled() const;
    bool handleKey(QObject* watched, QKeyEvent* key);

    // ---- Configuration windows
    void onConfigurationMenu();

    void applyTopmost(bool on);
    void closeOtherWindows();
    void placeOnScreen();
    void showClock();
    // The keyboard goes back where the user was: the control that had it
    // before a dialog, else the list.
    void returnFocus();

    // The entry view.
    void showCurrentEntry();
    void showExpiry(int index);
    void showNotesIndicator(int index);
    void typeToFind(const QString& character);
    void onPasswordPressed();
    void onPasswordReleased();
    void resetLockAndExitCounters();
    void clearToolTips();

    ProgramState& m_state;
    std::unique_ptr<QtPrompter> m_ownPrompter;
    Prompter* m_prompter = nullptr;
    SecureClipboard m_clipboard;
    CommandContext m_ctx;

    QHash<const QObject*, std::function<void()>> m_handlers; // by menu item or tool-bar button

    QMenu* m_fileMenu = nullptr;                // MNU_FILE
    QMenu* m_editMenu = nullptr;                // MNU_EDIT
    QMenu* m_optionsMenu = nullptr;             // MNU_OPTIONS
    QMenu* m_programsMenu = nullptr;            // MNU_PROGRAMS
    QMenu* m_helpMenu = nullptr;                // MNU_HELP
    QMenu* m_trayMenu = nullptr;                // MNU_TRAY
    QMenu* m_filesMenu = nullptr;               // MNU_FILES
    QAction* m_newItem = nullptr;               // MNU_NEW
    QAction* m_openItem = nullptr;              // MNU_OPEN
    QAction* m_closeItem = nullptr;             // MNU_CLOSE
    QAction* m_saveItem = nullptr;              // MNU_SAVE
    QAction* m_saveAsItem = nullptr;            // MNU_SAVE_AS
    QAction* m_floppyItem = nullptr;            // MNU_FLOPPY
    QAction* m_otherItem = nullptr;             // MNU_OTHER
    QAction* m_databaseItem = nullptr;          // MNU_DATABASE
    QAction* m_importItem = nullptr;            // MNU_IMPORT
    QAction* m_propertiesItem = nullptr;        // MNU_PROPERTIES
    QAction* m_deleteFileItem = nullptr;        // MNU_DELETE_FILE
    QAction* m_printAllItem = nullptr;          // MNU_PRINT_ALL
    QAction* m_printCurrentItem = nullptr;      // MNU_PRINT_CURRENT
    QAction* m_printTitlesItem = nullptr;       // MNU_PRINT_TITLES
    QAction* m_emailItem = nullptr;             // MNU_EMAIL
    QAction* m_searchItem = nullptr;            // MNU_SEARCH
    QAction* m_copyAllItem = nullptr;           // MNU_COPY_ALL_ENTRIES
    QAction* m_copyEntryItem = nullptr;         // MNU_COPY_ENTRY
    QAction* m_clearClipboardItem = nullptr;    // MNU_CLEAR_CLIPBOARD
    QAction* m_deleteConfirmItem = nullptr;     // MNU_DELETE_CONFIRM
    BevelPanel* m_clipboardIndicator = nullptr; // PAN_CLIPBOARD
    QAction* m_lockWindowItem = nullptr;        // MNU_LOCK_WINDOW
    QAction* m_onTopItem = nullptr;             // MNU_ON_TOP
    QAction* m_hideItem = nullptr;              // MNU_HIDE
    QAction* m_largeViewItem = nullptr;         // MNU_LARGE_VIEW
    QAction* m_splashItem = nullptr;            // MNU_SPLASH
    QAction* m_configurationItem = nullptr;     // MNU_CONFIGURATION
    QAction* m_changePasswordItem = nullptr;    // MNU_CHANGE_PASSWORD
    QAction* m_changeFileTitleItem = nullptr;   // MNU_CHANGE_FILE_TITLE
    QAction* m_viewLogItem = nullptr;           // MNU_VIEW_LOG
    QAction* m_viewExpirationsItem = nullptr;   // MNU_VIEW_EXPIRATIONS
    QAction* m_programItem = nullptr;           // MNU_PROGRAM
    QAction* m_programSlots[5] = {};            // MNU_P1..MNU_P5
    QAction* m_loadBrowserItem = nullptr;       // MNU_LOAD_BROWSER
    QAction* m_helpContentsItem = nullptr;      // MNU_HELP_CONTENTS
    QAction* m_aboutItem = nullptr;             // MNU_ABOUT
    QAction* m_toolTipsItem = nullptr;          // MNU_TOOL_TIPS
    QAction* m_trayProgramSlots[5] = {};        // MNU_TRAY_P1..MNU_TRAY_P5
    std::vector<QAction*> m_fileItems;          // the items SUB_ENABLE switches, in its order

    QWidget* m_focusHolder = nullptr;           // PIC_FOCUS
    QWidget* m_toolBar = nullptr;               // PAN_TOOL_BAR
    std::vector<QToolButton*> m_tools;          // CMD_NEW..CMD_ABOUT
    std::vector<QToolButton*> m_alwaysTools;    // the tools enabled without a file
    QToolButton* m_filesTool = nullptr;         // CMD_FILES
    QToolButton* m_lockTool = nullptr;          // PAN_LOCK
    BevelPanel* m_led = nullptr;                // PAN_LED
    EntryView* m_view = nullptr;                // PAN_VIEW
    QWidget* m_statusPanel = nullptr;           // panStatus
    BevelPanel* m_statusLabel = nullptr;        // LBL_STATUS
    FloodBar* m_bar = nullptr;                  // BAR_MAIN
    QLabel* m_statusPanels[3] = {};             // STA_PANEL_1..STA_PANEL_3
    QTimer* m_clockTimer = nullptr;             // keeps the date and time panels current
    QPointer<FrmNotes> m_notes;                 // FRM_NOTES while open
    QPointer<FrmAdd> m_entryDialog;             // FRM_ADD while open
    QPointer<QWidget> m_focusBeforeDisable;
    std::shared_ptr<MainHoldCount> m_holdCount; // every hold on this window
    QActionGroup* m_commandGate = nullptr;      // every item but the lock's own routes

    bool m_topmost = false;
    // The check marks of the switches, as the commands see them before a
    // click (a checkable menu item has already flipped its own mark).
    bool m_onTopChecked = false;
    bool m_hideChecked = false;
    bool m_largeChecked = false;
    bool m_tipsChecked = true;
    bool m_unloaded = false;
    bool m_activationQueued = false;
    bool m_inStartup = false;
    bool m_revealing = false;
    bool m_notesWaitForOpen = false;            // the notes window emptied for the file being opened

    // ---- Window lock, tray and auto timers (FrmMainLock.cpp)
    friend class MainTimerActions;
    void buildLockAndTray();
    void onLockCommand();
    void onTimersMenu();
    void onTrayLock();
    void onTrayRestore();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void restoreFromTray();
    void lockView();
    void unlockView();
    void offerUnlock();
    void setTrayLockCaption();
    void windowStateChanged(Qt::WindowStates oldState);
    void toMinimized();
    void toRestored();
    void onLedTick();
    void onSessionLock();
    // Every lock that does not come from the user's own lock command: at
    // once when nothing holds the window, else as soon as the last hold is
    // given back (the expired-entries window steps aside for it).
    // `trayIcon`: a window in the tray shows the locked icon there first.
    void requestLock(bool trayIcon);
    bool lockMustWait() const;
    void lockWhenFree();
    bool trayAvailable() const;
    // While locked: the menu shortcuts stay quiet, Ctrl+L offers the unlock.
    bool lockedKeys(QObject* watched, QEvent* event);
    // Held by shared_ptr: their types are complete only in FrmMainLock.cpp.
    std::shared_ptr<MainTimerActions> m_timerActions;
    std::shared_ptr<AutoTimers> m_autoTimers;
    QTimer* m_autoTimerTicks[4] = {};           // TMR_AUTO_SAVE, _LOCK_WINDOW, _CLEAR_CLIPBOARD, TMR_AUTO_EXIT
    QTimer* m_ledTimer = nullptr;               // TMR_LED
    QSystemTrayIcon* m_tray = nullptr;          // the tray icon (id 1)
    QAction* m_trayBrowserItem = nullptr;       // MNU_TRAY_LOAD_BROWSER
    QAction* m_trayLockItem = nullptr;          // MNU_TRAY_LOCK
    QAction* m_trayRestoreItem = nullptr;       // MNU_TRAY_RESTORE
    QAction* m_trayExitItem = nullptr;          // MNU_TRAY_EXIT
    QAction* m_trayWipeItem = nullptr;          // MNU_TRAY_WIPE
    QLabel* m_unlockInstructions = nullptr;     // lblUnlockInstructions
    SessionWatch* m_sessionWatch = nullptr;
    std::function<bool()> m_trayProbe;
    bool m_inTray = false;
    bool m_lockPending = false;                 // a lock asked for while the window was held
    QTimer* m_lockRetry = nullptr;              // looks again while a message box keeps it waiting
    // ---- Activity log and printing (FrmMainOutput.cpp)
    void onPrintAll();
    void onPrintCurrent();
    void onPrintTitles();
    void onViewLog();
    PrintContext printContext();
    PrintTarget* m_printTarget = nullptr;
    FieldSelection m_printFields;
    // ---- Search and expirations (FrmMainFinding.cpp)
public:
    // FRM_EXPIRATIONS over the open file (after an open, the menu, the
    // day-change check); true when it showed itself.
    bool showExpirations() override;
    // One tick of the day-change check (TMR_AUTO_EXPIRE, every ten seconds).
    void checkDayChange();
    // The search window closes and the expired-entries window hides while
    // the window is locked.
    void setFindingWindowsLocked(bool locked);
    FrmSearch* searchWindow() const;
    FrmExpirations* expirationsWindow() const;

private:
    void buildFinding();
    void onSearchMenu();
    void onViewExpirationsMenu();

    QPointer<FrmSearch> m_search;               // FRM_SEARCH while open
    QPointer<FrmExpirations> m_expirations;     // FRM_EXPIRATIONS while loaded
    QTimer* m_expiryTimer = nullptr;            // TMR_AUTO_EXPIRE
    Expirations::DayChange m_dayChange;
    // ---- Launching: programs, documents, web pages and mail, TS Wipe, the
    // shortcut editor, About, and the quick file list (FrmMainLaunch.cpp).
public:
    // The desktop's own launcher unless a test gives another.
    void setLauncher(Launcher* launcher) { m_ctx.launcher = launcher; }
    // `ts-wipe` beside the program unless a test gives another path.
    void setWipeProgram(const QString& path) { m_wipeProgram = path; }
    QMenu* filesMenu() const { return m_filesMenu; }          // MNU_FILES
    FrmPrograms* programsWindow() const;                      // FRM_PROGRAMS while open

private:
    void buildLaunchCommands();
    void onProgramsMenu();
    void onAboutMenu();
    void onWebPageMenu();
    void onFilesTool();
    void onQuickFile(int index);
    void onEntryLink(int field);

    DesktopLauncher m_desktopLauncher;
    QString m_wipeProgram;
    QPointer<FrmPrograms> m_programsWindow;   // FRM_PROGRAMS while open
    QAction* m_fileSlots[20] = {};            // MNU_F01..MNU_F20
};
