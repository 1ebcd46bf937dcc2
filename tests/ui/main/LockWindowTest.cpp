/*
 * Tests the window lock of the main window and the features tied to it: what a locked window
 * shows, reads out and accepts, unlocking with wrong and right passwords, the tray, the desktop's
 * lock request, the automatic timers, unattended ending and closing windows along with the file.
 * The LockWindow fixture writes a two-entry file, with or without a password, opens it at start-up
 * answering the open-password window, and waits for the Saved state and an enabled window. Unlock
 * tries register an answer for the unlock window and then press Ctrl+L. Timers are driven by
 * calling tick directly instead of waiting.
 */
#include "MainWindowFixture.h"

#include "commands/AutoTimers.h"
#include "output/LogEvents.h"
#include "platform/SessionWatch.h"
#include "store/EntryListModel.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"
#include "platform/WindowConcerns.h"
#include "ui/dialogs/FrmPrograms.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/main/EntryView.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/PictureCheckBox.h"
#include "LogFile.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>

#include <optional>

namespace {

// Used both to make the file and to unlock it.
const QString kPassword = QStringLiteral("Blue-Harbour-42");

// What the file holds and a screen reader hears while unlocked; none of it
// may be readable while locked (the password never is).
const QString kSecrets[] = {QStringLiteral("Mail Account"), QStringLiteral("Shop Login"),
                            QStringLiteral("ann@mail.example"), QStringLiteral("Harbour File")};

// The entry view's panels, each of which a lock must turn black on black.
const char* const EntryPanels[] = {"LBL_FILE_TITLE", "LBL_TITLE", "LBL_GENERAL", "LBL_USER_NAME",
                                   "LBL_PASSWORD",   "LBL_URL",   "LBL_EMAIL",   "LBL_EXPIRATION",
                                   "LBL_DAYS",       "LBL_CREATED", "LBL_MODIFIED", "LBL_APPLICATION"};

// Every text a screen reader or a tool tip could give out: names,
// descriptions, values and texts of the whole accessibility tree, and the
// tool tips and titles of the window's widgets.
void collectReadable(QAccessibleInterface* a, QStringList& out, int depth = 0)
{
    // A null interface ends a branch, and the depth limit of 40 ends a walk that runs too deep or
    // loops back on itself.
    if (!a || depth > 40)
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        out << a->text(t);
    // The whole text of a text control, from 0 to its character count, not only its name.
    if (QAccessibleTextInterface* text = a->textInterface())
        out << text->text(0, text->characterCount());
    if (QAccessibleValueInterface* value = a->valueInterface())
        out << value->currentValue().toString();
    for (int i = 0; i < a->childCount(); ++i)
        collectReadable(a->child(i), out, depth + 1);
}

// Adds to the accessibility walk what widgets carry outside it, the window title and each widget's
// tool tip, accessible name and description, so one search covers both.
QStringList readableTexts(QWidget* window)
{
    QStringList out;
    collectReadable(QAccessible::queryAccessibleInterface(window), out);
    out << window->windowTitle();
    for (QWidget* w : window->findChildren<QWidget*>())
        out << w->toolTip() << w->accessibleName() << w->accessibleDescription();
    return out;
}

class LockWindow : public ::testing::Test
{
protected:
    // Opens a file of two entries at start-up, with its password dialog when
    // it has a password.
    void openWith(const QString& password)
    {
        InfoFile f;
        // The last argument says whether the file is protected; an empty password makes a file
        // that opens with no prompt.
        initNewFile(f, dir.path(), QStringLiteral("Harbour File"), password, !password.isEmpty(), run.clock);
        EntryRecord mail = makeEntry(QStringLiteral("Mail Account"));
        mail.setText(EntryField::EMailAddress, QStringLiteral("ann@mail.example"));
        f.table.append(mail);
            // Expired a week before the run's day.
        f.table.append(makeEntry(QStringLiteral("Shop Login"), QStringLiteral("pw"), QStringLiteral("3/1/2026")));
        ASSERT_FALSE(SUB_ENCRYPT(f, !password.isEmpty(), run.clock));
        filePath = f.path;
        CONFIG_RECORD& c = run.state.config;
        c.LAST_FILE = f.path;
        c.FIRST_RUN = 0;
        // Activity recording and the failure alert are on, and viewing expirations is off so the
        // expired entry opens no window at start.
        c.RECORD_ACTIVITY = 1;
        c.FAIL_ALERT = 1;
        c.VIEW_EXPIRATIONS = 0;
        w = &run.open();
        // The answer must be registered before loadAndShow, because the open-password window comes
        // up during it; it waits up to 10000 ms for that window.
        std::unique_ptr<ModalAnswer> answer;
        if (!password.isEmpty())
            answer = std::make_unique<ModalAnswer>(
                QStringLiteral("FRM_OPEN_PASSWORD"),
                [password](QWidget* d) {
                    type(d, "TXT_PASSWORD", password);
                    click(d, "CMD_UNLOCK");
                },
                10000);
        w->loadAndShow();
        // Up to five seconds for the open, then the start-up messages are dropped so each test
        // counts only its own.
        QTRY_COMPARE_WITH_TIMEOUT(run.state.stateTag, RunState::Saved, 5000);
        QTRY_VERIFY(w->isEnabled());
        run.prompter.messages.clear();
    }
    void TearDown() override
    {
        // Tests that end the program themselves leave it unloaded, and nothing more is done then.
        if (w && !w->unloaded())
            w->exitProgram();
    }
    // Ctrl+L as the window receives it.
    void pressCtrlL()
    {
        // A key press whose text is the control character that Ctrl+L gives, sent straight to the
        // main window.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier, QStringLiteral("\x0c"));
        QApplication::sendEvent(w, &press);
    }
    // One try in the unlock window.
    void tryPassword(const QString& typed)
    {
        // The answer is registered first and lives until the function returns, so it catches the
        // unlock window that Ctrl+L brings up.
        const auto answer = whenShown(QStringLiteral("FRM_FILE_PASSWORD"), [typed](QWidget* d) {
            type(d, "TXT_PASSWORD", typed);
            click(d, "CMD_UNLOCK");
        });
        pressCtrlL();
    }
    // Enabled tool buttons named CMD_ or PAN_ and the object names of enabled menus on the menu
    // bar, sorted; a locked window yields PAN_LOCK alone.
    QStringList enabledControls() const
    {
        QStringList on;
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->isEnabled() && (b->objectName().startsWith(QLatin1String("CMD_")) || b->objectName().startsWith(QLatin1String("PAN_"))))
                on << b->objectName();
        for (QAction* menu : w->menuBar()->actions())
            if (menu->isEnabled() && menu->menu())
                on << menu->menu()->objectName();
        on.sort();
        return on;
    }
    BevelPanel* panel(const char* name) const { return run.panel(name); }
    // A file with a password, minimised into the tray with "lock when
    // minimised" on.
    void minimizeIntoTheTrayLocking()
    {
        openWith(kPassword);
        run.state.config.SYSTEM_TRAY = 1;
        run.state.config.MINIMIZE_LOCK = 1;
        // The probe answers true, so the tray is taken as available.
        w->setTrayProbe([] { return true; });
        w->minimizeMain();
        QTRY_VERIFY(!w->isVisible());
    }
    // The clipboard clear switched on at `minutes`, its timer running, and
    // the first entry's password copied.
    AutoTimers& copyPasswordClearedAfter(int minutes)
    {
        // The clear timer is started by hand after being switched on, then the first entry is
        // selected and its password copied through the panel button.
        run.state.config.AUTO_CLEAR_ON = 1;
        run.state.config.AUTO_CLEAR_MINUTES = minutes;
        AutoTimers& timers = w->autoTimers();
        timers.start(AutoTimer::Clear);
        w->list()->setCurrentIndex(w->listModel()->index(0));
        w->findChild<PanelButton*>(QStringLiteral("PAN_COPY_PASSWORD"))->click();
        return timers;
    }

    QTemporaryDir dir;
    ProgramRun run{dir.path()};
    FrmMain* w = nullptr;
    QString filePath;
};

TEST_F(LockWindow, ALockedWindowShowsSpeaksAndOffersNothingOfTheFile)
{
    openWith(kPassword);
    QSignalSpy changes(w, &FrmMain::lockChanged);
    w->list()->setCurrentIndex(w->listModel()->index(0));
    ASSERT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("Mail Account"));
    for (const QString& s : kSecrets)
        ASSERT_TRUE(readableTexts(w).join(QLatin1Char('\n')).contains(s)) << s.toStdString(); // the check can see

    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    ASSERT_TRUE(w->windowLocked());
    EXPECT_EQ(changes.count(), 1);
    const QString readable = readableTexts(w).join(QLatin1Char('\n'));
    for (const QString& s : kSecrets)
        EXPECT_FALSE(readable.contains(s)) << s.toStdString();
    EXPECT_FALSE(readable.contains(QStringLiteral("pw-secret-1")));
    for (const char* name : EntryPanels) {
        // Text and background both black, so nothing stays visible on any entry panel.
        EXPECT_EQ(panel(name)->backgroundColor(), QColor(Qt::black)) << name;
        EXPECT_EQ(panel(name)->textColor(), QColor(Qt::black)) << name;
    }
    EXPECT_EQ(w->listModel()->rowCount(), 0);
    EXPECT_TRUE(w->entryView()->lockedCover()->isVisible());
    EXPECT_EQ(enabledControls(), QStringList{QStringLiteral("PAN_LOCK")});
    EXPECT_TRUE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::WindowLocked)));
    // The LED blinks, so the test waits until it shows red.
    QTRY_COMPARE(panel("PAN_LED")->backgroundColor(), QColor(255, 0, 0)); // blinking

    // Menu shortcuts stay quiet: Open asks for no file.
    QShortcutEvent openKey(QKeySequence(Qt::CTRL | Qt::Key_O), 0);
    // The shortcut event goes straight to the action; with no file prompt recorded, the Open
    // command did not run.
    QApplication::sendEvent(w->action(QStringLiteral("MNU_OPEN")), &openKey);
    EXPECT_TRUE(run.prompter.choices.isEmpty());
    // Nor does the password panel reveal anything.
    QTest::mousePress(panel("LBL_PASSWORD"), Qt::LeftButton);
    EXPECT_TRUE(panel("LBL_PASSWORD")->text().isEmpty());
    QTest::mouseRelease(panel("LBL_PASSWORD"), Qt::LeftButton);
}

TEST_F(LockWindow, FourWrongPasswordsThenTheRightOneUnlockWithTheAlertAndHiddenItemsStayHidden)
{
    openWith(kPassword);
    // The items are hidden and the second entry, Shop Login, selected before locking, so the
    // unlock must bring both back.
    w->runCommand(QStringLiteral("MNU_HIDE"));
    w->list()->setCurrentIndex(w->listModel()->index(1));
    w->runCommand(QStringLiteral("PAN_LOCK"));
    ASSERT_TRUE(w->windowLocked());

    // Each wrong try leaves the window locked and enabled for the next one.
    for (int i = 0; i < 4; ++i) {
        tryPassword(QStringLiteral("not-the-password"));
        EXPECT_TRUE(w->windowLocked());
        EXPECT_TRUE(w->isEnabled());
    }
    tryPassword(kPassword);
    EXPECT_FALSE(w->windowLocked());
    QStringList texts;
    for (const Message& m : run.prompter.messages)
        texts << m.text();
    // The invalid-password message appears exactly four times, the last message reports the four
    // failures, and the count is reset once unlocked.
    EXPECT_EQ(texts.count(QStringLiteral("      Invalid Password! Please Try Again.      ")), 4);
    EXPECT_EQ(texts.last(), QStringLiteral("There have been 4 FAILED unlock\nattempt(s) on this file"));
    EXPECT_EQ(run.state.failedAttempts, 0);

    // The view is back where it was, the entry items still hidden.
    EXPECT_EQ(w->listModel()->rowCount(), 2);
    EXPECT_EQ(panel("LBL_TITLE")->text(), QStringLiteral("Shop Login"));
    // The title panel is black because the items are still hidden.
    EXPECT_EQ(panel("LBL_TITLE")->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(panel("LBL_FILE_TITLE")->text(), QStringLiteral("Harbour File"));
    EXPECT_FALSE(panel("LBL_FILE_TITLE")->hasOwnBackground());
    EXPECT_EQ(panel("LBL_CREATED")->textColor(), QColor(0, 64, 64));
    EXPECT_FALSE(w->entryView()->lockedCover()->isVisible());
    EXPECT_EQ(panel("PAN_LED")->backgroundColor(), QColor(0, 255, 0));
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("CMD_SAVE"))->isEnabled());
    EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("MNU_OPTIONS"))->menuAction()->isEnabled());
    // The inactivity timer runs again after the unlock.
    EXPECT_TRUE(w->autoTimers().running(AutoTimer::Lock));
}

TEST_F(LockWindow, TheFifthWrongPasswordEndsTheProgramAndLeavesTheFileAsItWas)
{
    openWith(kPassword);
    // The unsaved change must be dropped: the file on disk stays byte for byte as it was, and no
    // save question comes.
    run.state.markChanged(); // unsaved changes go, on purpose
    const QByteArray before = readAll(filePath);
    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    // The fifth wrong try ends the program instead of offering another.
    for (int i = 0; i < 5; ++i)
        tryPassword(QStringLiteral("not-the-password"));
    EXPECT_TRUE(w->unloaded());
    EXPECT_EQ(readAll(filePath), before);
    EXPECT_FALSE(run.prompter.titles().contains(QStringLiteral("Tessarin - Save Changes?")));
    EXPECT_EQ(run.prompter.titles().last(), QStringLiteral("Tessarin - Fatal Unlock Error"));
    EXPECT_TRUE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::UnlockFailedProgramTerminated)));
}

TEST_F(LockWindow, CancelLeavesTheWindowLockedAndEnabled)
{
    openWith(kPassword);
    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    {
        // Cancel is not a failed try, so the count stays 0.
        const auto answer = whenShown(QStringLiteral("FRM_FILE_PASSWORD"), [](QWidget* d) { click(d, "CMD_CANCEL"); });
        pressCtrlL();
    }
    EXPECT_TRUE(w->windowLocked());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(run.state.failedAttempts, 0);
}

TEST_F(LockWindow, AFileWithoutPasswordIsNeverLocked)
{
    openWith(QString());
    run.state.config.SYSTEM_TRAY = 1;
    run.state.config.MINIMIZE_LOCK = 1;
    w->setTrayProbe([] { return true; });
    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    EXPECT_FALSE(w->windowLocked());
    ASSERT_EQ(run.prompter.messages.size(), 1);
    EXPECT_EQ(run.prompter.messages[0].text(), QStringLiteral("This file currently has no password and can not be locked."));

    // With the tray on, a file with no password still goes into the tray, just without the lock.
    w->minimizeMain();
    EXPECT_TRUE(w->inTray());
    QTRY_VERIFY(!w->isVisible());
    EXPECT_FALSE(w->windowLocked());
    EXPECT_EQ(w->action(QStringLiteral("MNU_TRAY_LOCK"))->text(), QStringLiteral("Lock Window"));

    // The inactivity lock fires in the tray: nothing is locked, so the
    // window and the tray keep the open lock's picture.
    run.state.config.AUTO_LOCK_ON = 1;
    run.state.config.AUTO_LOCK_MINUTES = 1;
    w->startAutoTimers();
    // Seventy ticks pass the one-minute limit of sixty, yet nothing is locked.
    for (int i = 0; i < 70; ++i)
        w->autoTimers().tick(AutoTimer::Lock);
    EXPECT_FALSE(w->windowLocked());
    // Images are compared, so both the window and the tray keep the picture of the open lock.
    EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), DrawnIcons::windowIcon(false).pixmap(32).toImage());

    w->runCommand(QStringLiteral("MNU_TRAY_RESTORE"));
    EXPECT_TRUE(w->isVisible());
}

// The lock button and Ctrl+L ("Lock Window Now") agree whatever the file
// went through: emptied by Clear List, locked and unlocked again.
TEST_F(LockWindow, EveryRouteToTheLockAgreesAfterClearListAndAfterAnUnlock)
{
    openWith(kPassword);
    auto lockRoutes = [this] {
        return std::make_pair(w->findChild<QToolButton*>(QStringLiteral("PAN_LOCK"))->isEnabled(),
                              w->action(QStringLiteral("MNU_LOCK_WINDOW"))->isEnabled());
    };
    // The queued Yes answers Clear List's question.
    run.prompter.answers << MsgAnswer::Yes;
    w->runCommand(QStringLiteral("MNU_CLEAR_LIST"));
    ASSERT_TRUE(run.state.file.table.isEmpty());
    EXPECT_EQ(lockRoutes(), std::make_pair(true, true)) << "after Clear List";
    pressCtrlL();
    // Ctrl+L is handled through the event loop, hence the wait.
    QTRY_VERIFY2(w->windowLocked(), "Ctrl+L locks the emptied file");
    EXPECT_EQ(lockRoutes(), std::make_pair(true, true)) << "while locked";
    tryPassword(kPassword);
    EXPECT_FALSE(w->windowLocked());
    EXPECT_EQ(lockRoutes(), std::make_pair(true, true)) << "after the unlock";

    w->runCommand(QStringLiteral("MNU_CLOSE"));
    // With no file open both the lock button and its menu item are disabled.
    EXPECT_EQ(lockRoutes(), std::make_pair(false, false)) << "with no file open";
}

TEST_F(LockWindow, MinimisingIntoTheTrayLocksAndTheTrayRestoresTheWindowStillLocked)
{
    minimizeIntoTheTrayLocking();
    EXPECT_TRUE(w->inTray());
    EXPECT_TRUE(w->trayIconShown());
    EXPECT_TRUE(w->windowLocked());
    // The tray's lock item reads Unlock Window while the window is locked.
    EXPECT_EQ(w->action(QStringLiteral("MNU_TRAY_LOCK"))->text(), QStringLiteral("Unlock Window"));
    const QString log = logFileText(run.log.path());
    EXPECT_TRUE(log.contains(QString::fromUtf8(LogEvent::WindowMinimized)));

    w->runCommand(QStringLiteral("MNU_TRAY_RESTORE"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->inTray());
    EXPECT_FALSE(w->trayIconShown());
    EXPECT_TRUE(w->windowLocked());
    EXPECT_TRUE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::WindowRestored)));

    // The tray's lock item of a locked window restores it and offers the unlock.
    w->minimizeMain();
    QTRY_VERIFY(!w->isVisible());
    {
        const auto answer = whenShown(QStringLiteral("FRM_FILE_PASSWORD"), [](QWidget* d) {
            type(d, "TXT_PASSWORD", kPassword);
            click(d, "CMD_UNLOCK");
        });
        w->runCommand(QStringLiteral("MNU_TRAY_LOCK"));
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowLocked());
}

// A dialog is open when the window is minimised into the tray: a click on
// the tray icon brings back the window with its dialog over it.
TEST_F(LockWindow, TheTrayIconBringsBackTheWindowWithItsOpenDialog)
{
    openWith(QString());
    run.state.config.SYSTEM_TRAY = 1;
    w->setTrayProbe([] { return true; });
    auto* tray = w->findChild<QSystemTrayIcon*>(QStringLiteral("TRAY_ICON"));
    ASSERT_TRUE(tray);
    bool back = false;
    {
        // Everything runs inside the open timers dialog: the window is minimised, both tray
        // activations are sent, and back is read before Cancel closes the dialog.
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [&](QWidget* d) {
            w->minimizeMain();
            (void)QTest::qWaitFor([&] { return !w->isVisible(); }); // hidden into the tray
            for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick})
                Q_EMIT tray->activated(reason);
            back = w->isVisible() && !w->isMinimized() && d->isVisible();
            click(d, "CMD_CANCEL");
        });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
    }
    EXPECT_TRUE(back);
    EXPECT_FALSE(w->inTray());
}

// A later start of the program asks the running one to come forward.
TEST_F(LockWindow, ComingForwardForALaterStartLeavesTheTrayAndStaysLocked)
{
    minimizeIntoTheTrayLocking();
    ASSERT_TRUE(w->windowLocked());

    w->comeForward();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(w->inTray());
    EXPECT_TRUE(w->windowLocked());
    EXPECT_EQ(w->listModel()->rowCount(), 0);
}

// A signal or the end of the session has nobody to answer: the program
// ends without a box, with the changes saved, whatever window was open.
TEST_F(LockWindow, EndingUnattendedClosesOpenWindowsSavesAndAsksNothing)
{
    openWith(kPassword);
    // Saving on exit is off, so the save must come from the unattended ending itself; the file
    // then holds the two opened entries plus the one added.
    run.state.config.AUTO_SAVE_ON_EXIT = 0;
    run.state.file.table.append(makeEntry(QStringLiteral("Added Meanwhile")));
    run.state.markChanged();
    {
        // The signal comes while the timers window waits for the person.
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [this](QWidget*) { w->exitUnattended(); });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
    }
    QTRY_VERIFY(w->unloaded());
    EXPECT_TRUE(run.prompter.messages.isEmpty());
    FileContent content;
    // readFile returns false on success, reading with the key derived from the password.
    ASSERT_FALSE(readFile(filePath, deriveKey(kPassword), content));
    EXPECT_EQ(content.entries.size(), 3);
}

TEST_F(LockWindow, EndingUnattendedWaitsForLongWorkToFinish)
{
    openWith(kPassword);
    // The optional lets reset release the hold; while held, one round of events does not end the
    // program.
    std::optional<MainHold> save(holdMain(w)); // a save under way
    w->exitUnattended();
    QApplication::processEvents();
    EXPECT_FALSE(w->unloaded());
    save.reset();
    QTRY_VERIFY(w->unloaded());
}

TEST_F(LockWindow, WithoutTheTraySwitchMinimisingNeitherHidesNorLocks)
{
    openWith(kPassword);
    run.state.config.SYSTEM_TRAY = 0;
    run.state.config.MINIMIZE_LOCK = 1;
    w->setTrayProbe([] { return true; });
    w->minimizeMain();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->inTray());
    EXPECT_FALSE(w->windowLocked());
    // Without the tray nothing is minimised, so no minimised event is logged.
    EXPECT_FALSE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::WindowMinimized)));
}

TEST_F(LockWindow, TheInactivityLockWaitsForAnOpenDialogAndThenLocks)
{
    openWith(kPassword);
    CONFIG_RECORD& c = run.state.config;
    c.AUTO_LOCK_ON = 1;
    c.AUTO_LOCK_MINUTES = 2;
    w->startAutoTimers();
    // Counters are reset so the lock count starts from zero before the dialog.
    run.state.counters.resetAll();
    AutoTimers& timers = w->autoTimers();
    {
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [&timers](QWidget* d) {
            // Three hundred ticks while the dialog is open leave the lock counter at 0, so time
            // under a dialog does not count.
            for (int i = 0; i < 300; ++i)
                timers.tick(AutoTimer::Lock);
            click(d, "CMD_CANCEL");
        });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
    }
    EXPECT_FALSE(w->windowLocked());
    EXPECT_EQ(run.state.counters.lock, 0);
    // At two minutes, 120 ticks after the dialog do not lock yet; the 121st does, and the lock
    // timer then stops.
    for (int i = 0; i < 120; ++i)
        timers.tick(AutoTimer::Lock);
    EXPECT_FALSE(w->windowLocked());
    timers.tick(AutoTimer::Lock);
    EXPECT_TRUE(w->windowLocked());
    EXPECT_FALSE(w->findChild<QTimer*>(QStringLiteral("TMR_AUTO_LOCK_WINDOW"))->isActive());
}

TEST_F(LockWindow, TheDesktopsScreenLockLocksTheWindowOnceAnOpenDialogIsDone)
{
    openWith(kPassword);
    auto* watch = w->findChild<SessionWatch*>();
    ASSERT_TRUE(watch);
    {
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [watch](QWidget* d) {
            // The 20 ms wait lets the request be handled while the dialog is still up; the window
            // must stay unlocked until Cancel.
            Q_EMIT watch->lockRequested();
            QTest::qWait(20);
            click(d, "CMD_CANCEL");
        });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
        EXPECT_FALSE(w->windowLocked()); // nothing changes under the dialog
    }
    QTRY_VERIFY(w->windowLocked());
    // A second request on a locked window must not bring up the unlock window.
    Q_EMIT watch->lockRequested(); // already locked: no unlock window offered
    QTest::qWait(20);
    EXPECT_FALSE(shownWindow(QStringLiteral("FRM_FILE_PASSWORD")));
}

TEST_F(LockWindow, AChangedConfigurationRestoresFromTheTrayAndRearmsTheTimers)
{
    openWith(kPassword);
    CONFIG_RECORD& c = run.state.config;
    c.SYSTEM_TRAY = 1;
    c.MINIMIZE_LOCK = 0;
    w->setTrayProbe([] { return true; });
    w->minimizeMain();
    QTRY_VERIFY(!w->isVisible());
    // Changed after minimising into the tray: tray off, exit timer on and lock timer off, and
    // configurationChanged must act on all three.
    c.SYSTEM_TRAY = 0;
    c.AUTO_EXIT_ON = 1;
    c.AUTO_LOCK_ON = 0;
    w->configurationChanged();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->inTray());
    EXPECT_TRUE(w->autoTimers().running(AutoTimer::Exit));
    EXPECT_FALSE(w->autoTimers().running(AutoTimer::Lock));
}

TEST_F(LockWindow, TheClipboardAndExitTimersActThroughTheWindow)
{
    openWith(kPassword);
    CONFIG_RECORD& c = run.state.config;
    AutoTimers& timers = copyPasswordClearedAfter(2);
    ASSERT_EQ(panel("PAN_CLIPBOARD")->backgroundColor(), QColor(255, 0, 0));
    // At two minutes, 121 ticks clear the clipboard, turn the panel green and disable the clear
    // item.
    for (int i = 0; i < 121; ++i)
        timers.tick(AutoTimer::Clear);
    EXPECT_EQ(panel("PAN_CLIPBOARD")->backgroundColor(), QColor(0, 255, 0));
    EXPECT_FALSE(w->action(QStringLiteral("MNU_CLEAR_CLIPBOARD"))->isEnabled());

    // The exit stops at the save question when changes are not saved on exit.
    c.AUTO_SAVE_ON_EXIT = 0;
    c.AUTO_EXIT_ON = 1;
    c.AUTO_EXIT_MINUTES = 1;
    run.state.markChanged();
    const QByteArray before = readAll(filePath);
    // The queued No answers the save question, so the file stays as it was; at one minute up to 61
    // ticks are given, stopping once unloaded.
    run.prompter.answers << MsgAnswer::No;
    run.state.counters.resetLockAndExit();
    timers.start(AutoTimer::Exit);
    for (int i = 0; i < 61 && !w->unloaded(); ++i)
        timers.tick(AutoTimer::Exit);
    EXPECT_TRUE(w->unloaded());
    EXPECT_TRUE(run.prompter.titles().contains(QStringLiteral("Tessarin - Save Changes?")));
    EXPECT_EQ(readAll(filePath), before);
}

TEST_F(LockWindow, TheAutoTimersDialogStoresWhatItsBoxesMean)
{
    openWith(kPassword);
    {
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [](QWidget* d) {
            // The letter is dropped, so 1a5 becomes 15; 1x likewise becomes 1.
            type(d, "TXT_AUTO_SAVE", QStringLiteral("1a5")); // the letter is swallowed
            type(d, "TXT_LOCK_WINDOW", QStringLiteral("1x"));
            auto* exitBox = d->findChild<PictureCheckBox*>(QStringLiteral("PIC_AUTO_EXIT"));
            auto* exitMinutes = d->findChild<QLineEdit*>(QStringLiteral("TXT_AUTO_EXIT"));
            EXPECT_FALSE(exitMinutes->isEnabled());
            // Pressed shows the pressed picture, release turns the box on and enables its minutes
            // field.
            QTest::mousePress(exitBox, Qt::LeftButton);
            EXPECT_EQ(exitBox->shownPicture(), PictureCheckBox::Picture::Pressed);
            QTest::mouseRelease(exitBox, Qt::LeftButton);
            EXPECT_EQ(exitBox->shownPicture(), PictureCheckBox::Picture::On);
            EXPECT_TRUE(exitMinutes->isEnabled());
            auto* clearBox = d->findChild<PictureCheckBox*>(QStringLiteral("PIC_AUTO_CLEAR_CLIPBOARD"));
            clearBox->setFocus();
            // Space toggles the clear box off, its tag becomes 0 and its minutes field is
            // disabled.
            QTest::keyClick(clearBox, Qt::Key_Space);
            EXPECT_EQ(clearBox->tag(), QStringLiteral("0"));
            EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("TXT_CLEAR_CLIPBOARD"))->isEnabled());
            type(d, "TXT_AUTO_EXIT", QStringLiteral("45"));
            click(d, "CMD_OK");
        });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
    }
    const CONFIG_RECORD& c = run.state.config;
    EXPECT_EQ(c.AUTO_SAVE_MINUTES, 15);
    EXPECT_EQ(c.AUTO_LOCK_MINUTES, 1);
    EXPECT_EQ(c.AUTO_CLEAR_ON, 0);
    EXPECT_EQ(c.AUTO_EXIT_ON, 1);
    EXPECT_EQ(c.AUTO_EXIT_MINUTES, 45);
    // After OK the timers follow the new settings: exit running and clipboard clear stopped.
    EXPECT_TRUE(w->findChild<QTimer*>(QStringLiteral("TMR_AUTO_EXIT"))->isActive());
    EXPECT_FALSE(w->findChild<QTimer*>(QStringLiteral("TMR_AUTO_CLEAR_CLIPBOARD"))->isActive());
    CONFIG_RECORD stored;
    // The settings read back from the directory show OK wrote them to disk.
    SUB_READ_CONFIG(dir.path(), stored);
    EXPECT_EQ(stored.AUTO_LOCK_MINUTES, 1);
    EXPECT_EQ(stored.AUTO_EXIT_ON, 1);
    const QString log = logFileText(run.log.path());
    EXPECT_TRUE(log.contains(QString::fromUtf8(LogEvent::AutoTimerConfigurationAccessed)));
    EXPECT_TRUE(log.contains(QString::fromUtf8(LogEvent::AutoTimerConfigurationChanged)));

    // Cancel stores nothing.
    {
        // Cancel after typing 9 keeps the 45 stored before.
        const auto answer = whenShown(QStringLiteral("FRM_AUTO_TIMERS"), [](QWidget* d) {
            type(d, "TXT_AUTO_EXIT", QStringLiteral("9"));
            click(d, "CMD_CANCEL");
        });
        w->runCommand(QStringLiteral("MNU_TIMERS"));
    }
    EXPECT_EQ(run.state.config.AUTO_EXIT_MINUTES, 45);
}

TEST_F(LockWindow, StartingLockedComesUpLockedAfterThePassword)
{
    InfoFile f;
    initNewFile(f, dir.path(), QStringLiteral("Harbour File"), kPassword, true, run.clock);
    f.table.append(makeEntry(QStringLiteral("Mail Account")));
    ASSERT_FALSE(SUB_ENCRYPT(f, true, run.clock));
    // Starting locked needs the last file opened at start; after the password the window is locked
    // but enabled, with the list empty.
    run.state.config.START_LOCKED = 1;
    run.state.config.LAST_OPENED = 1;
    run.state.config.LAST_FILE = f.path;
    run.state.config.FIRST_RUN = 0;
    FrmMain& main = run.open();
    w = &main;
    const auto answer = whenShown(QStringLiteral("FRM_OPEN_PASSWORD"), [](QWidget* d) {
        type(d, "TXT_PASSWORD", kPassword);
        click(d, "CMD_UNLOCK");
    });
    main.loadAndShow();
    QTRY_COMPARE_WITH_TIMEOUT(run.state.stateTag, RunState::Saved, 5000);
    EXPECT_TRUE(main.windowLocked());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(main.listModel()->rowCount(), 0);
}

// Any window that comes up while this watch runs is named and closed at once,
// so a command that should not have run shows up as a failure, not a hang.
class WindowWatch
{
public:
    // Every 5 ms, each visible top-level window except the main window and menus is named and
    // closed, a dialog by reject; the watch lasts as long as the object.
    WindowWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* t : QApplication::topLevelWidgets()) {
                if (!t->isVisible() || t->objectName() == QLatin1String("FRM_MAIN") || t->inherits("QMenu"))
                    continue;
                shown << t->objectName();
                if (auto* d = qobject_cast<QDialog*>(t))
                    d->reject();
                else
                    t->close();
            }
        });
        m_timer.start();
    }
    QStringList shown;

private:
    QTimer m_timer;
};

// Every way a command can be asked for while the window is locked: the
// action itself (what a screen reader's press does), its menu item through
// the accessibility tree, the name, the tool-bar buttons, the view's panels
// and every shortcut. Only the lock's own routes are left out.
TEST_F(LockWindow, ALockedWindowRunsNoCommandByAnyRoute)
{
    openWith(kPassword);
    w->list()->setCurrentIndex(w->listModel()->index(0));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("someone else's text"));
    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    ASSERT_TRUE(w->windowLocked());
    const QByteArray fileBefore = readAll(filePath);
    const QString logBefore = logFileText(run.log.path());

    // The lock's own routes and the tray's restore and exit stay usable while locked, so they are
    // left out.
    const QStringList open = {QStringLiteral("MNU_LOCK_WINDOW"), QStringLiteral("MNU_TRAY_LOCK"),
                              QStringLiteral("MNU_TRAY_RESTORE"), QStringLiteral("MNU_TRAY_EXIT")};
    QList<QAction*> actions;
    for (QAction* a : w->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !open.contains(a->objectName()))
            actions << a;
    // More than 40 named actions shows the search found the window's commands.
    ASSERT_GT(actions.size(), 40);

    WindowWatch watch;
    for (const auto& [route, press] : std::vector<std::pair<const char*, std::function<void(QAction*)>>>{
             {"trigger", [](QAction* a) { a->trigger(); }},
             {"name", [this](QAction* a) { w->runCommand(a->objectName()); }},
             {"shortcut",
              [this](QAction* a) {
                  // Ctrl+L is skipped because it is the lock's own shortcut.
                  if (!a->shortcut().isEmpty() && a->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_L))
                      QTest::keySequence(w, a->shortcut());
              }},
         }) {
        for (QAction* a : actions) {
            SCOPED_TRACE(std::string(route) + " " + a->objectName().toStdString());
            // Every action must already be disabled before it is pressed.
            EXPECT_FALSE(a->isEnabled());
            press(a);
            // Anything the press queued runs before the next action.
            QApplication::processEvents();
        }
    }
    // A screen reader's press on each menu item.
    for (QMenu* menu : w->findChildren<QMenu*>()) {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; m && i < m->childCount(); ++i) {
            QAccessibleInterface* item = m->child(i);
            // Items without an object, or those of the lock's own routes, are skipped.
            if (!item || !item->object() || open.contains(item->object()->objectName()))
                continue;
            if (QAccessibleActionInterface* act = item->actionInterface()) {
                EXPECT_TRUE(item->state().disabled) << item->text(QAccessible::Name).toStdString();
                act->doAction(QAccessibleActionInterface::pressAction());
            }
        }
    }
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->objectName().startsWith(QLatin1String("CMD_")))
            b->click();
    for (PanelButton* p : w->findChildren<PanelButton*>())
        p->click();
    // The N key on the list opens the notes window when unlocked, as the last test shows.
    QKeyEvent notesKey(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(w->list(), &notesKey);
    QApplication::processEvents();

    EXPECT_TRUE(w->windowLocked());
    EXPECT_FALSE(w->unloaded());
    // Nothing reached the clipboard, the file, the log, the screen or the list.
    EXPECT_EQ(clipboard->text(), QStringLiteral("someone else's text"));
    EXPECT_EQ(readAll(filePath), fileBefore);
    EXPECT_EQ(logFileText(run.log.path()), logBefore);
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(run.prompter.messages.isEmpty());
    EXPECT_EQ(w->listModel()->rowCount(), 0);
}

// Whatever gives the window back after a dialog leaves a locked window
// locked: Esc on the unlock window, and any hold taken and given back.
TEST_F(LockWindow, GivingTheWindowBackLeavesALockedWindowLocked)
{
    openWith(kPassword);
    w->runCommand(QStringLiteral("MNU_LOCK_WINDOW"));
    {
        const auto answer = whenShown(QStringLiteral("FRM_FILE_PASSWORD"), [](QWidget* d) {
            // Esc leaves the unlock window the way Cancel does.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        pressCtrlL();
    }
    {
        // Two holds and an enable while held; both holds are given back when the block ends.
        MainHold work(w->holds()); // long work, as the commands hold the window
        MainHold dialog(w->holds());
        w->SUB_ENABLE(true);
    }
    EXPECT_TRUE(w->windowLocked());
    // The window is enabled so the lock button can still be reached, while every menu and command
    // stays disabled.
    EXPECT_TRUE(w->isEnabled()); // the unlock stays within reach
    EXPECT_EQ(enabledControls(), QStringList{QStringLiteral("PAN_LOCK")});
    for (QAction* menu : w->menuBar()->actions())
        EXPECT_FALSE(menu->isEnabled()) << menu->text().toStdString();
    for (const char* name : {"MNU_NEW", "MNU_OPEN", "MNU_EXIT", "MNU_CONFIGURATION", "MNU_COPY_ALL_ENTRIES"})
        EXPECT_FALSE(w->action(QString::fromLatin1(name))->isEnabled()) << name;

    // The unlock gives every command back.
    tryPassword(kPassword);
    EXPECT_FALSE(w->windowLocked());
    EXPECT_TRUE(w->action(QStringLiteral("MNU_COPY_ALL_ENTRIES"))->isEnabled());
    for (QAction* menu : w->menuBar()->actions())
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
}

// A lock asked for while another window is open: the expired entries step
// aside at once; every other window is finished first, and then the window
// locks with nothing of it live.
struct OpenWindowCase
{
    const char* name;
    const char* window;
    std::function<void(FrmMain*)> open;
    // True only where the window steps aside and the lock happens while it is still open.
    bool locksAtOnce;
};

// Prints the case's name in Google Test's output.
void PrintTo(const OpenWindowCase& c, std::ostream* os) { *os << c.name; }

class LockWhileOpen : public LockWindow, public ::testing::WithParamInterface<OpenWindowCase>
{
};

TEST_P(LockWhileOpen, TheLockWaitsForTheWindowOrIsAtOnce)
{
    const OpenWindowCase& c = GetParam();
    openWith(kPassword);
    w->list()->setCurrentIndex(w->listModel()->index(0));
    auto* watch = w->findChild<SessionWatch*>();
    ASSERT_TRUE(watch);
    // Starts true, so if the answer never ran a case that should wait fails the comparison.
    bool lockedWhileOpen = true;
    {
        const auto answer = whenShown(QString::fromLatin1(c.window), [&](QWidget* d) {
            Q_EMIT watch->lockRequested();
            QTest::qWait(20);
            lockedWhileOpen = w->windowLocked();
            // For the waiting cases the main window is disabled under the window, which is then
            // rejected so the lock can follow.
            if (!c.locksAtOnce) {
                EXPECT_FALSE(w->isEnabled());
                if (auto* dialog = qobject_cast<QDialog*>(d))
                    dialog->reject();
            }
        });
        c.open(w);
    }
    EXPECT_EQ(lockedWhileOpen, c.locksAtOnce);
    QTRY_VERIFY(w->windowLocked());
    QTRY_VERIFY(w->isEnabled());
    EXPECT_EQ(enabledControls(), QStringList{QStringLiteral("PAN_LOCK")});
    EXPECT_FALSE(w->action(QStringLiteral("MNU_COPY_ALL_ENTRIES"))->isEnabled());
    EXPECT_EQ(w->listModel()->rowCount(), 0);
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, LockWhileOpen,
    ::testing::Values(
        OpenWindowCase{"BlockingDialog", "FRM_AUTO_TIMERS", [](FrmMain* m) { m->runCommand(QStringLiteral("MNU_TIMERS")); }, false},
        OpenWindowCase{"AddWindow", "FRM_ADD", [](FrmMain* m) { m->runCommand(QStringLiteral("MNU_ADD_ENTRY")); }, false},
        OpenWindowCase{"EditWindow", "FRM_ADD", [](FrmMain* m) { m->runCommand(QStringLiteral("MNU_EDIT_ENTRY")); }, false},
        OpenWindowCase{"ProgramShortcuts", "FRM_PROGRAMS", [](FrmMain* m) { m->runCommand(QStringLiteral("MNU_PROGRAM")); }, false},
        OpenWindowCase{"ExpiredEntries", "FRM_EXPIRATIONS", [](FrmMain* m) { m->showExpirations(); }, true}),
    [](const ::testing::TestParamInfo<OpenWindowCase>& c) { return std::string(c.param.name); });

TEST_F(LockWindow, ACopyIsClearedOnTimeAfterTheFileIsClosed)
{
    openWith(kPassword);
    AutoTimers& timers = copyPasswordClearedAfter(1);
    const QString copied = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(copied.isEmpty());
    w->runCommand(QStringLiteral("MNU_CLOSE"));
    ASSERT_FALSE(run.state.fileOpen);
    // At one minute, up to 61 ticks, stopping once the clear timer stops; the clipboard must be
    // cleared though the file is closed.
    for (int i = 0; i < 61 && timers.running(AutoTimer::Clear); ++i)
        timers.tick(AutoTimer::Clear);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(timers.running(AutoTimer::Clear)); // its work done, it stops
}

TEST_F(LockWindow, ClosingTheFileClosesEveryWindowThatShowsItsEntries)
{
    openWith(kPassword);
    w->list()->setCurrentIndex(w->listModel()->index(0));
    w->runCommand(QStringLiteral("MNU_SEARCH"));
    // The N key on the list opens the notes of the selected entry.
    QKeyEvent notesKey(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(w->list(), &notesKey);
    QPointer<FrmSearch> search = w->searchWindow();
    QPointer<FrmNotes> notes = w->findChild<FrmNotes*>();
    ASSERT_TRUE(search && search->isVisible());
    ASSERT_TRUE(notes && notes->isVisible());
    w->runCommand(QStringLiteral("MNU_CLOSE"));
    // Each window has to be gone or hidden once the file closes.
    QTRY_VERIFY(!search || !search->isVisible());
    QTRY_VERIFY(!notes || !notes->isVisible());
}

} // namespace
