#pragma once

#include <QByteArray>
#include <QString>

// What the file commands, start-up and shutdown ask of the windows beyond
// MainWindowApi: showing the dialogs they lead to and a few window-wide
// switches. FRM_MAIN implements it; tests use a recording double whose
// dialogs answer from a script.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    // FRM_OPEN_PASSWORD for ProgramState::selectedFilePath, shown modally. The
    // dialog drives unlockAttempt() / cancelOpenPassword() itself.
    virtual void showOpenPassword() = 0;
    // FRM_NEW_FILE, modally; true when a file was created.
    virtual bool showNewFile() = 0;
    // FRM_ADD in add mode for the first entry of a new file (it suggests a
    // password itself when the configuration asks for one).
    virtual void showAddEntry() = 0;
    // FRM_WELCOME; returns when it was closed.
    virtual void showWelcome() = 0;

    // The entry list and every view panel emptied (closing a file).
    virtual void clearView() = 0;
    // A new, empty file: the no-file state plus Add, the lock button and the
    // two file-setting commands.
    virtual void setNewFileState() = 0;
    // PAN_NOTES grey.
    virtual void greyNotesIndicator() = 0;
    // The notes window, when open: emptied with its buttons disabled before
    // an open, its buttons enabled after a load, its title emptied for a new
    // file.
    virtual void notesWindowBeforeOpen() = 0;
    virtual void notesWindowAfterLoad() = 0;
    virtual void notesWindowNewFile() = 0;

    virtual void minimizeMain() = 0;
    virtual bool mainMinimized() const = 0;
    virtual bool mainVisible() const = 0;
    virtual void showMain() = 0;
    virtual void hideMain() = 0;
    virtual void focusMain() = 0;
    // Sends the main window behind other windows (start-up password dialog).
    virtual void lowerMain() = 0;

    // The menu commands start-up runs once.
    virtual void toggleOnTop() = 0;      // MNU_ON_TOP
    virtual void toggleHideItems() = 0;  // MNU_HIDE
    virtual void setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption,
                                     bool enabled) = 0;
    virtual void setSplashChecked(bool checked) = 0;

    virtual void clearClipboard() = 0;
};
