/*
 * Drives the configuration windows as a user would: each test builds a window on the fixture's
 * ctx, types and clicks into named controls, and checks state.config, the bytes of the
 * configuration file, the log text and the messages the ScriptedPrompter kept. A nested window
 * with its own modal loop, such as the password change window, is answered by a ModalAnswer armed
 * before the click that opens it and held in an inner scope, whose end waits for the window and
 * fails the test if it never came. Prompter messages add up over a test, so some steps clear them
 * first.
 */
#include "commands/ConfigurationCommands.h"
#include "config/ConfigPassword.h"
#include "output/LogEvents.h"
#include "ui/configdialogs/FrmChangeConfigPassword.h"
#include "ui/configdialogs/FrmConfigPassword.h"
#include "ui/configdialogs/FrmConfiguration.h"
#include "ui/configdialogs/FrmDirectory.h"
#include "ui/widgets/PasswordStrengthDisplay.h"
#include "ui/widgets/PictureCheckBox.h"
#include "CommandFixture.h"
#include "WidgetDriving.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// EXPECT_TRUE only records a missing control; the null pointer is still returned to the caller.
template <class T = QWidget>
T* child(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Collects text() of every kept message in order, so a whole exchange compares against one list.
QStringList messageTexts(const ScriptedPrompter& p)
{
    QStringList out;
    for (const Message& m : p.messages)
        out << m.text();
    return out;
}

// Defines a password in the change window once it shows.
ModalAnswer definePassword(const QString& password, const QString& old = QString())
{
    // The answer goes back to the caller to hold around the click that opens the window; a null
    // old skips the old-password field, while an empty but non-null string would still be typed
    // into it.
    return whenShown(QStringLiteral("FRM_CHANGE_CONFIG_PASSWORD"), [=](QWidget* w) {
        if (!old.isNull())
            type(w, "TXT_OLD_PASSWORD", old);
        type(w, "TXT_NEW_PASSWORD", password);
        type(w, "TXT_CONFIRM", password);
        click(w, "CMD_OK");
    });
}

// The configuration file inside the fixture's directory, as configFilePath places it.
class ConfigurationDialogs : public CommandTest
{
protected:
    QString cfgPath() const { return configFilePath(dir.path()); }
};

TEST_F(ConfigurationDialogs, PictureBoxesShowTheSettingsAndTheirExtraControls)
{
    // LAST_OPENED 0 with START_LOCKED 1 checks that the start-locked box stays hidden even though
    // its stored value is on.
    state.config.LAST_OPENED = 0;
    state.config.START_LOCKED = 1;
    state.config.HIDE_PASSWORD = 2; // anything but 1 is off
    FrmConfiguration d(ctx);
    // tag() carries the box state as the text "1" or "0"; the fixture's configuration has activity
    // recording on.
    EXPECT_EQ(d.box(ConfigOption::RecordActivity)->tag(), QStringLiteral("1"));
    EXPECT_EQ(d.box(ConfigOption::HidePassword)->tag(), QStringLiteral("0"));
    EXPECT_FALSE(child<QPushButton>(&d, "CMD_CHANGE_PASSWORD")->isEnabled());
    EXPECT_EQ(child<QLabel>(&d, "LBL_BACKUP_DIR")->text(), QStringLiteral("< None >"));
    EXPECT_FALSE(child<QPushButton>(&d, "CMD_BROWSE")->isEnabled());
    EXPECT_TRUE(d.box(ConfigOption::StartLocked)->isHidden()) << "shown only with the last opened file";
    EXPECT_EQ(d.box(ConfigOption::FailAlert)->text(), QStringLiteral("Show Alert For Failed \"Unlock Window\" Attempts"));
    // Merely opening the window is logged.
    EXPECT_TRUE(logText().contains(QString::fromUtf8(LogEvent::ConfigurationAccessed)));

    // Backups on: the home folder in black, browsing allowed; off: grey "< None >".
    d.box(ConfigOption::Backup)->click();
    auto* folder = child<QLabel>(&d, "LBL_BACKUP_DIR");
    EXPECT_EQ(folder->text(), QDir::homePath());
    EXPECT_EQ(folder->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(child<QPushButton>(&d, "CMD_BROWSE")->isEnabled());
    d.box(ConfigOption::Backup)->click();
    EXPECT_EQ(folder->text(), QStringLiteral("< None >"));
    EXPECT_EQ(folder->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_FALSE(child<QPushButton>(&d, "CMD_BROWSE")->isEnabled());

    // Last opened on shows "start locked"; off hides it and switches it off.
    d.box(ConfigOption::LastOpened)->click();
    EXPECT_FALSE(d.box(ConfigOption::StartLocked)->isHidden());
    EXPECT_TRUE(d.box(ConfigOption::StartLocked)->isChecked());
    d.box(ConfigOption::LastOpened)->click();
    EXPECT_TRUE(d.box(ConfigOption::StartLocked)->isHidden());
    EXPECT_FALSE(d.box(ConfigOption::StartLocked)->isChecked());
}

TEST_F(ConfigurationDialogs, RequiringAPasswordDefinesItAndUntickingRemovesItAtOnce)
{
    FrmConfiguration d(ctx);
    PictureCheckBox* require = d.box(ConfigOption::RequirePassword);

    {
        // Cancelling the definition leaves nothing required.
        auto answer = whenShown(QStringLiteral("FRM_CHANGE_CONFIG_PASSWORD"),
                                [](QWidget* w) { click(w, "CMD_CANCEL"); });
        // Ticking first shows a message asking for the password to be defined, then opens the
        // change window; the armed answer cancels it, and the end of the scope waits for that.
        require->click();
    }
    EXPECT_EQ(messageTexts(prompter), QStringList{QStringLiteral("You must now define your configuration password.")});
    EXPECT_FALSE(require->isChecked());
    // "*" is the stored value when no password is defined, as the removal checks below also
    // expect.
    EXPECT_EQ(state.config.CONFIG_PASSWORD, QStringLiteral("*"));

    {
        auto answer = definePassword(QStringLiteral("config secret"));
        require->click();
    }
    EXPECT_TRUE(require->isChecked());
    EXPECT_TRUE(child<QPushButton>(&d, "CMD_CHANGE_PASSWORD")->isEnabled());
    // The stored value is the key that configPasswordKey derives, not the typed text.
    EXPECT_EQ(state.config.CONFIG_PASSWORD, configPasswordKey(QStringLiteral("config secret")));
    EXPECT_EQ(prompter.messages.last().text(),
              QStringLiteral("Make sure you remember your new password. Configuration\nchanges can not be made without it!"));
    EXPECT_TRUE(logText().contains(QString::fromUtf8(LogEvent::ConfigurationPasswordChanged)));

    // Cancelling the change of a defined password keeps it and the box.
    {
        auto answer = whenShown(QStringLiteral("FRM_CHANGE_CONFIG_PASSWORD"), [](QWidget* w) {
            // With a password already defined the change window asks for the old one, so that
            // field is enabled.
            EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("TXT_OLD_PASSWORD"))->isEnabled());
            click(w, "CMD_CANCEL");
        });
        click(&d, "CMD_CHANGE_PASSWORD");
    }
    EXPECT_TRUE(require->isChecked());

    // Unticking clears the stored password immediately, without any window and before OK or
    // Cancel.
    require->click();
    EXPECT_EQ(state.config.CONFIG_PASSWORD, QStringLiteral("*")) << "removed at once";
    EXPECT_FALSE(child<QPushButton>(&d, "CMD_CHANGE_PASSWORD")->isEnabled());
    click(&d, "CMD_CANCEL");
    EXPECT_EQ(state.config.CONFIG_PASSWORD, QStringLiteral("*")) << "Cancel does not bring it back";
    // The switch is also 0 after the Cancel, so switch and password stay in step.
    EXPECT_EQ(state.config.REQUIRE_PASSWORD, 0);
}

// Unticking removes the password at once; a Cancel after it must not leave
// a window that shows a password required which no longer exists.
TEST_F(ConfigurationDialogs, AfterUntickingAndCancelTheWindowShowsNoPasswordRequired)
{
    // Starts from a defined and required password, as a saved configuration would hold it.
    state.config.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("config secret"));
    state.config.REQUIRE_PASSWORD = 1;
    {
        FrmConfiguration d(ctx);
        ASSERT_TRUE(d.box(ConfigOption::RequirePassword)->isChecked());
        d.box(ConfigOption::RequirePassword)->click();
        click(&d, "CMD_CANCEL");
    }
    // The inner scope has destroyed the window, so these checks see only what it left in
    // state.config.
    EXPECT_FALSE(configPasswordRequired(state.config));
    EXPECT_EQ(state.config.REQUIRE_PASSWORD, 0);
    FrmConfiguration again(ctx);
    EXPECT_FALSE(again.box(ConfigOption::RequirePassword)->isChecked());
    EXPECT_FALSE(child<QPushButton>(&again, "CMD_CHANGE_PASSWORD")->isEnabled());

    // A stored switch without a stored password reads as nothing required.
    state.config.REQUIRE_PASSWORD = 1;
    FrmConfiguration stale(ctx);
    EXPECT_FALSE(stale.box(ConfigOption::RequirePassword)->isChecked());
    EXPECT_FALSE(child<QPushButton>(&stale, "CMD_CHANGE_PASSWORD")->isEnabled());
}

TEST_F(ConfigurationDialogs, OkWritesExactlyTheChangedFieldsAndCancelWritesNothing)
{
    // Writes the starting record first, so the file exists and the Cancel case compares byte for
    // byte.
    ASSERT_TRUE(SUB_WRITE_CONFIG(dir.path(), state.config));
    const QByteArray before = readAll(cfgPath());
    // A copy of the in-memory record, compared with operator== after Cancel.
    const CONFIG_RECORD memoryBefore = state.config;

    {
        FrmConfiguration d(ctx);
        d.box(ConfigOption::HidePassword)->click();
        d.box(ConfigOption::SystemTray)->click();
        click(&d, "CMD_CANCEL");
    }
    EXPECT_EQ(readAll(cfgPath()), before);
    EXPECT_TRUE(state.config == memoryBefore);

    {
        FrmConfiguration d(ctx);
        d.box(ConfigOption::HidePassword)->click();   // 0 -> 1
        d.box(ConfigOption::SystemTray)->click();     // 1 -> 0
        d.box(ConfigOption::Backup)->click();         // 0 -> 1, home folder
        d.box(ConfigOption::RecordActivity)->click(); // 1 -> 0
        click(&d, "CMD_OK");
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    const QByteArray after = readAll(cfgPath());
    // The file is one record of exactly CONFIG_RECORD::Size bytes, whatever changed.
    ASSERT_EQ(after.size(), CONFIG_RECORD::Size);

    QByteArray expected = before;
    // Stores v little-endian, low byte first: 1 becomes 01 00 00 00 and 0 becomes four zero bytes.
    auto putLong = [&](int offset, qint32 v) {
        for (int i = 0; i < 4; ++i)
            expected[offset + i] = char((v >> (8 * i)) & 0xFF);
    };
    putLong(294, 1);                 // HIDE_PASSWORD
    putLong(282, 0);                 // SYSTEM_TRAY
    putLong(302, 0);                 // RECORD_ACTIVITY
    // BACKUP takes two bytes, so 1 is written as 01 00.
    expected[56] = 1;                // BACKUP, an Integer
    expected[57] = 0;
    // BACKUP_DIR is the Latin-1 home path padded with spaces to 200 bytes.
    const QByteArray home = QDir::homePath().toLatin1().leftJustified(200, ' ');
    expected.replace(58, 200, home); // BACKUP_DIR
    // Every byte is compared so a stray change anywhere is reported with its position; ASSERT
    // stops at the first mismatch.
    for (int i = 0; i < CONFIG_RECORD::Size; ++i)
        ASSERT_EQ(after[i], expected[i]) << "byte " << i;

    // Recording was switched off before the change was logged.
    EXPECT_FALSE(logText().contains(QString::fromUtf8(LogEvent::ConfigurationChanged)));
}

TEST_F(ConfigurationDialogs, ConfigurationPasswordWindowRefusesShortAndWrongPasswords)
{
    state.config.REQUIRE_PASSWORD = 1;
    state.config.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("right password"));

    // Two rounds, each in a new window with a wrong password, so each failure shows once among the
    // messages and once in the log.
    for (int attempt = 0; attempt < 2; ++attempt) {
        FrmConfigPassword d(ctx);
        auto* unlock = child<QPushButton>(&d, "CMD_UNLOCK");
        // Seven characters keep Unlock disabled and eight enable it, so eight is the shortest
        // password that can be submitted.
        type(&d, "TXT_PASSWORD", QStringLiteral("1234567"));
        EXPECT_FALSE(unlock->isEnabled()) << "seven characters cannot be submitted";
        type(&d, "TXT_PASSWORD", QStringLiteral("12345678"));
        ASSERT_TRUE(unlock->isEnabled());
        unlock->click();
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    }
    EXPECT_EQ(messageTexts(prompter), QStringList(2, QStringLiteral("Incorrect configuration password!")));
    EXPECT_EQ(logText().count(QString::fromUtf8(LogEvent::FailedConfigurationUnlock)), 2);

    FrmConfigPassword d(ctx);
    type(&d, "TXT_PASSWORD", QStringLiteral("right password"));
    click(&d, "CMD_UNLOCK");
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // The right password adds no message; the count stays at the two from the failures.
    EXPECT_EQ(prompter.messages.size(), 2);
}

TEST_F(ConfigurationDialogs, ChangeWindowChecksInOrderAndFillsItsBar)
{
    state.config.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("old password"));
    state.fileOpen = true;
    FrmChangeConfigPassword d(ctx);
    auto* ok = child<QPushButton>(&d, "CMD_OK");
    auto* bar = child<StrengthBar>(&d, "BAR_STRENGTH");
    EXPECT_TRUE(child<QLineEdit>(&d, "TXT_OLD_PASSWORD")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&d, "TXT_NEW_PASSWORD")->maxLength(), 64);

    // Twenty-five repeats of one letter already fill the bar to 100.
    type(&d, "TXT_NEW_PASSWORD", QString(25, QLatin1Char('n')));
    EXPECT_EQ(bar->strength(), 100);
    EXPECT_FALSE(ok->isEnabled()) << "the confirmation is still empty";

    // Each row is also wrong in every check after the one it expects, so the rows prove the order:
    // mismatch before length, length before the old password.
    const struct
    {
        QString old, newPassword, confirm, message;
    } steps[] = {
        {QStringLiteral("nope"), QStringLiteral("short"), QStringLiteral("other"),
         QStringLiteral("Your new password and confirmation do not match!")},
        {QStringLiteral("nope"), QStringLiteral("short"), QStringLiteral("short"),
         QStringLiteral("Your new password must be at least 8 characters long!")},
        {QStringLiteral("nope"), QStringLiteral("new password"), QStringLiteral("new password"),
         QStringLiteral("Incorrect OLD Password!")},
    };
    for (const auto& s : steps) {
        // Cleared each round so exactly one message is expected per click.
        prompter.messages.clear();
        type(&d, "TXT_OLD_PASSWORD", s.old);
        type(&d, "TXT_NEW_PASSWORD", s.newPassword);
        type(&d, "TXT_CONFIRM", s.confirm);
        ok->click();
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].text(), s.message);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Password Error"));
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    }
    // The bar now shows 60 for "new password", the last text typed into the new field.
    EXPECT_EQ(bar->strength(), 60);
    EXPECT_EQ(state.config.CONFIG_PASSWORD, configPasswordKey(QStringLiteral("old password")));

    type(&d, "TXT_OLD_PASSWORD", QStringLiteral("old password"));
    ok->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(state.config.CONFIG_PASSWORD, configPasswordKey(QStringLiteral("new password")));
    // A successful change marks the run state as Changed.
    EXPECT_EQ(state.stateTag, RunState::Changed);
}

TEST_F(ConfigurationDialogs, DirectoryWindowNeverTakesTheProgramDirectory)
{
    QDir(dir.path()).mkpath(QStringLiteral("Backups/Deep"));
    const QString backups = path(QStringLiteral("Backups"));
    // Opens on the given Backups folder, which is shown and may be chosen.
    FrmDirectory d(ctx, backups);
    auto* ok = child<QPushButton>(&d, "CMD_OK");
    auto* shown = child<QLabel>(&d, "LBL_PATH");
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(shown->text(), backups);
    EXPECT_TRUE(ok->isEnabled());

    // Typed: the program directory itself, then a file, then an address.
    type(&d, "TXT_NET", dir.path() + QStringLiteral("/"));
    // The trailing slash is dropped: the list moves to the program directory itself, and OK turns
    // off there.
    click(&d, "CMD_NET_REFRESH");
    EXPECT_EQ(d.folder(), dir.path());
    EXPECT_FALSE(ok->isEnabled()) << "backups never go into the program directory";

    // A file and an address each raise one error and leave the list where it was; TS.LOG is
    // created first, so that path exists but is not a folder.
    for (const QString& typed : {path(QStringLiteral("TS.LOG")), QStringLiteral("smb://server/share")}) {
        QFile(path(QStringLiteral("TS.LOG"))).open(QIODevice::WriteOnly);
        prompter.messages.clear();
        type(&d, "TXT_NET", typed);
        click(&d, "CMD_NET_REFRESH");
        ASSERT_EQ(prompter.messages.size(), 1) << typed.toStdString();
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Directory Path Error"));
        EXPECT_EQ(d.folder(), dir.path()) << "the list stays where it was";
    }

    // The folder list: open a folder below.
    auto* list = child<QTreeWidget>(&d, "DIR_MAIN");
    const QList<QTreeWidgetItem*> found = list->findItems(QStringLiteral("Backups"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // Emitting itemActivated stands in for a double-click on the tree item.
    Q_EMIT list->itemActivated(found[0], 0);
    EXPECT_EQ(d.folder(), backups);
    EXPECT_TRUE(ok->isEnabled());

    // The browser's choice goes to the path box and the list.
    prompter.folders.enqueue(path(QStringLiteral("Backups/Deep")));
    // The path comes from the prompter's folders queue; the second click finds it empty, which
    // reads as cancelled.
    click(&d, "CMD_BROWSE");
    EXPECT_EQ(child<QLineEdit>(&d, "TXT_NET")->text(), path(QStringLiteral("Backups/Deep")));
    EXPECT_EQ(shown->text(), path(QStringLiteral("Backups/Deep")));
    click(&d, "CMD_BROWSE"); // cancelled: stays
    EXPECT_EQ(d.folder(), path(QStringLiteral("Backups/Deep")));
    click(&d, "CMD_OK");
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(ConfigurationDialogs, AVanishedBackupFolderIsReportedAndTheHomeFolderOffered)
{
    const QString gone = path(QStringLiteral("Unplugged/Backups"));
    state.config.BACKUP = 1;
    // storePathSetting reports whether it could store the path; a false ends the test here.
    ASSERT_TRUE(storePathSetting(state.config.BACKUP_DIR, gone));
    FrmConfiguration config(ctx);
    QString folderShown;
    {
        auto answer = whenShown(QStringLiteral("FRM_DIRECTORY"), [&](QWidget* w) {
            folderShown = w->findChild<QLabel*>(QStringLiteral("LBL_PATH"))->text();
            click(w, "CMD_OK");
        });
        // Browse finds the stored folder missing, reports it, and opens the directory window on
        // the home folder; the answer records what it showed and accepts.
        click(&config, "CMD_BROWSE");
    }
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Device Unavailable"));
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    // The message's lines carry the missing path itself, so the user sees which folder vanished.
    EXPECT_TRUE(prompter.messages[0].lines.contains(gone));
    EXPECT_EQ(folderShown, QDir::homePath());
    // Accepting the directory window updates both the window's folder and its label.
    EXPECT_EQ(config.backupFolder(), QDir::homePath());
    EXPECT_EQ(child<QLabel>(&config, "LBL_BACKUP_DIR")->text(), QDir::homePath());
}

} // namespace
