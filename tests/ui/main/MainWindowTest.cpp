/*
 * Tests the main window over a real file. Each test writes a plain file titled "Bank" with chosen
 * entries into a temporary program directory, opens FrmMain on it with the clock fixed at
 * 2026-03-07, and drives it through runCommand, clicks, key presses and list selections. Checks
 * read the window back through its named children (tool buttons, menu actions, BevelPanel fields),
 * through the ProgramState it shares with the run, through the prompter's recorded messages and
 * through the activity log file. Answers for questions are queued on the prompter before the
 * command that asks, and whenShown handlers answer real dialogs. A few tests use QtPrompter alone,
 * without a main window.
 */
#include "MainWindowFixture.h"

#include "ui/main/EntryDisplay.h"
#include "store/EntryListModel.h"
#include "ui/main/QtPrompter.h"
#include "ui/widgets/PanelButton.h"
#include "store/FixedText.h"
#include "output/LogEvents.h"
#include "LogFile.h"
#include "RecordingOpener.h"
#include "TextChecks.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QListView>
#include <QMenu>
#include <QToolButton>

namespace {

// Tool buttons by object name. enabledTools reports them in this order, and
// CommandStatesFollowTheFile compares ordered lists against it.
const char* const ToolButtons[] = {
    "CMD_NEW", "CMD_SAVE", "CMD_CLOSE", "CMD_OPEN", "CMD_IMPORT", "CMD_EMAIL", "CMD_PROPERTIES",
    "CMD_PRINT_ALL", "CMD_PRINT_CURRENT", "CMD_HIDE", "CMD_SEARCH", "CMD_COPY_ALL", "CMD_COPY_CURRENT",
    "CMD_LARGE_VIEW", "CMD_CONFIGURATION", "CMD_ON_TOP", "CMD_LOG", "CMD_EXPIRATIONS", "CMD_SHORTCUTS",
    "CMD_WEB_BROWSER", "CMD_HELP", "CMD_ABOUT", "CMD_FILES",
};

// A window with a plain file of the given entries open, today 2026-03-07.
class MainWindow : public ::testing::Test
{
protected:
    // The file is written and named as the last file before the window exists, so start-up opens
    // it.
    void openWith(const QVector<EntryRecord>& entries)
    {
        run.writeLastFile(entries);
        w = &run.open();
        run.showAndWaitForFile();
    }
    void TearDown() override
    {
        if (w)
            w->exitProgram();
    }
    // Each name in ToolButtons must name a QToolButton of the window, since the lookup result is
    // used without a null check.
    QStringList enabledTools() const
    {
        QStringList on;
        for (const char* n : ToolButtons)
            if (w->findChild<QToolButton*>(QString::fromLatin1(n))->isEnabled())
                on << QString::fromLatin1(n);
        return on;
    }
    // Setting the list view's current index is what the tests then see in the panels and in the
    // table's current entry.
    void selectRow(int row) { w->list()->setCurrentIndex(w->listModel()->index(row)); }
    BevelPanel* panel(const char* name) const { return run.panel(name); }

    QTemporaryDir dir;
    ProgramRun run{dir.path()};
    FrmMain* w = nullptr;
};

TEST_F(MainWindow, EveryMenuItemAndToolButtonRunsACommand)
{
    openWith({});
    // Check marks that only hold a setting are read where it applies.
    const QStringList settingsOnly{QStringLiteral("MNU_DELETE_CONFIRM")};
    QStringList inert;
    // Submenu holders, separators, unnamed actions and settings-only check marks are skipped.
    // Every other action must be known to hasCommand.
    for (QAction* a : w->findChildren<QAction*>()) {
        if (a->menu() || a->isSeparator() || a->objectName().isEmpty() || settingsOnly.contains(a->objectName()))
            continue;
        if (!w->hasCommand(a))
            inert << a->objectName();
    }
    // The tool-bar buttons without a menu item of their own.
    for (const char* name : {"CMD_ON_TOP", "CMD_FILES"})
        if (!w->hasCommand(w->findChild<QToolButton*>(QString::fromLatin1(name))))
            inert << QString::fromLatin1(name);
    // The names are joined into the failure message, so all inert items show in one run.
    EXPECT_TRUE(inert.isEmpty()) << inert.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindow, MenusCarryTheirCaptionsShortcutsAndStatesAtLoad)
{
    openWith({});
    // The file is closed first, so the expected enabled column is the state with no file open.
    w->runCommand(QStringLiteral("MNU_CLOSE"));
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled;
    };
    // An & in a caption marks the access key. An empty shortcut means the action has none, since
    // an empty key sequence prints as an empty string.
    const Item items[] = {
        {"MNU_NEW", "&New Information File", "Ctrl+N", true},
        {"MNU_OPEN", "&Open Information File...", "Ctrl+O", true},
        {"MNU_CLOSE", "&Close Current File", "Ctrl+R", false},
        {"MNU_SAVE", "&Save", "Ctrl+S", false},
        {"MNU_FLOPPY", "&Send File to Floppy (A:)...", "Ctrl+J", false},
        {"MNU_WIPE", "Secure File &Wipe...", "Ctrl+W", true},
        {"MNU_EXIT", "E&xit", "Ctrl+X", true},
        {"MNU_ADD_ENTRY", "&Add Entry", "Ctrl+Ins", true},
        {"MNU_EDIT_ENTRY", "&Edit Entry", "Shift+Ins", true},
        {"MNU_DELETE_ENTRY", "&Delete Entry", "Shift+Del", true},
        {"MNU_CLEAR_CLIPBOARD", "C&lear Clipboard", "Del", false},
        {"MNU_LOCK_WINDOW", "&Lock Window Now", "Ctrl+L", false},
        {"MNU_ON_TOP", "&Always On Top", "Ctrl+T", true},
        {"MNU_VIEW_EXPIRATIONS", "View &Expired Entries...", "Ctrl+E", false},
        {"MNU_P3", "Empty", "Ctrl+F3", false},
        {"MNU_LOAD_BROWSER", "Load &Web Browser", "Ctrl+B", true},
        {"MNU_HELP_CONTENTS", "&Help Contents...", "F1", true},
        {"MNU_ENCRYPTION", "&Encryption Information...", "", true},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        QAction* a = w->action(QString::fromLatin1(i.name));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromLatin1(i.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.shortcut));
        EXPECT_EQ(a->isEnabled(), i.enabled);
    }
    EXPECT_TRUE(w->action(QStringLiteral("MNU_DELETE_CONFIRM"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("MNU_TOOL_TIPS"))->isChecked());
    EXPECT_EQ(w->findChild<QToolButton*>(QStringLiteral("CMD_ON_TOP"))->toolTip(), QStringLiteral("Toggle Always on Top"));
}

TEST_F(MainWindow, CommandStatesFollowTheFile)
{
    openWith({makeEntry(QStringLiteral("one"))});
    // With a file of one entry open, every tool button is enabled.
    EXPECT_EQ(enabledTools().size(), int(std::size(ToolButtons)));
    EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("MNU_EDIT"))->isEnabled());
    EXPECT_TRUE(w->list()->isEnabled());

    w->runCommand(QStringLiteral("MNU_CLOSE"));
    const QStringList always = {"CMD_NEW", "CMD_OPEN", "CMD_HIDE", "CMD_LARGE_VIEW", "CMD_CONFIGURATION", "CMD_ON_TOP",
                                "CMD_LOG", "CMD_SHORTCUTS", "CMD_WEB_BROWSER", "CMD_HELP", "CMD_ABOUT", "CMD_FILES"};
    // After closing, exactly these twelve remain enabled. They are listed in ToolButtons order
    // because the comparison is between ordered lists.
    EXPECT_EQ(enabledTools(), always);
    EXPECT_FALSE(w->findChild<QMenu*>(QStringLiteral("MNU_EDIT"))->isEnabled());
    for (const char* n : {"MNU_CLOSE", "MNU_SAVE", "MNU_SAVE_AS", "MNU_PROPERTIES", "MNU_IMPORT", "MNU_CHANGE_PASSWORD"})
        EXPECT_FALSE(w->action(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("CMD_ADD_ENTRY"))->isEnabled());

    // The file is marked open before setNewFileState runs, the same order a new file takes. Add
    // Entry, the lock panel and Change File Title come on, while Save stays off.
    run.state.fileOpen = true; // a new file, as New File makes it
    w->setNewFileState();
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("CMD_ADD_ENTRY"))->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("PAN_LOCK"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("MNU_CHANGE_FILE_TITLE"))->isEnabled());
    EXPECT_FALSE(w->action(QStringLiteral("MNU_SAVE"))->isEnabled());
}

TEST_F(MainWindow, ViewShowsTheDisplayFormExpiryDaysAndNotes)
{
    openWith({makeEntry(QStringLiteral("Today & Co"), QStringLiteral("pw-1"), QStringLiteral("3/7/2026"), QStringLiteral("note")),
              makeEntry(QStringLiteral("Past"), QString(), QStringLiteral("3/4/2026")),
              makeEntry(QStringLiteral("Later"), QStringLiteral("pw-3"), QStringLiteral("3/17/2026")),
              makeEntry(QStringLiteral("Never"), QStringLiteral("pw-4"))});
    // Sorted: Later, Never, Past, Today & Co.
    struct Case {
        int row;
        const char* title;
        const char* expiration;
        const char* days;
        QColor daysColor;
        bool password;
        QColor notes;
    };
    // Days are the expiration minus the fixed today of 3/7/2026: 3/17 gives 10 and 3/4 gives -3.
    // Today itself gives 0, still in the overdue colour. No expiration shows NONE with an empty
    // day count. The & in the title is shown doubled. The password marker appears only where a
    // password exists, and the notes panel lights only for the entry that has a note.
    const Case cases[] = {
        {3, "Today && Co", "3/7/2026", "0", ViewColor::Overdue, true, ViewColor::NotesOn},
        {2, "Past", "3/4/2026", "-3", ViewColor::Overdue, false, ViewColor::NotesOff},
        {0, "Later", "3/17/2026", "10", ViewColor::Value, true, ViewColor::NotesOff},
        {1, "Never", "NONE", "", ViewColor::Value, true, ViewColor::NotesOff},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        selectRow(k.row);
        EXPECT_EQ(panel("LBL_TITLE")->text(), QString::fromLatin1(k.title));
        EXPECT_EQ(panel("LBL_EXPIRATION")->text(), QString::fromLatin1(k.expiration));
        EXPECT_EQ(panel("LBL_DAYS")->text(), QString::fromLatin1(k.days));
        EXPECT_EQ(panel("LBL_DAYS")->textColor(), k.daysColor);
        EXPECT_EQ(panel("LBL_PASSWORD")->text(), k.password ? HiddenPasswordMarker : QString());
        EXPECT_EQ(w->findChild<BevelPanel*>(QStringLiteral("PAN_NOTES"))->backgroundColor(), k.notes);
    }
    // Rows map to the table through their item data.
    selectRow(0);
    // Row 0 is "Later", the third entry written, so the table's current index is 2, not 0.
    EXPECT_EQ(run.state.file.table.currentIndex(), 2);
}

TEST_F(MainWindow, PasswordShowsOnlyWhileHeldAndInYellowWhenItemsAreHidden)
{
    openWith({makeEntry(QStringLiteral("one"), QStringLiteral("s3cret&pass")), makeEntry(QStringLiteral("two"), QString())});
    BevelPanel* pw = panel("LBL_PASSWORD");
    // The password shows only while the button is held, with its & doubled as the panel shows
    // text. Releasing puts the marker back.
    QTest::mousePress(pw, Qt::LeftButton);
    EXPECT_EQ(pw->text(), QStringLiteral("s3cret&&pass"));
    QTest::mouseRelease(pw, Qt::LeftButton);
    EXPECT_EQ(pw->text(), HiddenPasswordMarker);

    // Minus hides entry items and the backtick key shows them again. Both changes are logged.
    QTest::keyClick(w->list(), Qt::Key_Minus); // hide entry items
    EXPECT_TRUE(w->hideItemsOn());
    // While items are hidden, the password background is black. Holding the button reveals the
    // text in the Revealed colour, and releasing turns it black on black with the marker back.
    EXPECT_EQ(pw->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(panel("LBL_CREATED")->hasOwnBackground(), false); // dates are never blacked out
    QTest::mousePress(pw, Qt::LeftButton);
    EXPECT_EQ(pw->textColor(), ViewColor::Revealed);
    QTest::mouseRelease(pw, Qt::LeftButton);
    EXPECT_EQ(pw->textColor(), QColor(Qt::black));
    EXPECT_EQ(pw->text(), HiddenPasswordMarker);
    QTest::keyClick(w->list(), Qt::Key_QuoteLeft);
    EXPECT_FALSE(w->hideItemsOn());
    EXPECT_EQ(panel("LBL_URL")->textColor(), ViewColor::Link);
    const QByteArray log = readAll(run.log.path());
    EXPECT_TRUE(log.contains("ENTRY ITEMS HIDDEN") && log.contains("ENTRY ITEMS VISIBLE"));

    // Row 1 is "two", which has no password, so holding the button shows nothing.
    selectRow(1); // no password: nothing to reveal
    QTest::mousePress(pw, Qt::LeftButton);
    EXPECT_TRUE(pw->text().isEmpty());
    QTest::mouseRelease(pw, Qt::LeftButton);
}

TEST_F(MainWindow, TypeToFindSelectsTheFirstMatchingRowUnlessShiftIsHeld)
{
    openWith({makeEntry(QStringLiteral("alpha")), makeEntry(QStringLiteral("Bravo")), makeEntry(QStringLiteral("beta"))});
    // The sorted list is alpha, beta, Bravo. B selects beta, the first title starting with b in
    // any case. With Shift held, the selection stays on alpha.
    QTest::keyClick(w->list(), Qt::Key_B);
    EXPECT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("beta"));
    selectRow(0);
    QTest::keyClick(w->list(), Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("alpha"));
}

TEST_F(MainWindow, KeysEscapeMinimisesAndLargeViewKeepsTheWindowSize)
{
    openWith({makeEntry(QStringLiteral("one"))});
    settleLayout(w);
    // The size is taken after layout settles, so the comparison after Large View measures the
    // toggle alone.
    const QSize size = w->size();
    w->runCommand(QStringLiteral("MNU_LARGE_VIEW"));
    settleLayout(w);
    EXPECT_TRUE(w->largeView());
    EXPECT_TRUE(w->action(QStringLiteral("MNU_LARGE_VIEW"))->isChecked());
    EXPECT_EQ(w->size(), size);
    // Large View keeps the window size and shrinks the list to less than four text lines.
    EXPECT_LT(w->list()->height(), 4 * w->list()->fontMetrics().height());
    w->runCommand(QStringLiteral("MNU_LARGE_VIEW"));
    EXPECT_FALSE(w->largeView());

    // Escape pressed in the list minimises the window.
    QTest::keyClick(w->list(), Qt::Key_Escape);
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(MainWindow, AlwaysOnTopAndToolTipsSwitches)
{
    openWith({});
    // CMD_ON_TOP and MNU_ON_TOP toggle the same setting. The first turns it on, saves ON_TOP as 1
    // and reports it, and the second turns it off.
    w->runCommand(QStringLiteral("CMD_ON_TOP"));
    EXPECT_TRUE(w->topmost());
    EXPECT_EQ(run.state.config.ON_TOP, 1);
    EXPECT_EQ(run.prompter.messages.last().text(), QStringLiteral("Window always on top enabled"));
    w->runCommand(QStringLiteral("MNU_ON_TOP"));
    EXPECT_FALSE(w->topmost());
    EXPECT_FALSE(w->action(QStringLiteral("MNU_ON_TOP"))->isChecked());

    w->runCommand(QStringLiteral("MNU_TOOL_TIPS"));
    EXPECT_EQ(run.state.config.TOOL_TIPS, 0);
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("CMD_NEW"))->toolTip().isEmpty());
    // Tool tips are off after the first toggle, with empty tool tips on the buttons.
    w->runCommand(QStringLiteral("MNU_TOOL_TIPS")); // back on: the program ends
    EXPECT_EQ(run.state.config.TOOL_TIPS, 1);
    EXPECT_TRUE(w->unloaded());
    // The window has already unloaded, so w is cleared to keep TearDown from calling exitProgram
    // on it again.
    w = nullptr;
}

TEST_F(MainWindow, DoubleClickOnAnEmptyListOpensNothing)
{
    openWith({});
    // The window is set as a new file with no entries, so the double-click lands on an empty list
    // viewport.
    w->setNewFileState();
    QTest::mouseDClick(w->list()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(shownWindow(QStringLiteral("FRM_ADD")));
    EXPECT_TRUE(w->isEnabled());
}


TEST_F(MainWindow, AnUnreadableExpirationIsShownAsStoredAndSaidToBeUnreadable)
{
    openWith({makeEntry(QStringLiteral("Later"), QStringLiteral("pw-3"), QStringLiteral("3/17/2026")),
              makeEntry(QStringLiteral("Odd"), QStringLiteral("pw-4"), QStringLiteral("31.13.2026"))});
    selectRow(0);
    // The first row sets a day count of 10, so the empty count after selecting the second row
    // shows it was cleared.
    EXPECT_EQ(panel("LBL_DAYS")->text(), QStringLiteral("10"));
    selectRow(1); // nothing of the previous entry stays
    EXPECT_EQ(panel("LBL_EXPIRATION")->text(), QStringLiteral("31.13.2026 (cannot be read)"));
    EXPECT_TRUE(panel("LBL_DAYS")->text().isEmpty());
}

TEST_F(MainWindow, AScreenReaderHearsValuesButtonsAndCopyButtonsByTheirField)
{
    openWith({makeEntry(QStringLiteral("R&D Lab"), QStringLiteral("pw-secret-1"))});
    auto spoken = [this](const char* name) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->findChild<QWidget*>(QString::fromLatin1(name)));
        return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    // The spoken title keeps a single &, unlike the panel text, which doubles it.
    EXPECT_EQ(spoken("LBL_TITLE"), QStringLiteral("Entry Title: R&D Lab"));
    EXPECT_EQ(spoken("LBL_FILE_TITLE"), QStringLiteral("File Title: Bank"));
    EXPECT_EQ(spoken("LBL_TOTAL_ENTRIES"), QStringLiteral("Total Entries: 1"));
    EXPECT_EQ(spoken("LBL_PASSWORD"), QStringLiteral("Password  (Click To View): ") + HiddenPasswordMarker);
    // The existing check confirms that a held password is never read out, even while it shows on
    // screen.
    QTest::mousePress(panel("LBL_PASSWORD"), Qt::LeftButton); // revealed on the screen, never spoken
    EXPECT_FALSE(spoken("LBL_PASSWORD").contains(QStringLiteral("pw-secret-1")));
    QTest::mouseRelease(panel("LBL_PASSWORD"), Qt::LeftButton);
    EXPECT_EQ(spoken("PAN_COPY_PASSWORD"), QStringLiteral("Copy password"));
    EXPECT_EQ(spoken("PAN_COPY_EXPIRATION"), QStringLiteral("Copy expiration date"));
    EXPECT_EQ(spoken("CMD_ADD_ENTRY"), QStringLiteral("Add Entry"));
    // Each of these four must be a button with a non-empty spoken name.
    for (const char* name : {"CMD_ADD_ENTRY", "CMD_NOTES", "CMD_CLEAR_HISTORY", "PAN_COPY_USER"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->role(), QAccessible::Button) << name;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << name;
    }
}

// A link panel with nothing in it opens nothing: Tab passes it by and a
// screen reader reads it as text, until an entry with that field is shown.
TEST_F(MainWindow, EmptyLinkPanelsAreNoTabStopsAndNoLinks)
{
    EntryRecord full = makeEntry(QStringLiteral("Full"));
    full.setText(EntryField::InternetUrl, QStringLiteral("https://bank.example"));
    full.setText(EntryField::EMailAddress, QStringLiteral("ann@bank.example"));
    full.setText(EntryField::ApplicationPath, QStringLiteral("/usr/bin/true"));
    openWith({makeEntry(QStringLiteral("Bare")), full});
    // Row 0 is "Bare" and row 1 is "Full" after sorting, so only row 1 has the three fields
    // filled.
    for (int row : {0, 1}) {
        selectRow(row);
        const bool filled = row == 1;
        for (const char* name : {"LBL_URL", "LBL_EMAIL", "LBL_APPLICATION"}) {
            QWidget* link = panel(name);
            ASSERT_TRUE(link) << name;
            // Only a filled panel keeps the Tab bit in its focus policy and reads as a link with
            // one action. An empty one reads as static text with no action.
            EXPECT_EQ(bool(link->focusPolicy() & Qt::TabFocus), filled) << name << " row " << row;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(link);
            ASSERT_TRUE(a) << name;
            EXPECT_EQ(a->role(), filled ? QAccessible::Link : QAccessible::StaticText) << name << " row " << row;
            EXPECT_EQ(a->actionInterface() ? a->actionInterface()->actionNames().size() : 0, filled ? 1 : 0) << name;
        }
    }
}

TEST_F(MainWindow, EscapeLeavesTheWindowAloneWhileTheMenuBarOrAMenuHasTheKeyboard)
{
    openWith({makeEntry(QStringLiteral("one"))});
    // Escape sent to the menu bar or to an open menu must not minimise the window. In the menu it
    // only closes the menu.
    QTest::keyClick(w->menuBar(), Qt::Key_Escape);
    EXPECT_FALSE(w->isMinimized());
    auto* file = w->findChild<QMenu*>(QStringLiteral("MNU_FILE"));
    file->popup(w->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_FALSE(w->isMinimized());
    QTest::keyClick(w->list(), Qt::Key_Escape); // from the list it still minimises
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(MainWindow, DateAndTimePanelsFollowTheClock)
{
    openWith({});
    auto* timer = w->findChild<QTimer*>(QStringLiteral("TMR_CLOCK"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    // The clock timer fires at least once a minute, with 100 ms of slack.
    EXPECT_LE(timer->interval(), 60 * 1000 + 100);
    const QDateTime later(QDate(2026, 3, 8), QTime(9, 41));
    run.clock.set(later);
    // After the clock moves, the timer is restarted at 1 ms so it ticks at once instead of after a
    // minute. Panel 3 then shows the time and panel 2 the date, both in the locale's short format.
    timer->start(1);
    QTRY_COMPARE(w->findChild<QLabel*>(QStringLiteral("STA_PANEL_3"))->text(),
                 QLocale().toString(later.time(), QLocale::ShortFormat));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("STA_PANEL_2"))->text(),
              QLocale().toString(later.date(), QLocale::ShortFormat));
}

TEST_F(MainWindow, LargeViewWidensSixPanelsAndALongFileTitleLeavesTheLayoutAlone)
{
    openWith({makeEntry(QStringLiteral("one"))});
    settleLayout(w);
    const int listWidth = w->list()->width();
    // A 64-character file title is shown whole without widening anything, so the list keeps its
    // width.
    w->setFileTitle(QString(64, QLatin1Char('W')));
    settleLayout(w);
    EXPECT_EQ(w->list()->width(), listWidth);
    EXPECT_EQ(panel("LBL_FILE_TITLE")->text(), QString(64, QLatin1Char('W')));

    w->runCommand(QStringLiteral("MNU_LARGE_VIEW"));
    settleLayout(w);
    // In Large View, five panels take the title's width, while the application panel stays below
    // three quarters of it.
    const int wide = panel("LBL_TITLE")->width();
    for (const char* name : {"LBL_GENERAL", "LBL_USER_NAME", "LBL_PASSWORD", "LBL_URL", "LBL_EMAIL"})
        EXPECT_EQ(panel(name)->width(), wide) << name;
    EXPECT_LT(panel("LBL_APPLICATION")->width(), wide * 3 / 4);
}

TEST_F(MainWindow, TheFullTextPopUpIsAWindowKeptOnTheScreen)
{
    openWith({makeEntry(QString(120, QLatin1Char('x')))});
    BevelPanel* title = panel("LBL_TITLE");
    // A right press on the 120-character title shows PIC_LONG_TEST as a top-level window that fits
    // in the screen's available area. Releasing hides it. A failure prints x and width.
    QTest::mousePress(title, Qt::RightButton);
    auto* box = w->findChild<QWidget*>(QStringLiteral("PIC_LONG_TEST"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isWindow());
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().x() << " " << box->frameGeometry().width();
    QTest::mouseRelease(title, Qt::RightButton);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(MainWindow, TheKeyboardReturnsToTheListAfterADialogOrAToolBarClick)
{
    openWith({makeEntry(QStringLiteral("one")), makeEntry(QStringLiteral("two"))});
    // PIC_FOCUS never takes focus.
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("PIC_FOCUS"))->focusPolicy(), Qt::NoFocus);
    w->list()->setFocus();
    // After a hold is released, focus returns to the list. QTRY waits because the return is not
    // immediate.
    MainHold(w->holds()).release(); // as every dialog and long work does
    QTRY_COMPARE(w->focusWidget(), static_cast<QWidget*>(w->list()));

    // Focus is first moved off the list, so the later check shows that the tool bar click sent it
    // back.
    w->findChild<QWidget*>(QStringLiteral("LBL_TITLE"))->setFocus();
    w->findChild<QToolButton*>(QStringLiteral("CMD_HIDE"))->click();
    EXPECT_TRUE(w->hideItemsOn());
    QTRY_COMPARE(w->focusWidget(), static_cast<QWidget*>(w->list()));
}

TEST(QtPrompterStatus, ThePanelShowsInTheMiddleAndTheWindowWaitsWhileItShows)
{
    QWidget window;
    window.resize(800, 560);
    auto* panel = new QWidget(&window);
    // The panel is 360x70 in an 800x560 window. While a status shows, the panel sits centred both
    // ways and the window is disabled. An empty status hides the panel and enables the window
    // again.
    panel->setFixedSize(360, 70);
    panel->hide();
    auto* label = new BevelPanel(panel);
    QtPrompter prompter(&window);
    prompter.setStatusWidgets(panel, label, nullptr);
    prompter.status(QStringLiteral("Decrypting File..."));
    EXPECT_TRUE(panel->isVisibleTo(&window));
    EXPECT_EQ(panel->geometry().center(), window.rect().center());
    EXPECT_FALSE(window.isEnabled());
    prompter.status(QString());
    EXPECT_FALSE(panel->isVisibleTo(&window));
    EXPECT_TRUE(window.isEnabled());

    // A window that was disabled before a status stays disabled after the status clears.
    window.setEnabled(false); // a dialog's own disabling is left to the dialog
    prompter.status(QStringLiteral("Saving File..."));
    prompter.status(QString());
    EXPECT_FALSE(window.isEnabled());
}

} // namespace

// A box shows its whole title, and the lines the program wrote stay lines:
// neither a title longer than the text nor a long line is cut or wrapped.
// Boxes are compared with each other, as the user sees them side by side.
TEST(QtPrompterBoxes, TitleAndLinesShowWhole)
{
    // The prompter has no parent, so its boxes are measured without a main window.
    QtPrompter prompter(nullptr);
    // The box's width and its text's height, as shown.
    auto shown = [&prompter](const QString& title, const QStringList& lines) {
        QSize box, label;
        const auto answer = whenShown(QStringLiteral("MSG_BOX"), [&](QWidget* w) {
            box = w->size();
            // The text's height as laid out in the width it was given.
            if (auto* text = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                label = QSize(text->width(), text->heightForWidth(text->width()));
            // Accepting the box ends message() once the sizes are read.
            static_cast<QDialog*>(w)->accept();
        });
        prompter.message(Message{MsgIcon::Warning, MsgButtons::Ok, title, lines, MsgAnswer::Ok});
        return std::make_pair(box, label);
    };
    // A long title widens the box beyond what its one-letter text needs.
    const QString longTitle = QStringLiteral("Tessarin - Log File Archive Error, a title longer than its text");
    // With the same one-letter text, the long title must make the box wider than the short title
    // does.
    EXPECT_GT(shown(longTitle, {QStringLiteral("x")}).first.width(),
              shown(QStringLiteral("Tessarin"), {QStringLiteral("x")}).first.width());

    // Four long lines take as many lines on the screen as four short ones.
    const QStringList warning = {
        QStringLiteral("Your password does not contain any numbers (123) or special characters (@#$)."),
        QStringLiteral("It is HIGHLY recommended that your password contain at least one of these"),
        QStringLiteral("types of characters, but it is NOT necessary. Would you like to re-type"),
        QStringLiteral("your new file password now?")};
    const QSize wrapped = shown(QStringLiteral("Tessarin - Password Warning"), warning).second;
    const QSize unwrapped =
        shown(QStringLiteral("Tessarin - Password Warning"), {QStringLiteral("a"), QStringLiteral("b"),
                                                              QStringLiteral("c"), QStringLiteral("d")})
            .second;
    ASSERT_TRUE(unwrapped.isValid());
    // Four long lines must lay out to the same height as four one-letter lines, so none of them
    // wrapped.
    EXPECT_EQ(wrapped.height(), unwrapped.height());
}

// "Decrypting File..." is read while the window waits for the work, so it is
// not greyed with the disabled window.
TEST_F(MainWindow, TheStatusMessageStaysReadableWhileTheWindowWaits)
{
    openWith({});
    auto* status = w->findChild<BevelPanel*>(QStringLiteral("LBL_STATUS"));
    ASSERT_TRUE(status);
    w->setEnabled(false);
    // The status panel is disabled along with the window, yet it still draws in the Active
    // WindowText colour rather than the disabled one.
    EXPECT_FALSE(status->isEnabled());
    EXPECT_EQ(status->drawnTextColor(), status->palette().color(QPalette::Active, QPalette::WindowText));
    w->setEnabled(true);
}

namespace {

// The file commands reach their windows and logic from the menus and the
// tool bar; the logic itself is tested without windows.
TEST_F(MainWindow, FileAdministrationExportAndImportAreReachable)
{
    openWith({makeEntry(QStringLiteral("One"))});
    const QString file = run.state.file.path;

    {
        const auto answer = whenShown(QStringLiteral("FRM_PROPERTIES"), [](QWidget* d) {
            // The properties dialog shows the size of the file that openWith wrote, with a leading
            // space and a thousands separator.
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("LBL_FILE_SIZE"))->text(), QStringLiteral(" 5,283"));
            click(d, "CMD_OK");
        });
        EXPECT_TRUE(w->runCommand(QStringLiteral("CMD_PROPERTIES")));
    }
    {
        const auto answer = whenShown(QStringLiteral("FRM_CHANGE_FILE_TITLE"), [](QWidget* d) {
            type(d, "TXT_TITLE", QStringLiteral("Savings"));
            click(d, "CMD_CHANGE");
        });
        EXPECT_TRUE(w->runCommand(QStringLiteral("MNU_CHANGE_FILE_TITLE")));
    }
    // Changing the title to Savings renames the file to Savings.TSP in the program directory and
    // removes the old file.
    EXPECT_EQ(run.state.file.path, QDir(dir.path()).filePath(QStringLiteral("Savings.TSP")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(w->isEnabled());

    {
        const auto answer = whenShown(QStringLiteral("FRM_CHANGE_FILE_PASSWORD"), [](QWidget* d) {
            type(d, "TXT_NEW_PASSWORD", QStringLiteral("new pass 123"));
            type(d, "TXT_CONFIRM", QStringLiteral("new pass 123"));
            click(d, "CMD_OK");
        });
        EXPECT_TRUE(w->runCommand(QStringLiteral("MNU_CHANGE_PASSWORD")));
    }
    // A new password is set on the header and leaves unsaved changes.
    EXPECT_TRUE(run.state.file.header.hasPassword());
    EXPECT_TRUE(run.state.unsavedChanges());

    // The queued Yes answers the database question. Savings.db is created next to the file and the
    // menu item keeps its caption.
    run.prompter.answers << MsgAnswer::Yes;
    EXPECT_TRUE(w->runCommand(QStringLiteral("MNU_DATABASE")));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Savings.db"))));
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("MNU_DATABASE"))->text(), QStringLiteral("Cr&eate SQLite Database..."));

    // The queued No declines the import question, whose title is checked, and the window ends up
    // enabled again.
    run.prompter.answers << MsgAnswer::No;
    EXPECT_TRUE(w->runCommand(QStringLiteral("CMD_IMPORT")));
    EXPECT_EQ(run.prompter.messages.last().title, QStringLiteral("Tessarin - Import File?"));
    EXPECT_TRUE(w->isEnabled());
}

} // namespace

namespace {

TEST_F(MainWindow, LoadingAndAlwaysOnTopAreLogged)
{
    openWith({makeEntry(QStringLiteral("One"))});
    // The log lives as TS.LOG in the program directory.
    const QString logPath = QDir(dir.path()).filePath(QStringLiteral("TS.LOG"));
    EXPECT_TRUE(logFileText(logPath).contains(QString::fromUtf8(LogEvent::ProgramLoaded)));

    // The starting ON_TOP value comes from the config, so the expected order of the two logged
    // events is worked out from it.
    const bool wasOnTop = run.state.config.ON_TOP != 0;
    w->runCommand(QStringLiteral("MNU_ON_TOP"));
    w->runCommand(QStringLiteral("MNU_ON_TOP"));
    const QString log = logFileText(logPath);
    const QString first = QString::fromUtf8(wasOnTop ? LogEvent::AlwaysOnTopDisabled : LogEvent::AlwaysOnTopEnabled);
    const QString second = QString::fromUtf8(wasOnTop ? LogEvent::AlwaysOnTopEnabled : LogEvent::AlwaysOnTopDisabled);
    EXPECT_TRUE(appearInOrder(log, {first, second})) << qPrintable(log);
}

} // namespace

namespace {

TEST_F(MainWindow, CopyPanelsUseTheRealClipboardAndClearOnlyTheirOwnText)
{
    openWith({makeEntry(QStringLiteral("Bank"), QStringLiteral("s3cret pw"))});
    selectRow(0);
    QClipboard* board = QGuiApplication::clipboard();
    auto* indicator = w->findChild<BevelPanel*>(QStringLiteral("PAN_CLIPBOARD"));
    QAction* clear = w->action(QStringLiteral("MNU_CLEAR_CLIPBOARD"));
    ASSERT_TRUE(indicator && clear);
    // Clear Clipboard is off until the window has copied something.
    EXPECT_FALSE(clear->isEnabled());

    w->findChild<PanelButton*>(QStringLiteral("PAN_COPY_PASSWORD"))->click();
    EXPECT_EQ(board->text(), QStringLiteral("s3cret pw"));
    // The password copy carries the password-manager hint, turns Clear on, and paints the
    // indicator red. Clearing empties the clipboard, turns Clear off and paints it green.
    EXPECT_EQ(board->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(indicator->grab().toImage().pixelColor(6, 6), QColor(255, 0, 0));

    w->runCommand(QStringLiteral("MNU_CLEAR_CLIPBOARD"));
    EXPECT_TRUE(board->text().isEmpty());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(indicator->grab().toImage().pixelColor(6, 6), QColor(0, 255, 0));

    w->runCommand(QStringLiteral("MNU_COPY_ENTRY"));
    // Once the user replaces the copied entry with their own text, Clear leaves that text alone.
    board->setText(QStringLiteral("the person's own text"));
    w->runCommand(QStringLiteral("MNU_CLEAR_CLIPBOARD"));
    EXPECT_EQ(board->text(), QStringLiteral("the person's own text"));
}

// The expiration is copied as its panel shows it, whatever form it was
// stored in.
TEST_F(MainWindow, TheExpirationCopiesThePanelsText)
{
    openWith({makeEntry(QStringLiteral("Bank"), QStringLiteral("pw"), QStringLiteral("2026-03-17"))});
    selectRow(0);
    // The expiration was stored as 2026-03-17. The copy must match the panel's trimmed text,
    // whatever form that takes.
    const QString shown = panel("LBL_EXPIRATION")->text().trimmed();
    ASSERT_FALSE(shown.isEmpty());
    w->findChild<PanelButton*>(QStringLiteral("PAN_COPY_EXPIRATION"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    // Cleared so the copied date does not stay on the real clipboard.
    w->runCommand(QStringLiteral("MNU_CLEAR_CLIPBOARD"));
}

} // namespace

namespace {

TEST_F(MainWindow, DeletingKeepsTheListInStepAndTheLastDeleteEmptiesIt)
{
    // Table order Zulu, Alpha, Mike; list order Alpha, Mike, Zulu.
    openWith({makeEntry(QStringLiteral("Zulu")), makeEntry(QStringLiteral("Alpha")), makeEntry(QStringLiteral("Mike"))});
    // With confirmation off, the first delete asks nothing.
    w->action(QStringLiteral("MNU_DELETE_CONFIRM"))->setChecked(false);

    selectRow(2); // Zulu, the last row: the row before is selected after
    w->runCommand(QStringLiteral("MNU_DELETE_ENTRY"));
    EXPECT_EQ(w->listModel()->rowCount(), 2);
    EXPECT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("Mike"));
    // Mike, the row before the deleted last row, is current at row 1.
    EXPECT_EQ(w->list()->currentIndex().row(), 1);

    selectRow(0); // Alpha: Mike moves up into row 0
    // With confirmation back on, the queued Yes answers the Delete Entry question.
    w->action(QStringLiteral("MNU_DELETE_CONFIRM"))->setChecked(true);
    run.prompter.answers << MsgAnswer::Yes;
    w->runCommand(QStringLiteral("MNU_DELETE_ENTRY"));
    EXPECT_EQ(run.prompter.messages.last().title, QStringLiteral("Tessarin - Delete Entry?"));
    EXPECT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("Mike"));
    EXPECT_EQ(run.state.file.table.count(), 1);
    // The table's current entry is Mike, with the title compared after FixedText::trimmed.
    EXPECT_EQ(FixedText::trimmed(run.state.file.table.text(run.state.file.table.currentIndex(), EntryField::EntryTitle)),
              QStringLiteral("Mike"));

    // Deleting the last entry empties the list and the title panel, marks the file Changed and
    // turns Save on. Add stays on and Delete goes off. The log holds the EntryDeleted text
    // followed by the first deleted title, Zulu.
    run.prompter.answers << MsgAnswer::Yes;
    w->runCommand(QStringLiteral("MNU_DELETE_ENTRY"));
    EXPECT_EQ(w->listModel()->rowCount(), 0);
    EXPECT_TRUE(panel("LBL_TITLE")->text().isEmpty());
    EXPECT_EQ(run.state.stateTag, RunState::Changed);
    EXPECT_TRUE(w->action(QStringLiteral("MNU_SAVE"))->isEnabled());
    EXPECT_TRUE(w->findChild<PanelButton*>(QStringLiteral("CMD_ADD_ENTRY"))->isEnabled());
    EXPECT_FALSE(w->findChild<PanelButton*>(QStringLiteral("CMD_DELETE_ENTRY"))->isEnabled());
    EXPECT_TRUE(logFileText(QDir(dir.path()).filePath(QStringLiteral("TS.LOG")))
                    .contains(QString::fromUtf8(LogEvent::EntryDeleted) + QStringLiteral("Zulu")));
}

TEST_F(MainWindow, ClearListAsksWithNoAsTheDefault)
{
    openWith({makeEntry(QStringLiteral("One")), makeEntry(QStringLiteral("Two"))});
    // No answer is queued, so nothing is cleared. The message records No as its default button.
    w->runCommand(QStringLiteral("MNU_CLEAR_LIST")); // the default answer: No
    EXPECT_EQ(run.state.file.table.count(), 2);
    EXPECT_EQ(run.prompter.messages.last().defaultButton, MsgAnswer::No);
    // With Yes queued, both the table and the list empty, and the file is marked Changed.
    run.prompter.answers << MsgAnswer::Yes;
    w->runCommand(QStringLiteral("MNU_CLEAR_LIST"));
    EXPECT_EQ(run.state.file.table.count(), 0);
    EXPECT_EQ(w->listModel()->rowCount(), 0);
    EXPECT_EQ(run.state.stateTag, RunState::Changed);
}

} // namespace

TEST_F(MainWindow, HelpContentsItsToolAndF1OpenTheManualsContents)
{
    openWith({makeEntry(QStringLiteral("one"))});
    // The opener records the page each command opens instead of starting a viewer.
    RecordingOpener opener;
    // The lambda takes the first argument and clears the record, so each check sees only its own
    // opening.
    const auto opened = [&opener] {
        const QString page = opener.arguments().value(0);
        opener.clear();
        return page;
    };
    w->runCommand(QStringLiteral("MNU_HELP_CONTENTS"));
    EXPECT_TRUE(opened().endsWith(QLatin1String("/share/tessarin/help/index.html")));
    click(w, "CMD_HELP");
    EXPECT_TRUE(opened().endsWith(QLatin1String("/share/tessarin/help/index.html")));
    // F1 reaches the menu shortcut only while the window is active, so activation is awaited
    // first.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->list(), Qt::Key_F1);
    // A menu item's shortcut runs its command once the key has been handled.
    QTRY_VERIFY(!opener.arguments().isEmpty());
    EXPECT_TRUE(opened().endsWith(QLatin1String("/share/tessarin/help/index.html")));
}
