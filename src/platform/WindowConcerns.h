#pragma once

#include "platform/MainHold.h"

#include <QRect>
#include <QString>

#include <functional>

// What the program's logic asks of its windows, one interface per concern.
// The main window implements all of them; MainWindowApi and CommandHost
// gather them for the logic that needs them, and their Null... classes let a
// test double override only what it checks.

// The command states of the main window's menus, tool bar and buttons.
class CommandStates
{
public:
    virtual ~CommandStates() = default;
    virtual void SUB_ENABLE(bool enabled) = 0;
    // SUB_ENABLE(false) and then the commands that need no file.
    virtual void setNoFileState() = 0;
    // A new, empty file: the no-file state plus Add, the lock button and the
    // two file-setting commands.
    virtual void setNewFileState() = 0;
};

// The entry list and the view of the current entry.
class EntryViewPort
{
public:
    virtual ~EntryViewPort() = default;
    // Selects the row of `tableIndex` (or line 0 when -1) and shows that
    // entry.
    virtual void rebuildList(int tableIndex) = 0;
    virtual void showEntryCount(int count) = 0;          // LBL_TOTAL_ENTRIES
    virtual void setFileTitle(const QString& title) = 0;
    virtual QString currentEntryTitleText() const = 0;   // LBL_TITLE as shown
    // The entry list and every view panel emptied (closing a file).
    virtual void clearView() = 0;
    virtual void setNotesButtonEnabled(bool enabled) = 0;
    virtual void refreshNotesIndicator() = 0;            // from the current entry's stored notes
    virtual void greyNotesIndicator() = 0;               // PAN_NOTES grey
    virtual void armClipboardIndicator() = 0;
    // Puts text from another window (the notes window's Copy) on the
    // program's clipboard, marked secret, and arms the indicator.
    virtual void copyToClipboard(const QString& text) = 0;
};

// The main window as a window on the desktop.
class MainFrame
{
public:
    virtual ~MainFrame() = default;
    // The count every hold on this window goes through (see MainHold); null
    // when nothing can hold it.
    virtual std::shared_ptr<MainHoldCount> holds() = 0;
    // Dialogs leave always-on-top while they run.
    virtual void dropTopmost() = 0;
    virtual bool alwaysOnTop() const = 0;
    virtual QRect mainGeometry() const = 0;
    virtual void moveMain(int left, int top) = 0;
    virtual void minimizeMain() = 0;
    virtual bool mainMinimized() const = 0;
    virtual bool mainVisible() const = 0;
    virtual void showMain() = 0;
    virtual void hideMain() = 0;
    virtual void focusMain() = 0;
    // Sends the main window behind other windows (start-up password dialog).
    virtual void lowerMain() = 0;
};

// A hold on `main`; nothing when it is null.
inline MainHold holdMain(MainFrame* main)
{
    return main ? MainHold(main->holds()) : MainHold();
}

// What the password window does after a password was checked.
enum class UnlockResult {
    Refused,        // too short: message only, try again
    Wrong,          // message, attempt counted, try again
    ClosedAfterFive,// fifth wrong password: the window closes, nothing is opened
    Accepted,       // the password is right: the window closes
};

// Checks one typed password and says what happens next.
using PasswordValidator = std::function<UnlockResult(const QString& typed)>;

// The windows the file commands, start-up and shutdown lead to.
class WindowOpener
{
public:
    virtual ~WindowOpener() = default;
    // FRM_OPEN_PASSWORD for the file at `path`, modally. Every password typed
    // goes to `check`; the window closes once it answers Accepted or
    // ClosedAfterFive, or when it is cancelled. The caller keeps what the
    // check accepted.
    virtual void askOpenPassword(const QString& path, const PasswordValidator& check) = 0;
    // FRM_NEW_FILE, modally; true when a file was created.
    virtual bool showNewFile() = 0;
    // FRM_ADD in add mode for the first entry of a new file (it suggests a
    // password itself when the configuration asks for one).
    virtual void showAddEntry() = 0;
    // FRM_WELCOME; returns when it was closed.
    virtual void showWelcome() = 0;
    // The notes window, when open: emptied with its buttons disabled before
    // an open, its buttons enabled after a load, its title emptied for a new
    // file.
    virtual void notesWindowBeforeOpen() = 0;
    virtual void notesWindowAfterLoad() = 0;
    virtual void notesWindowNewFile() = 0;
    // FRM_EXPIRATIONS over the open file; true when it showed itself (some
    // entry has expired). Finding none it says so, unless the state tag is
    // "Start" or "OPEN".
    virtual bool showExpirations() = 0;
};

// The program-wide switches start-up sets once, and the clipboard.
class ProgramSwitches
{
public:
    virtual ~ProgramSwitches() = default;
    virtual void toggleOnTop() = 0;      // MNU_ON_TOP
    virtual void toggleHideItems() = 0;  // MNU_HIDE
    virtual void setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption,
                                    bool enabled) = 0;
    virtual void setSplashChecked(bool checked) = 0;
    virtual void clearClipboard() = 0;
};

// The window lock, the tray icon and the auto timers, as start-up, the file
// commands and the shutdown reach them.
class LockAndTimers
{
public:
    virtual ~LockAndTimers() = default;
    // Locks the window while a file with a password is shown; nothing
    // otherwise (the start-locked option).
    virtual void lockWindow() = 0;
    // Every auto timer whose switch is on runs; the others stop.
    virtual void startAutoTimers() = 0;
    // Closing a file: the save, lock and clipboard timers stop; exit runs on.
    virtual void stopFileTimers() = 0;
    // The shutdown: the tray icon goes, whether or not it is shown.
    virtual void removeTrayIcon() = 0;
};
