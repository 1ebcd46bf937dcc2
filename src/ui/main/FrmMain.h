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
class MainCommands;
class MainLock;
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
class FrmMain : public QMainWindow, public CommandHost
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

    // A later start of the program asked for this one: back from the tray
    // or the task bar and to the front, with whatever window it has open
    // on top. A locked window stays locked.
    void comeForward();

    // Runs a command by the objectName of its menu item or tool-bar button,
    // as a click does; false for a name the window does not have.
    bool runCommand(const QString& name);
    QAction* action(const QString& name) const;
    // Whether a menu item or tool-bar button has a command of its own.
    bool hasCommand(const QObject* control) const;

    // MNU_EXIT: every other window closes, then this one (its close runs the
    // shutdown).
    void exitProgram();
    // The same with nobody to answer (a signal, the end of the session):
    // long work finishes first, open windows close, unsaved changes are
    // saved and no box waits for anyone.
    void exitUnattended();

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
    // locked (MainCommands keeps the gate).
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

    // ---- Window lock, tray and auto timers (MainLock)
    void SUB_LOCK();
    void SUB_TRAY_LOCKED();
    bool windowLocked() const;
    AutoTimers& autoTimers();
    QMenu* trayMenu() const;
    bool trayIconShown() const;
    bool inTray() const;
    // Whether the desktop has a tray; tests stand in for one.
    void setTrayProbe(std::function<bool()> probe);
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
    friend class MainCommands;
    void buildView();
    void buildStatus();
    void holdsChanged(bool held);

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
    MainCommands* m_commands = nullptr;         // menus, tool bar and the command gate

    QWidget* m_focusHolder = nullptr;           // PIC_FOCUS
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

    bool m_topmost = false;
    // The check marks of the switches, as the commands see them before a
    // click (a checkable menu item has already flipped its own mark).
    bool m_onTopChecked = false;
    bool m_hideChecked = false;
    bool m_largeChecked = false;
    bool m_tipsChecked = true;
    bool m_unloaded = false;
    bool m_unattended = false;                  // ending with nobody to answer
    bool m_activationQueued = false;
    bool m_inStartup = false;
    bool m_revealing = false;
    bool m_notesWaitForOpen = false;            // the notes window emptied for the file being opened

    // ---- Window lock, tray and auto timers
    friend class MainLock;
    friend class MainTimerActions;
    MainLock* m_lock = nullptr;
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
    QMenu* filesMenu() const;                                 // MNU_FILES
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
