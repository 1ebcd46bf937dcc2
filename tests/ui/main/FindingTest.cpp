/*
 * Tests the finding windows of the main window: the expired-entries window after an open, from the
 * menu and on a new day, and the search window. The Finding fixture writes the given entries as
 * the last file, sets the view-expirations option and opens the main window over them through
 * ProgramRun. start must come before any step that uses w, and TearDown exits the program only if
 * start ran. Expiry is judged against the run's clock, which one test moves forward, and each
 * viewing is counted through the entries-viewed events in the log file.
 */
#include "MainWindowFixture.h"

#include "output/LogEvents.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/finding/TitleRowsModel.h"
#include "LogFile.h"

#include <QAction>
#include <QToolButton>

namespace {

// The main window over a plain file whose entries are given; today is
// 7 March 2026.
class Finding : public ::testing::Test
{
protected:
    // path is copied from LAST_FILE only after writeLastFile has run, and the option is set before
    // open so the first load already sees it.
    void start(const QVector<EntryRecord>& entries, int viewExpirations)
    {
        run.writeLastFile(entries);
        path = run.state.config.LAST_FILE;
        run.state.config.LAST_OPENED = 1;
        run.state.config.VIEW_EXPIRATIONS = viewExpirations;
        w = &run.open();
        run.showAndWaitForFile();
    }
    void TearDown() override
    {
        if (w)
            w->exitProgram();
    }
    // Counts occurrences of the viewed event in the log file in the temporary directory; each
    // showing, and each menu request even with nothing shown, adds one.
    int viewedEvents() const
    {
        return logFileText(QDir(dir.path()).filePath(LogFileName))
            .count(QString::fromUtf8(LogEvent::EntryExpirationsViewed));
    }
    // An entry with the password pw and a month/day/year expiry; the tests place these dates on,
    // before or after the run's day.
    static EntryRecord expiring(const char* title, const char* date)
    {
        return makeEntry(QString::fromLatin1(title), QStringLiteral("pw"), QString::fromLatin1(date));
    }

    QTemporaryDir dir;
    ProgramRun run{dir.path()};
    // Null until start runs, so TearDown exits nothing when a test fails before opening.
    FrmMain* w = nullptr;
    QString path;
};

TEST_F(Finding, OpeningAFileShowsItsExpiredEntriesWhenSoConfigured)
{
    // Of the two, only the entry dated before the run's day is expired, hence one row; the one
    // dated the day after is not.
    start({expiring("Old", "3/1/2026"), expiring("Later", "3/8/2026")}, 1);
    FrmExpirations* shown = w->expirationsWindow();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(viewedEvents(), 1);
    // The main window waits while it is open, and comes back when it closes.
    QTRY_VERIFY(!w->isEnabled());
    EXPECT_TRUE(run.state.expirationsWindowOpen);
    // A blocking dialog around the open that ends gives back only its own
    // hold: the window stays held.
    MainHold(w->holds()).release();
    QTRY_VERIFY(!w->isEnabled());
    shown->close();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(run.state.expirationsWindowOpen);
}

TEST_F(Finding, TheOptionOffOrNothingExpiredShowsNothingAfterAnOpen)
{
    start({expiring("Old", "3/1/2026")}, 0);
    EXPECT_FALSE(w->expirationsWindow());
    EXPECT_EQ(viewedEvents(), 0);

    // Opened again through the menu with the option on: nothing expired, no word.
    run.state.config.VIEW_EXPIRATIONS = 1;
    InfoFile f;
    initNewFile(f, dir.path(), QStringLiteral("Fresh"), QString(), false, run.clock);
    f.table.append(expiring("Later", "3/8/2026"));
    ASSERT_FALSE(SUB_ENCRYPT(f, false, run.clock));
    // The queued path answers the file prompt that MNU_OPEN raises.
    run.prompter.openFiles << f.path;
    w->runCommand(QStringLiteral("MNU_OPEN"));
    // The open completes later, so the test waits for the state tag to reach Saved before checking
    // the table.
    QTRY_COMPARE(run.state.stateTag, RunState::Saved);
    EXPECT_EQ(run.state.file.table.count(), 1);
    EXPECT_FALSE(w->expirationsWindow());
    EXPECT_TRUE(run.prompter.messages.isEmpty());
    EXPECT_EQ(viewedEvents(), 0);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Finding, TheMenuSaysWhenNothingHasExpired)
{
    start({expiring("Later", "3/8/2026")}, 1);
    // The menu item and the tool-bar button must each add exactly one message, counted against the
    // messages before that command.
    for (const char* command : {"MNU_VIEW_EXPIRATIONS", "CMD_EXPIRATIONS"}) {
        SCOPED_TRACE(command);
        const int before = int(run.prompter.messages.size());
        ASSERT_TRUE(w->runCommand(QString::fromLatin1(command)));
        ASSERT_EQ(run.prompter.messages.size(), before + 1);
        EXPECT_EQ(run.prompter.messages.last().lines,
                  QStringList{QStringLiteral("There are currently no expired entries for this file.")});
        EXPECT_EQ(run.prompter.messages.last().icon, MsgIcon::None);
        EXPECT_FALSE(w->expirationsWindow());
    }
    EXPECT_EQ(viewedEvents(), 2); // the menu logs even when nothing shows
    EXPECT_EQ(w->action(QStringLiteral("MNU_VIEW_EXPIRATIONS"))->shortcut().toString(), QStringLiteral("Ctrl+E"));
}

TEST_F(Finding, ANewDayShowsTheEntriesThatExpireWithIt)
{
    start({expiring("Tomorrow", "3/8/2026")}, 1);
    EXPECT_FALSE(w->expirationsWindow());
    // The first check only records the day, so a second check on the same day must still show
    // nothing.
    w->checkDayChange(); // remembers today
    w->checkDayChange();
    EXPECT_FALSE(w->expirationsWindow());

    // Five seconds into the next day: the next check sees a new day, and the entry dated on it now
    // counts as expired, giving one row.
    run.clock.set(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 5)));
    w->checkDayChange();
    ASSERT_TRUE(w->expirationsWindow());
    EXPECT_EQ(w->expirationsWindow()->rowCount(), 1);
    // The state tag is back at Saved once the day-change check has shown the window.
    EXPECT_EQ(run.state.stateTag, RunState::Saved); // given back
    EXPECT_EQ(viewedEvents(), 1);
    w->expirationsWindow()->close();
    QTRY_VERIFY(!w->expirationsWindow());

    // With the option off a new day shows nothing.
    run.state.config.VIEW_EXPIRATIONS = 0;
    // This check, made with the option off, records the current day, so the two-day jump below is
    // the only change it sees.
    w->checkDayChange();
    run.clock.set(QDateTime(QDate(2026, 3, 10), QTime(0, 0, 5)));
    w->checkDayChange();
    EXPECT_FALSE(w->expirationsWindow());
    EXPECT_TRUE(run.prompter.messages.isEmpty());
}

TEST_F(Finding, SearchOpensBesideTheMainWindowOnce)
{
    start({makeEntry(QStringLiteral("Bank"))}, 1);
    ASSERT_TRUE(w->runCommand(QStringLiteral("MNU_SEARCH")));
    FrmSearch* search = w->searchWindow();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isVisible());
    // The search window leaves the main window enabled, unlike the expirations window.
    EXPECT_TRUE(w->isEnabled()); // not modal
    EXPECT_EQ(search->findChild<QLabel*>(QStringLiteral("LBL_FILE_TITLE"))->text(), QStringLiteral("Bank"));
    EXPECT_EQ(logFileText(QDir(dir.path()).filePath(LogFileName)).count(QString::fromUtf8(LogEvent::EntrySearchWindowLoaded)), 1);
    ASSERT_TRUE(w->runCommand(QStringLiteral("CMD_SEARCH")));
    // A second request brings back the same window rather than making another.
    EXPECT_EQ(w->searchWindow(), search);
    // Each activation is logged as a load, the open window's too.
    EXPECT_EQ(logFileText(QDir(dir.path()).filePath(LogFileName)).count(QString::fromUtf8(LogEvent::EntrySearchWindowLoaded)), 2);
    EXPECT_EQ(w->action(QStringLiteral("MNU_SEARCH"))->shortcut().toString(), QStringLiteral("Ctrl+Q"));

    // The upper-case BAN finds the title Bank, so the search matches regardless of case.
    type(search, "TXT_SEARCH", QStringLiteral("BAN"));
    click(search, "CMD_SEARCH");
    EXPECT_EQ(search->results()->rowCount(), 1);

    // Locking closes it.
    w->setFindingWindowsLocked(true);
    // Locking closes the search window later, hence the wait until the pointer is gone.
    QTRY_VERIFY(!w->searchWindow());
}

TEST_F(Finding, LockedExpirationsWaitForTheUnlockAndGoWithTheWindow)
{
    start({expiring("Old", "3/1/2026")}, 0);
    // The locked flag is set straight in the state, so showExpirations builds the window but keeps
    // it hidden.
    run.state.locked = true;
    w->showExpirations(); // as the day-change check shows it (the menu is closed while locked)
    QPointer<FrmExpirations> waiting = w->expirationsWindow();
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->isVisible());
    run.state.locked = false;
    // Unlocking the finding windows shows the window that was waiting.
    w->setFindingWindowsLocked(false);
    EXPECT_TRUE(waiting->isVisible());

    w->exitProgram();
    EXPECT_TRUE(w->unloaded());
    EXPECT_FALSE(waiting && waiting->isVisible());
    // Resetting run.window and clearing w keeps TearDown away from a destroyed window; the
    // QPointer going null shows the expirations window went with it.
    run.window.reset();
    w = nullptr;
    EXPECT_FALSE(waiting);
}

} // namespace
