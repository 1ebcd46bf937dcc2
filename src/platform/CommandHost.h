#pragma once

#include "platform/MainWindowApi.h"

// What the file commands, start-up and shutdown ask of the windows: all of
// MainWindowApi, the windows they lead to, the program-wide switches and
// the lock, tray and timers.
// FRM_MAIN implements it; tests use a double whose dialogs answer from a
// script.
class CommandHost : public MainWindowApi, public WindowOpener, public ProgramSwitches, public LockAndTimers
{
};

// Does nothing and answers with defaults; a test double derives from it and
// overrides only what it checks.
class NullCommandHost : public NullMainWindowOf<CommandHost>
{
public:
    void askOpenPassword(const QString&, const PasswordValidator&) override {}
    bool showNewFile() override { return false; }
    void showAddEntry() override {}
    void showWelcome() override {}
    void notesWindowBeforeOpen() override {}
    void notesWindowAfterLoad() override {}
    void notesWindowNewFile() override {}
    bool showExpirations() override { return false; }

    void toggleOnTop() override {}
    void toggleHideItems() override {}
    void setShortcutCaption(int, const QString&, const QString&, bool) override {}
    void setSplashChecked(bool) override {}
    void clearClipboard() override {}

    void lockWindow() override {}
    void startAutoTimers() override {}
    void stopFileTimers() override {}
    void removeTrayIcon() override {}
};
