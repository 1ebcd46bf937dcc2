/*
 * Drives the configuration command twice through its password window: a wrong password from the
 * menu item, then the right one from the tool-bar button followed by OK in the configuration
 * window. Answers registered with whenShown act inside each modal window while it is up, and
 * record whether the main window was disabled at that moment. After each command the test checks
 * that the main window is enabled again, the message and the log events, and that the toggled
 * hide-password setting reaches both the running state and the configuration read back from disk.
 */
#include "MainWindowFixture.h"

#include "config/ConfigPassword.h"
#include "output/LogEvents.h"
#include "LogFile.h"

namespace {

// Options > Configuration... and its tool-bar button, through the password
// window, with the main window disabled for the whole chain.
TEST(ConfigurationWalk, MenuAndToolAskForTheRequiredPasswordAndOkWritesTheSettings)
{
    QTemporaryDir dir;
    ProgramRun run(dir.path());
    run.state.config.FIRST_RUN = 0;
    run.state.config.LAST_OPENED = 0;
    run.state.config.REQUIRE_PASSWORD = 1;
    // The stored password is configPasswordKey of the plain text, so typing that same plain text
    // is what unlocks.
    run.state.config.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("settings key"));
    FrmMain& w = run.open();
    w.loadAndShow();
    QTRY_VERIFY(run.state.stateTag != RunState::Start);

    // Written inside the answers while a modal window is open, and read only after runCommand has
    // returned.
    bool mainDisabled = false;
    {
        auto answer = whenShown(QStringLiteral("FRM_CONFIG_PASSWORD"), [&](QWidget* d) {
            mainDisabled = !w.isEnabled();
            type(d, "TXT_PASSWORD", QStringLiteral("not the key"));
            click(d, "CMD_UNLOCK");
        });
        ASSERT_TRUE(w.runCommand(QStringLiteral("MNU_CONFIGURATION")));
    }
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(run.prompter.messages.size(), 1);
    EXPECT_EQ(run.prompter.messages[0].text(), QStringLiteral("Incorrect configuration password!"));
    EXPECT_TRUE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::FailedConfigurationUnlock)));

    {
        auto password = whenShown(QStringLiteral("FRM_CONFIG_PASSWORD"), [](QWidget* d) {
            type(d, "TXT_PASSWORD", QStringLiteral("settings key"));
            click(d, "CMD_UNLOCK");
        });
        auto config = whenShown(QStringLiteral("FRM_CONFIGURATION"), [&](QWidget* d) {
            mainDisabled = !w.isEnabled();
            d->findChild<QAbstractButton*>(QStringLiteral("PIC_HIDE_PASSWORD"))->click();
            click(d, "CMD_OK");
        });
        ASSERT_TRUE(w.runCommand(QStringLiteral("CMD_CONFIGURATION")));
    }
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(run.state.config.HIDE_PASSWORD, 1);
    CONFIG_RECORD onDisk;
    // Reading the configuration back from the directory shows the OK press wrote the file, not
    // just the state in memory.
    ASSERT_EQ(SUB_READ_CONFIG(dir.path(), onDisk), ConfigReadResult::Loaded);
    EXPECT_EQ(onDisk.HIDE_PASSWORD, 1);
    EXPECT_TRUE(logFileText(run.log.path()).contains(QString::fromUtf8(LogEvent::ConfigurationChanged)));
}

} // namespace
