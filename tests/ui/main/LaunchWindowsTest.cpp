/*
 * Tests the windows and menus the main window launches: the quick file list, the program shortcuts
 * window, the about box and the clickable web address. The fixture's StubDesktop records what
 * would be opened or run, and openWith writes the entries as the last file, opens the main window
 * and waits for the file before a test drives it. Results are read back through the running
 * state's config, the main window's actions and menus, the log file and the desktop stub.
 */
#include "MainWindowFixture.h"
#include "StubDesktop.h"

#include "output/LogEvents.h"
#include "store/EntryListModel.h"
#include "ui/dialogs/FrmAbout.h"
#include "ui/dialogs/FrmPrograms.h"
#include "ui/widgets/ValuePanel.h"
#include "LogFile.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

class LaunchWindows : public ::testing::Test
{
protected:
    // Writes the file before opening the window, so the start-up load finds it, and waits until it
    // is shown.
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
    QString log() const { return logFileText(run.log.path()); }
    // Finds a child of type T by object name anywhere under the window; null when no child of that
    // type has the name.
    template <class T>
    T* in(QWidget* window, const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    ProgramRun run{dir.path()};
    // Records each opened address and each run program as bracketed strings, which the checks
    // compare.
    StubDesktop desktop;
    FrmMain* w = nullptr;
};

TEST_F(LaunchWindows, QuickFileListOffersTheFilesAndOpensTheChosenOne)
{
    openWith({makeEntry(QStringLiteral("Mail"))});
    // A file whose name starts with a dot is written next to the others; the offered list below
    // leaves it out.
    writeAll(QDir(dir.path()).filePath(QStringLiteral(".old.TSP")), "x");
    InfoFile other;
    initNewFile(other, dir.path(), QStringLiteral("Archive"), QString(), false, run.clock);
    other.table.append(makeEntry(QStringLiteral("Old")));
    // SUB_ENCRYPT returns false on success here, so Archive.TSP is on disk before the menu is
    // built.
    ASSERT_FALSE(SUB_ENCRYPT(other, false, run.clock));

    ASSERT_TRUE(w->runCommand(QStringLiteral("CMD_FILES")));
    QStringList offered;
    // Only visible actions count, and a disabled one is marked (off), so the expected list also
    // shows both files are enabled.
    for (QAction* a : w->filesMenu()->actions())
        if (a->isVisible())
            offered << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Archive.TSP"), QStringLiteral("Bank.TSP")}));
    EXPECT_TRUE(w->filesMenu()->isVisible());
    // A Tab stop that opens its list under itself, the first file ready for
    // the arrow keys (not at the pointer, wherever that is).
    auto* button = w->findChild<QToolButton*>(QStringLiteral("CMD_FILES"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    // The menu's top lies at or below the button's top, so the list opens under the button.
    EXPECT_GE(w->filesMenu()->y(), button->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(w->filesMenu()->activeAction(), w->action(QStringLiteral("MNU_F01")));
    w->filesMenu()->hide();

    // MNU_F01 is the first slot, Archive.TSP, so triggering it replaces the open file with the
    // other one, which holds one entry.
    w->action(QStringLiteral("MNU_F01"))->trigger();
    QTRY_COMPARE(run.state.file.path, other.path);
    EXPECT_EQ(w->listModel()->rowCount(), 1);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(LaunchWindows, ProgramsWindowStoresTheShortcutsIntoBothMenus)
{
    openWith({});
    // The stub makes a program named Mail Tool; its path is queued as the answer to the file
    // prompt that browse raises.
    const QString tool = desktop.program(QStringLiteral("Mail Tool"));
    run.prompter.openFiles.enqueue(tool);

    ASSERT_TRUE(w->runCommand(QStringLiteral("CMD_SHORTCUTS")));
    FrmPrograms* p = w->programsWindow();
    ASSERT_TRUE(p);
    QTRY_VERIFY(p->isVisible());
    EXPECT_FALSE(w->isEnabled()) << "the main window waits while the shortcuts are changed";
    EXPECT_NE(log().indexOf(QString::fromUtf8(LogEvent::ProgramShortcutsWindowLoaded)), -1);
    EXPECT_EQ(p->focusWidget(), in<QPushButton>(p, "CMD_PATH_1")) << "the keyboard starts at browse";

    click(p, "CMD_PATH_1");
    ASSERT_EQ(run.prompter.choices.size(), 1);
    // The browse prompt starts in /usr/bin.
    EXPECT_EQ(run.prompter.choices[0].startDirectory, QStringLiteral("/usr/bin"));
    EXPECT_EQ(in<ValuePanel>(p, "LBL_PATH_1")->text(), tool);
    // Picking a program fills the description from the program's name.
    EXPECT_EQ(in<QLineEdit>(p, "TXT_DESCRIPTION_1")->text(), QStringLiteral("Mail Tool"));
    // The description keeps its spaces as typed, while -compose is stored as " -compose", as the
    // checks after OK show.
    type(p, "TXT_DESCRIPTION_1", QStringLiteral(" Mail "));
    type(p, "TXT_P1", QStringLiteral("-compose"));
    in<QCheckBox>(p, "CHK_MINIMIZE")->setChecked(true);
    // Each control the person works with here must carry a non-empty accessible name.
    for (const char* name : {"TXT_DESCRIPTION_1", "TXT_P1", "CMD_PATH_2", "CMD_DEL_1", "CHK_MINIMIZE", "LBL_PATH_1"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(p->findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << name;
    }

    click(p, "CMD_OK");
    QTRY_VERIFY(!w->programsWindow());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(run.state.config.SHORTCUT_TEXT_1, QStringLiteral(" Mail "));
    EXPECT_EQ(run.state.config.SHORTCUT_PARAMS_1, QStringLiteral(" -compose"));
    EXPECT_EQ(run.state.config.MINIMIZE_ON_LAUNCH, 1);
    // Both the menu and the tray menu show the trimmed description after the slot number, giving
    // 1. Mail.
    for (const char* item : {"MNU_P1", "MNU_TRAY_P1"}) {
        EXPECT_EQ(w->action(QString::fromLatin1(item))->text(), QStringLiteral("1. Mail")) << item;
        EXPECT_TRUE(w->action(QString::fromLatin1(item))->isEnabled()) << item;
    }
    // Slot 2 was never filled, so its item stays disabled.
    EXPECT_FALSE(w->action(QStringLiteral("MNU_P2"))->isEnabled());

    w->runCommand(QStringLiteral("MNU_TRAY_P1"));
    // The run gets the parameters without the stored leading space.
    EXPECT_EQ(desktop.ran(), QStringLiteral("[-compose]"));
}

TEST_F(LaunchWindows, ProgramsWindowCancelKeepsTheSettings)
{
    openWith({});
    // A copy taken before, compared whole with operator== after the cancel.
    const CONFIG_RECORD before = run.state.config;
    ASSERT_TRUE(w->runCommand(QStringLiteral("MNU_PROGRAM")));
    FrmPrograms* p = w->programsWindow();
    ASSERT_TRUE(p);
    in<QCheckBox>(p, "CHK_MINIMIZE")->setChecked(true);
    click(p, "CMD_CANCEL");
    QTRY_VERIFY(!w->programsWindow());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(run.state.config, before);
}

TEST_F(LaunchWindows, AboutShowsTheVersionAndIsLogged)
{
    openWith({});
    QString version, updated, author;
    auto answer = whenShown(QStringLiteral("FRM_ABOUT"), [&](QWidget* about) {
        version = in<QLabel>(about, "LBL_VERSION")->text();
        updated = in<QLabel>(about, "LBL_UPDATE")->text();
        author = in<QLabel>(about, "LBL_AUTHOR")->text();
        // The keyboard starts on OK in the about box.
        EXPECT_EQ(about->focusWidget(), in<QPushButton>(about, "CMD_OK"));
        click(about, "LBL_EMAIL");
        click(about, "CMD_OK");
    });
    w->runCommand(QStringLiteral("CMD_ABOUT"));
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(version, FrmAbout::versionText());
    EXPECT_TRUE(version.endsWith(QStringLiteral("  168Bit")));
    EXPECT_FALSE(updated.isEmpty());
    EXPECT_FALSE(author.isEmpty());
    // Only the first 19 characters are compared: a mailto address with nothing before the question
    // mark, so no recipient.
    EXPECT_EQ(desktop.opened().value(0).left(19), QStringLiteral("[mailto:?subject=Te")) << "no recipient";
    EXPECT_NE(log().indexOf(QString::fromUtf8(LogEvent::AboutViewed)), -1);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(LaunchWindows, AClickOnTheWebAddressOpensItButNotAfterARightPress)
{
    EntryRecord e = makeEntry(QStringLiteral("Bank"));
    e.setText(EntryField::InternetUrl, QStringLiteral("https://bank.example/"));
    openWith({e});
    auto* url = w->findChild<ValuePanel*>(QStringLiteral("LBL_URL"));
    ASSERT_TRUE(url);

    // The right press and release must open nothing; the left click after them opens once, so
    // exactly one address is recorded.
    QTest::mousePress(url, Qt::RightButton);
    QTest::mouseRelease(url, Qt::RightButton);
    QTest::mouseClick(url, Qt::LeftButton);
    EXPECT_EQ(desktop.opened(), QStringList{QStringLiteral("[https://bank.example/]")});

    // The keyboard reaches the link too.
    url->setFocus();
    QTest::keyClick(url, Qt::Key_Return);
    // Return on the focused panel must add a second opening.
    EXPECT_EQ(desktop.opened(2).size(), 2);
}

} // namespace
