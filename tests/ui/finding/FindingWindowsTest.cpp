/*
 * Exercises the search and expired-entries windows against a program state whose table each test
 * fills and whose clock is fixed. A fixture wires the clock, the activity log and a temporary
 * program directory into that state. A main-window double records whether the windows disable the
 * main window or drop its topmost flag. Each window is driven through its named child widgets, and
 * the tests check listed rows, per-category details, clipboard text, print rows, locking and the
 * sizes the windows keep for the run.
 */
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/finding/TitleRowsModel.h"

#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "platform/MainWindowApi.h"
#include "store/Clock.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/ValuePanel.h"

#include "ClipboardDouble.h"
#include "EntryBuilders.h"
#include "LogFile.h"
#include "WidgetDriving.h"

#include <QAccessible>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records what the windows ask of the main window: whether it is enabled, and the always-on-top
// flag, which dropTopmost clears.
class MainDouble : public NullMainWindow
{
public:
    void setMainEnabled(bool enabled) override { mainEnabled = enabled; }
    void dropTopmost() override { onTop = false; }
    bool alwaysOnTop() const override { return onTop; }
    bool mainEnabled = true;
    bool onTop = false;
};

// A program state with a table of entries, today 31 March 2026.
class FindingWindows : public ::testing::Test
{
protected:
    // Members are built in declaration order, so dir, clock and state exist before log is built
    // from the directory path, the config and the clock. log must stay declared after them.
    FindingWindows()
    {
        state.programDir = dir.path();
        state.clock = &clock;
        // Activity recording is on, and the file counts as open for every test.
        state.config.RECORD_ACTIVITY = 1;
        state.log = &log;
        state.fileOpen = true;
    }
    void add(const EntryRecord& entry) { state.file.table.append(entry); }

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 3, 31), QTime(9, 0))};
    ProgramState state;
    ActivityLog log{dir.path(), state.config, clock};
    MainDouble main;
};

// Looks a child up by object name. A missing child fails the test with its name, but null is still
// returned to the caller.
template <class T>
T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// ---------------------------------------------------------------- search

class SearchWindow : public FindingWindows
{
protected:
    FrmSearch* open()
    {
        window = new FrmSearch(state, main);
        window->setFileTitle(QStringLiteral("Home & Work"));
        window->show();
        return window;
    }
    // window is a QPointer, so if the window has already deleted itself, data() is null and the
    // delete does nothing.
    void TearDown() override { delete window.data(); }
    QPushButton* button(const char* name) { return child<QPushButton>(window, name); }
    PanelButton* category(int k)
    {
        // Category buttons are named PAN_FIELDS_1 to PAN_FIELDS_8, and k picks one of them.
        return child<PanelButton>(window, QStringLiteral("PAN_FIELDS_%1").arg(k).toLatin1().constData());
    }
    QStringList enabledCategories()
    {
        // Collects the captions of the enabled category buttons in order 1 to 8, so tests can
        // compare which fields matched for the current row.
        QStringList on;
        for (int k = 1; k <= 8; ++k)
            if (category(k)->isEnabled())
                on << category(k)->text();
        return on;
    }
    void selectResult(int row)
    {
        auto* list = child<QListView>(window, "LST_RESULTS");
        // Setting the current index is how a result row is selected. The categories stay disabled
        // until this happens.
        list->setCurrentIndex(list->model()->index(row, 0));
    }

    QPointer<FrmSearch> window;
};

TEST_F(SearchWindow, SearchesListsAndShowsTheMatchingCategories)
{
    add(makeEntry(QStringLiteral("Bank"), QStringLiteral("bankpin"), QStringLiteral("NONE"), QStringLiteral("my BANK")));
    add(makeEntry(QStringLiteral("Mail"), QStringLiteral("x")));
    add(makeEntry(QStringLiteral("Notes only"), QStringLiteral("x"), QStringLiteral("NONE"), QStringLiteral("Bank note")));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessarin - Data Search..."));
    // The ampersand is doubled so the label shows it as text rather than as a mnemonic marker.
    EXPECT_EQ(child<QLabel>(window, "LBL_FILE_TITLE")->text(), QStringLiteral("Home && Work"));

    // At rest: nothing to search, nothing to clear, the list disabled.
    EXPECT_FALSE(button("CMD_SEARCH")->isEnabled());
    EXPECT_FALSE(button("CMD_CLEAR")->isEnabled());
    EXPECT_FALSE(child<QListView>(window, "LST_RESULTS")->isEnabled());
    // Text made only of spaces keeps the search button disabled.
    type(window, "TXT_SEARCH", QStringLiteral("   "));
    EXPECT_FALSE(button("CMD_SEARCH")->isEnabled());
    // Characters the file cannot hold are refused as typed; 64 at most.
    auto* text = child<QLineEdit>(window, "TXT_SEARCH");
    // The second character is dropped and the rest is kept, so a refused character does not clear
    // what was typed.
    type(window, "TXT_SEARCH", QStringLiteral("a\u0416\u20acb"));
    EXPECT_EQ(text->text(), QStringLiteral("a\u20acb"));
    // Typing 70 characters leaves 64.
    type(window, "TXT_SEARCH", QString(70, QLatin1Char('x')));
    EXPECT_EQ(text->text().size(), 64);
    type(window, "TXT_SEARCH", QStringLiteral("BANK"));
    EXPECT_TRUE(button("CMD_SEARCH")->isEnabled());

    // Entries match on title, password or notes, in any case. Bank and Notes only match, while
    // Mail does not.
    click(window, "CMD_SEARCH");
    TitleRowsModel* rows = window->results();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->title(0), QStringLiteral("Bank"));
    EXPECT_EQ(rows->itemData(0), 148);
    EXPECT_EQ(rows->itemData(1), 8);
    EXPECT_EQ(child<QLabel>(window, "LBL_ENTRIES")->text(), QStringLiteral("Search Results: 2 Entries Found"));
    EXPECT_EQ(button("CMD_SEARCH")->text(), QStringLiteral("&Search Now"));
    EXPECT_TRUE(button("CMD_CLEAR")->isEnabled());
    // After a finished search the progress bar is back at 0, and no category is enabled until a
    // row is selected.
    EXPECT_EQ(child<FloodBar>(window, "PAN_PROGRESS")->percent(), 0);
    EXPECT_TRUE(enabledCategories().isEmpty());

    selectResult(0);
    // Row 0, Bank, matched in its title, password and notes, while row 1 matched only in its
    // notes.
    EXPECT_EQ(enabledCategories(), (QStringList{"Entry Title", "Password", "Entry Notes"}));
    EXPECT_EQ(category(4)->textColor(), QColor(0, 0, 0));
    EXPECT_EQ(category(2)->textColor(), QColor(128, 128, 128));
    selectResult(1);
    EXPECT_EQ(enabledCategories(), QStringList{"Entry Notes"});

    // A search text in small letters finds the same entries.
    type(window, "TXT_SEARCH", QStringLiteral("bank"));
    click(window, "CMD_SEARCH");
    // A new search clears the row selection, so no category is enabled again.
    EXPECT_EQ(window->results()->rowCount(), 2);
    EXPECT_TRUE(enabledCategories().isEmpty());

    // rows is the model fetched after the first search. It reads 0 after Clear, so the window uses
    // one model across searches.
    click(window, "CMD_CLEAR");
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_TRUE(child<QLineEdit>(window, "TXT_SEARCH")->text().isEmpty());
    EXPECT_FALSE(button("CMD_SEARCH")->isEnabled());
    EXPECT_FALSE(child<QListView>(window, "LST_RESULTS")->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "LBL_ENTRIES")->text(), QStringLiteral("Search Results: 0 Entries Found"));
}

TEST_F(SearchWindow, HoldingACategoryShowsTheFirstEntryOfThatTitle)
{
    add(makeEntry(QStringLiteral("Shop"), QStringLiteral("first-pw"), QStringLiteral("NONE"), QStringLiteral("one")));
    // Two entries share the title Shop, and the second one's notes hold markup.
    add(makeEntry(QStringLiteral("Shop"), QStringLiteral("second-pw"), QStringLiteral("NONE"), QStringLiteral("<b>two</b>")));
    add(makeEntry(QStringLiteral("Other"), QString()));
    open();
    type(window, "TXT_SEARCH", QStringLiteral("pw"));
    click(window, "CMD_SEARCH");
    ASSERT_EQ(window->results()->rowCount(), 2);

    QWidget* details = child<QWidget>(window, "PIC_TEXT_DETAILS");
    auto* text = child<QLabel>(window, "LBL_TEXT_DETAILS");
    EXPECT_FALSE(details->isVisible());
    // Choosing the second Shop row still shows the first Shop entry's password, because a row is
    // looked up by its title.
    selectResult(1); // the second "Shop" row
    Q_EMIT category(4)->pressed(Qt::LeftButton);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("first-pw")); // in plain text, from the first "Shop"
    EXPECT_EQ(child<QLabel>(window, "LBL_DETAILS_TITLE")->text(), QStringLiteral("Password"));
    EXPECT_EQ(child<QGroupBox>(window, "FRA_DETAILS_TEXT")->title(), QStringLiteral("Shop"));
    // A screen reader reads the shown text, and the field it comes from.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(text);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("first-pw"));
    EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Password"));
    // Releasing hides the details and empties the label, so neither the screen nor the accessible
    // name keeps the password.
    Q_EMIT category(4)->released(Qt::LeftButton);
    EXPECT_FALSE(details->isVisible());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_FALSE(spoken->text(QAccessible::Name).contains(QStringLiteral("first-pw")));

    // Space held on a focused category shows it too, until released.
    category(4)->setFocus();
    QTest::keyPress(category(4), Qt::Key_Space);
    EXPECT_TRUE(details->isVisible());
    QTest::keyRelease(category(4), Qt::Key_Space);
    EXPECT_FALSE(details->isVisible());

    // An entry deleted since the search: nothing to show.
    state.file.table.remove(0);
    state.file.table.remove(0);
    Q_EMIT category(4)->pressed(Qt::LeftButton);
    EXPECT_FALSE(details->isVisible());
}

TEST_F(SearchWindow, ClosingStopsARunningSearchAndLockingClosesTheWindow)
{
    // 3000 entries give the search enough steps to let events run before it finishes.
    for (int i = 0; i < 3000; ++i)
        add(makeEntry(QStringLiteral("Entry %1").arg(i)));
    open();
    // With the events interval at 0, the zero-delay timer queued below runs while the search is
    // still going.
    window->setEventsInterval(0);
    type(window, "TXT_SEARCH", QStringLiteral("entry"));
    // The window closes while the search lets events run: it stops there.
    int percentAtClose = -1;
    // Fires from inside the search's event processing, records how far the flood bar got, then
    // closes the window.
    QTimer::singleShot(0, window, [this, &percentAtClose] {
        percentAtClose = child<FloodBar>(window, "PAN_PROGRESS")->percent();
        window->close();
    });
    click(window, "CMD_SEARCH");
    // The QPointer is null if closing deleted the window. Either way, the window must no longer be
    // visible.
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_GE(percentAtClose, 0);
    EXPECT_LT(percentAtClose, 100);
    if (window) { // it stopped before listing anything
        EXPECT_EQ(window->results()->rowCount(), 0);
    }

    open();
    // Locking hides the search window.
    window->setLocked(true);
    EXPECT_FALSE(window && window->isVisible());
}

// ---------------------------------------------------------------- expirations

class ExpirationsWindow : public FindingWindows
{
protected:
    // Builds the window with the clipboard double and checks load's result: true when there are
    // expired rows, false otherwise.
    FrmExpirations* load(bool expectRows = true)
    {
        window = new FrmExpirations(state, main, &clipboard, nullptr);
        EXPECT_EQ(window->load(QStringLiteral("Bank & Co")), expectRows);
        return window;
    }
    void TearDown() override { delete window.data(); }
    QString value(const char* name) { return child<ValuePanel>(window, name)->text(); }

    ClipboardDouble clipboard;
    QPointer<FrmExpirations> window;
};

TEST_F(ExpirationsWindow, ListsExpiredEntriesWithTheirDetails)
{
    // Tomorrow has not expired and Broken cannot be read, so only March and Today are listed.
    // Today expires on the fixed date itself.
    add(makeEntry(QStringLiteral("Tomorrow"), QString(), QStringLiteral("4/1/2026")));
    add(makeEntry(QStringLiteral("March"), QString(), QStringLiteral("3/1/2026")));
    add(makeEntry(QStringLiteral("Broken"), QString(), QStringLiteral("not a date")));
    add(makeEntry(QStringLiteral("Today"), QString(), QStringLiteral("3/31/2026")));
    load();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessarin - Expired Entries"));
    ASSERT_EQ(window->rowCount(), 2);
    // Row 1 is Today, which sits at index 3 in the table.
    EXPECT_EQ(window->rows()->itemData(1), 3); // the table index
    EXPECT_EQ(value("LBL_FILE_NAME"), QStringLiteral("Bank && Co"));
    // Row 0 is selected at load.
    EXPECT_EQ(value("LBL_EXPIRATION_DATE"), QStringLiteral("3/1/2026"));
    // From 1 March to the fixed date of 31 March is 30 days.
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("30"));
    window->selectRow(1);
    EXPECT_EQ(value("LBL_EXPIRATION_DATE"), QStringLiteral("3/31/2026"));
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("0"));
    EXPECT_TRUE(child<QPushButton>(window, "CMD_COPY")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(window, "CMD_PRINT")->isEnabled());

    click(window, "CMD_COPY");
    // The copy is a header plus one line per row. Each line is a date, five spaces, a tab and the
    // title, ended by CR LF, taken in list order.
    EXPECT_EQ(clipboard.text, QStringLiteral("Expiration Date:     \tDescription:\r\n"
                                             "3/1/2026     \tMarch\r\n"
                                             "3/31/2026     \tToday\r\n"));
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("0")); // still the selected row

    QStringList titles, dates, days;
    window->selectRow(1);
    // rowsForPrinting fills the three lists in row order without moving the selection.
    window->rowsForPrinting(titles, dates, days);
    EXPECT_EQ(titles, (QStringList{"March", "Today"}));
    EXPECT_EQ(dates, (QStringList{"3/1/2026", "3/31/2026"}));
    EXPECT_EQ(days, (QStringList{"30", "0"}));
    // Taken from the list's data: the selection stays where it was.
    EXPECT_EQ(window->findChild<QListView*>()->currentIndex().row(), 1);

    QSignalSpy print(window.data(), &FrmExpirations::printRequested);
    click(window, "CMD_PRINT");
    EXPECT_EQ(print.count(), 1);
}

TEST_F(ExpirationsWindow, DatesOfAnyLocaleAreShownInThisOnesFormAndUnreadableOnesCounted)
{
    // 20.3.2026 and 30 Mar 2026 are read. 31.13.2026 has month 13 and someday is no date, so those
    // two are counted as unreadable.
    add(makeEntry(QStringLiteral("German"), QString(), QStringLiteral("20.3.2026")));
    add(makeEntry(QStringLiteral("Broken"), QString(), QStringLiteral("31.13.2026")));
    add(makeEntry(QStringLiteral("Plain"), QString(), QStringLiteral("30 Mar 2026")));
    add(makeEntry(QStringLiteral("Also broken"), QString(), QStringLiteral("someday")));
    load();
    ASSERT_EQ(window->rowCount(), 2);
    EXPECT_EQ(value("LBL_EXPIRATION_DATE"), QStringLiteral("3/20/2026"));
    // From 20 March to 31 March is 11 days, and from 30 March it is 1.
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("11"));
    window->selectRow(1);
    EXPECT_EQ(value("LBL_EXPIRATION_DATE"), QStringLiteral("3/30/2026"));
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("1"));
    auto* unreadable = child<QLabel>(window, "LBL_UNREADABLE");
    EXPECT_FALSE(unreadable->isHidden());
    EXPECT_EQ(unreadable->text(), QStringLiteral("2 entries have expiration dates that cannot be read."));

    delete window.data();
    // Removing index 3 before index 1 keeps index 1 pointing at Broken. The other order would
    // shift Also broken down to index 2.
    state.file.table.remove(3);
    state.file.table.remove(1);
    load();
    EXPECT_TRUE(child<QLabel>(window, "LBL_UNREADABLE")->isHidden());
}

TEST_F(ExpirationsWindow, CopyListOfAFullFileComesFromTheListsData)
{
    // Odd entries carry 3/1/2026 and even ones 2026-03-30, which the list shows as 3/30/2026.
    const int count = 32767;
    for (int i = 0; i < count; ++i)
        add(makeEntry(QStringLiteral("Entry %1").arg(i), QString(),
                      i % 2 ? QStringLiteral("3/1/2026") : QStringLiteral("2026-03-30")));
    load();
    ASSERT_EQ(window->rowCount(), count);
    // Row 7 is odd, so its date is 1 March and it shows 30 days over, which is checked again after
    // the copy.
    window->selectRow(7);
    click(window, "CMD_COPY");
    const QStringList lines = clipboard.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), count + 2); // the header, the rows, and the empty text after the last break
    EXPECT_EQ(lines[1], QStringLiteral("3/30/2026     \tEntry 0"));
    EXPECT_EQ(lines[count], QStringLiteral("3/30/2026     \tEntry %1").arg(count - 1));
    EXPECT_EQ(lines[2], QStringLiteral("3/1/2026     \tEntry 1"));
    // No row was selected on the way.
    EXPECT_EQ(window->findChild<QListView*>()->currentIndex().row(), 7);
    EXPECT_EQ(value("LBL_DAYS_OVER"), QStringLiteral("30"));
}

TEST_F(ExpirationsWindow, NothingExpiredLeavesItHiddenAndEmpty)
{
    add(makeEntry(QStringLiteral("Later"), QString(), QStringLiteral("12/31/2030")));
    // A date in 2030 has not expired, so load returns false and the window stays hidden with Copy
    // disabled.
    load(false);
    EXPECT_EQ(window->rowCount(), 0);
    EXPECT_FALSE(child<QPushButton>(window, "CMD_COPY")->isEnabled());
    EXPECT_FALSE(window->isVisible());

    // An empty table must also load with no rows.
    state.file.table.reset(); // an empty file
    delete window.data();
    load(false);
}

TEST_F(ExpirationsWindow, HoldsTheMainWindowWhileOpenAndStepsAsideForTheLock)
{
    add(makeEntry(QStringLiteral("Old"), QString(), QStringLiteral("1/1/2020")));
    // The main window starts topmost, so the test can see the expirations window clear that flag.
    main.onTop = true;
    load();
    window->show();
    // The main window may be disabled only after events run, so the check retries until it holds.
    QTRY_VERIFY(!main.mainEnabled);
    EXPECT_FALSE(main.onTop);
    EXPECT_TRUE(state.expirationsWindowOpen);

    // Locking hides the window, re-enables the main window and clears expirationsWindowOpen.
    // Unlocking shows the window and disables the main window again.
    window->setLocked(true);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(main.mainEnabled);
    EXPECT_FALSE(state.expirationsWindowOpen);
    window->setLocked(false);
    EXPECT_TRUE(window->isVisible());
    QTRY_VERIFY(!main.mainEnabled);

    click(window, "CMD_OK");
    EXPECT_TRUE(main.mainEnabled);
    EXPECT_FALSE(state.expirationsWindowOpen);
    // After OK, the QPointer is polled until it becomes null, which means the window has been
    // deleted.
    QTRY_VERIFY(!window); // unloaded
}

} // namespace

namespace {

// The search and expired-entries windows can be made larger, their lists
// taking the room, and open again with the size they were last given.
TEST_F(FindingWindows, ListWindowsGrowAndKeepTheirSizeForTheRun)
{
    // One expired entry, so the expirations window has a row to list.
    state.file.table.append(makeEntry(QStringLiteral("Old"), QString(), QStringLiteral("1/1/2020")));
    ClipboardDouble clipboard;
    struct Case {
        const char* list;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"LST_RESULTS", [&]() -> QWidget* { return new FrmSearch(state, main); }},
        {"LST_EXPIRATIONS", [&]() -> QWidget* {
             auto* w = new FrmExpirations(state, main, &clipboard, nullptr);
             w->load(QStringLiteral("Bank"));
             return w;
         }},
    };
    for (const Case& c : cases) {
        // The QPointer lets the delete below do nothing if closing already deleted the window.
        QPointer<QWidget> window = c.open();
        window->show();
        settleLayout(window);
        const QSize first = window->size();
        // A minimum below the maximum in each direction means the window can be resized.
        EXPECT_LT(window->minimumWidth(), window->maximumWidth()) << c.list;
        EXPECT_LT(window->minimumHeight(), window->maximumHeight()) << c.list;
        auto* list = child<QListView>(window, c.list);
        const QSize listBefore = list->size();
        window->resize(first + QSize(200, 150));
        settleLayout(window);
        // The window grew, and the list took most of the added room.
        const QSize grown = window->size() - first;
        ASSERT_GT(grown.width(), 0) << c.list;
        ASSERT_GT(grown.height(), 0) << c.list;
        // The list must take at least three quarters of the growth: a window 200 pixels wider
        // needs a list at least 150 pixels wider.
        EXPECT_GE(list->width() - listBefore.width(), grown.width() * 3 / 4) << c.list;
        EXPECT_GE(list->height() - listBefore.height(), grown.height() * 3 / 4) << c.list;
        window->close();
        delete window.data();

        // The next one of the run opens as large, its list too.
        window = c.open();
        window->show();
        settleLayout(window);
        list = child<QListView>(window, c.list);
        EXPECT_GT(window->width(), first.width()) << c.list;
        EXPECT_GT(window->height(), first.height()) << c.list;
        EXPECT_GT(list->width(), listBefore.width()) << c.list;
        EXPECT_GT(list->height(), listBefore.height()) << c.list;
        window->close();
        delete window.data();
    }
}

} // namespace
