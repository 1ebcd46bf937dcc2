#pragma once

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "commands/FileCommands.h"
#include "store/InfoFile.h"
#include "passwords/RandomSource.h"
#include "platform/CommandHost.h"
#include "EntryBuilders.h"
#include "LogFile.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"

#include <QDir>
#include <QQueue>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The main window and its dialogs, as the commands see them: records what
// was asked of it, and plays the password and new-file dialogs from scripts
// through the same functions the real dialogs call. What it does not record
// does nothing (NullCommandHost).
class FakeWindows : public NullCommandHost
{
public:
    CommandContext* ctx = nullptr;

    // The command states and the entry view
    void SUB_ENABLE(bool enabled) override { calls << (enabled ? "SUB_ENABLE(true)" : "SUB_ENABLE(false)"); }
    void setNoFileState() override { calls << "noFileState"; }
    void setNewFileState() override { calls << "newFileState"; }
    void rebuildList(int tableIndex) override { calls << QStringLiteral("rebuildList(%1)").arg(tableIndex); }
    void showEntryCount(int count) override { entryCount = count; }
    void setFileTitle(const QString& title) override { fileTitle = title; }
    void clearView() override
    {
        calls << "clearView";
        fileTitle.clear();
    }

    // The window itself. A command's hold switches it off until it ends.
    std::shared_ptr<MainHoldCount> holds() override { return holdCount; }
    std::shared_ptr<MainHoldCount> holdCount = std::make_shared<MainHoldCount>([this](bool held) { mainEnabled = !held; });
    void dropTopmost() override { onTop = false; }
    bool alwaysOnTop() const override { return onTop; }
    QRect mainGeometry() const override { return QRect(120, 80, 600, 400); }
    void minimizeMain() override { minimized = true; }
    bool mainMinimized() const override { return minimized; }
    bool mainVisible() const override { return visible; }
    void showMain() override { visible = true; }
    void hideMain() override { visible = false; }

    // The windows it leads to.
    // The password window: the scripted passwords one after another, then
    // Cancel.
    void askOpenPassword(const QString& path, const PasswordValidator& check) override
    {
        ++passwordDialogs;
        askedFor = path;
        while (!passwords.isEmpty()) {
            const UnlockResult r = check(passwords.dequeue());
            if (r == UnlockResult::Accepted || r == UnlockResult::ClosedAfterFive)
                return;
        }
    }
    bool showNewFile() override
    {
        ++newFileDialogs;
        while (!newFiles.isEmpty()) {
            if (createNewFile(*ctx, newFiles.dequeue()) == NewFileResult::Created)
                return true;
        }
        cancelNewFile(*ctx);
        return false;
    }
    void showAddEntry() override
    {
        ++addDialogs;
        addWindow = MainHold(holdCount); // open until the test ends
        if (onAddEntry)
            onAddEntry();
    }
    void showWelcome() override { ++welcomes; }
    bool showExpirations() override
    {
        ++expirationsLoads;
        return expirationsShow;
    }

    // The program-wide switches, the lock and the timers.
    void toggleOnTop() override
    {
        onTop = !onTop;
        calls << "toggleOnTop";
    }
    void toggleHideItems() override { calls << "toggleHideItems"; }
    void setShortcutCaption(int slot, const QString& menu, const QString& tray, bool enabled) override
    {
        shortcuts << QStringLiteral("%1|%2|%3|%4").arg(slot).arg(menu, tray).arg(enabled);
    }
    void setSplashChecked(bool checked) override { splashChecked = checked; }
    void clearClipboard() override { ++clipboardClears; }
    void lockWindow() override { calls << "lockWindow"; }
    void startAutoTimers() override { calls << "startAutoTimers"; }
    void stopFileTimers() override { calls << "stopFileTimers"; }
    void removeTrayIcon() override { calls << "removeTrayIcon"; }

    QStringList calls;
    QString askedFor;
    bool mainEnabled = true, onTop = false, minimized = false, visible = true, splashChecked = false;
    int entryCount = -1, passwordDialogs = 0, newFileDialogs = 0, welcomes = 0, clipboardClears = 0;
    QString fileTitle;
    QQueue<QString> passwords;
    QQueue<NewFileInput> newFiles;
    QStringList shortcuts;
    int addDialogs = 0;
    std::function<void()> onAddEntry;
    int expirationsLoads = 0;
    bool expirationsShow = false; // what the expirations window answers
    MainHold addWindow;           // last: given back before the rest goes
};

// A temporary program directory with its configuration, log and state.
class CommandTest : public ::testing::Test
{
protected:
    CommandTest()
        : clock(QDateTime(QDate(2026, 3, 7), QTime(16, 5)))
        , log(dir.path(), state.config, clock)
        , ctx{state, prompter, windows}
    {
        state.programDir = dir.path();
        SUB_SET_CONFIG(state.config);
        state.config.RECORD_ACTIVITY = 1;
        state.clock = &clock;
        state.random = &random;
        state.log = &log;
        state.stateTag = RunState::Saved;
        windows.ctx = &ctx;
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Writes a file with the given titles; an empty password writes it plain.
    QString writeFile(const QString& title, const QStringList& entries, const QString& password,
                      const QString& where = QString())
    {
        InfoFile f;
        initNewFile(f, where.isEmpty() ? dir.path() : where, title, password, !password.isEmpty(), clock);
        for (const QString& e : entries)
            f.table.append(makeEntry(e));
        EXPECT_FALSE(SUB_ENCRYPT(f, !password.isEmpty(), clock));
        return f.path;
    }

    QString logText() const { return logFileText(log.path()); }

    QTemporaryDir dir;
    FixedClock clock;
    SeededRandom random{QByteArray("fixed")};
    ProgramState state;
    ActivityLog log;
    ScriptedPrompter prompter;
    FakeWindows windows;
    CommandContext ctx;
};
