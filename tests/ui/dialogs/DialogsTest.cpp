/*
 * Drives the new-file, open-password, splash and encryption windows through their child widgets,
 * found by object name, and checks when buttons turn on, what is shown and what is left behind.
 * The Dialogs cases share the CommandTest fixture: ctx is handed to each window, and the fixture's
 * prompter, windows, state and log are read afterwards to see what the window did. The splash case
 * needs no fixture and waits on a real timer signal.
 */
#include "ui/dialogs/FrmEncryption.h"
#include "ui/dialogs/FrmNewFile.h"
#include "ui/dialogs/FrmOpenPassword.h"
#include "ui/dialogs/FrmSplash.h"
#include "crypto/Digest.h"
#include "store/KeyDerivation.h"
#include "output/LogEvents.h"
#include "CommandFixture.h"
#include "TextChecks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds nothing to CommandTest; it gives these cases their own suite name while keeping the
// fixture's ctx, state, prompter, windows and log.
class Dialogs : public CommandTest
{
};

TEST_F(Dialogs, NewFileEnablesCreateAsTheBoxesChangeAndTheNoPasswordBoxClearsThem)
{
    FrmNewFile d(ctx);
    auto* title = d.findChild<QLineEdit*>(QStringLiteral("TXT_FILE_TITLE"));
    auto* password = d.findChild<QLineEdit*>(QStringLiteral("TXT_PASSWORD"));
    auto* confirm = d.findChild<QLineEdit*>(QStringLiteral("TXT_CONFIRM"));
    auto* create = d.findChild<QPushButton*>(QStringLiteral("CMD_CREATE"));
    auto* noPassword = d.findChild<QCheckBox*>(QStringLiteral("CHK_NO_PASSWORD"));
    auto* signature = d.findChild<QLabel*>(QStringLiteral("LBL_SIGNATURE"));
    // ASSERT ends the test here if any object name no longer matches, so none of the pointers
    // below is used while null.
    ASSERT_TRUE(title && password && confirm && create && noPassword && signature);
    EXPECT_EQ(title->maxLength(), 64);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_EQ(signature->text(), Digest::placeholder());

    // Seven characters leave Create off and eight turn it on, which pins the shortest accepted
    // password at exactly eight.
    password->setText(QStringLiteral("1234567"));
    EXPECT_FALSE(create->isEnabled());
    password->setText(QStringLiteral("12345678"));
    EXPECT_TRUE(create->isEnabled());
    // A valid password replaces the placeholder signature with a computed one.
    EXPECT_NE(signature->text(), Digest::placeholder());
    confirm->setText(QStringLiteral("1")); // no title yet
    EXPECT_FALSE(create->isEnabled());

    // The box empties and disables the password fields and turns Create on, even though no title
    // has been typed yet.
    noPassword->setChecked(true);
    EXPECT_TRUE(password->text().isEmpty() && confirm->text().isEmpty());
    EXPECT_FALSE(password->isEnabled());
    EXPECT_TRUE(create->isEnabled());
    // Unchecking re-enables the fields but does not restore their text, so Create goes back off.
    noPassword->setChecked(false);
    EXPECT_TRUE(password->isEnabled());
    EXPECT_FALSE(create->isEnabled());

    // A failed check keeps the dialog open with the focus on the field.
    d.show();
    title->setText(QStringLiteral("Home"));
    password->setText(QStringLiteral("12345678"));
    confirm->setText(QStringLiteral("87654321"));
    // The confirmation differs from the password, so the click shows an error through the prompter
    // and does not close the window.
    create->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Tessarin - Password Error"));
    EXPECT_EQ(d.focusWidget(), confirm);

    // Cancelling leaves the run state at Saved and the main window enabled.
    d.reject();
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
}

TEST_F(Dialogs, OpenPasswordShowsTheFileAsItIsAndClosesOnlyOnTheCheckersWord)
{
    // The mixed-case name lets the label check below tell whether the text was altered.
    const QString file = path(QStringLiteral("Vault.TSP"));
    QStringList typed;
    // The checker answers one value per attempt, in this order, so three clicks use up the three
    // answers.
    QList<UnlockResult> answers{UnlockResult::Refused, UnlockResult::Wrong, UnlockResult::Accepted};
    FrmOpenPassword d(ctx, file, [&](const QString& t) {
        typed << t;
        return answers.takeFirst();
    });
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LBL_FILE_NAME"))->text(), file); // never lower-cased
    // The window is placed at the main window's top-left corner.
    EXPECT_EQ(d.pos(), windows.mainGeometry().topLeft());
    d.show();
    auto* decrypt = d.findChild<QPushButton*>(QStringLiteral("CMD_UNLOCK"));
    // Even this short text reaches the checker, as the recorded list below shows, so the length
    // rule is left to the checker.
    d.passwordEdit()->setText(QStringLiteral("short"));
    decrypt->click();
    EXPECT_TRUE(d.isVisible());
    d.passwordEdit()->setText(QStringLiteral("wrong-password"));
    decrypt->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.passwordEdit()->selectedText(), QStringLiteral("wrong-password")); // ready to be typed over
    d.passwordEdit()->setText(QStringLiteral("password-1"));
    decrypt->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Every click called the checker once, with the text exactly as typed.
    EXPECT_EQ(typed, (QStringList{"short", "wrong-password", "password-1"}));
    EXPECT_TRUE(d.passwordEdit()->text().isEmpty()); // the typed text does not linger

    // Cancel asks nothing more and leaves nothing in the box.
    FrmOpenPassword cancelled(ctx, file, [&](const QString& t) {
        typed << t;
        return UnlockResult::Wrong;
    });
    cancelled.show();
    cancelled.passwordEdit()->setText(QStringLiteral("half-typed"));
    // Rejecting calls no checker: typed still holds only the three earlier texts.
    cancelled.reject();
    EXPECT_EQ(typed.size(), 3);
    EXPECT_TRUE(cancelled.passwordEdit()->text().isEmpty());
}

// start(false) keeps the splash hidden, sets a count of 3 and a 1 ms interval, and the first tick
// must still emit loadMain exactly once.
TEST(Splash, HiddenSplashAsksForTheMainWindowOnTheFirstTick)
{
    FrmSplash splash;
    EXPECT_TRUE(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Version ")));
    QSignalSpy load(&splash, &FrmSplash::loadMain);
    splash.start(false);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.counter(), 3);
    EXPECT_EQ(splash.timer()->interval(), 1);
    // wait runs the event loop for up to 1000 ms, long enough for the first 1 ms tick.
    EXPECT_TRUE(load.wait(1000));
    EXPECT_EQ(load.count(), 1);
}

TEST_F(Dialogs, EncryptionWindowLogsItsLoadAndUnload)
{
    {
        // The inner block destroys the window before logText is read, so the unload event is
        // already in the log.
        FrmEncryption d(state.config, &log);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Encryption"));
    }
    const QString text = logText();
    EXPECT_TRUE(appearInOrder(text, {QString::fromUtf8(LogEvent::EncryptionWindowLoaded),
                                     QString::fromUtf8(LogEvent::EncryptionWindowUnloaded)}));
}

} // namespace
