/*
 * Opens a real file through MNU_OPEN and then drives the change-password,
 * change-configuration-password, change-title and properties windows, checking their button rules
 * and the header, config or path they leave. openFile queues the file for the open prompt and, for
 * a non-empty password, the text for the password window, then clears the messages that opening
 * produced so each test sees only its own. drawnText copies how a value panel paints its text, so
 * the properties tests compare what the user sees with the stored value.
 */
#include "CommandFixture.h"

#include "config/ConfigPassword.h"
#include "ui/configdialogs/FrmChangeConfigPassword.h"
#include "ui/dialogs/FrmChangeFilePassword.h"
#include "ui/dialogs/FrmChangeFileTitle.h"
#include "ui/dialogs/FrmProperties.h"
#include "ui/widgets/ValuePanel.h"
#include "store/FixedText.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class FileAdminDialogs : public CommandTest
{
protected:
    // Opens a file titled Bank through the menu command, with or without a password, before a
    // dialog is built on it.
    void openFile(const QString& password)
    {
        // The written file becomes the next answer of the open prompt.
        prompter.openFiles.enqueue(writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, password));
        // With no password no password window is expected, so nothing is queued for one.
        if (!password.isEmpty())
            windows.passwords.enqueue(password);
        MNU_OPEN(ctx);
        // A fatal failure here returns only from this helper, and the calling test goes on to its
        // own checks.
        ASSERT_TRUE(state.fileOpen);
        // Messages from opening are cleared so later checks see only the dialog's own.
        prompter.messages.clear();
    }
};

TEST_F(FileAdminDialogs, ChangePasswordBoxesFollowTheFileAndTheNoPasswordBox)
{
    // The file has no password, so the old-password box has nothing to check against.
    openFile(QString());
    FrmChangeFilePassword d(ctx);
    auto* oldBox = d.findChild<QLineEdit*>(QStringLiteral("TXT_OLD_PASSWORD"));
    auto* newBox = d.findChild<QLineEdit*>(QStringLiteral("TXT_NEW_PASSWORD"));
    auto* confirm = d.findChild<QLineEdit*>(QStringLiteral("TXT_CONFIRM"));
    auto* none = d.findChild<QCheckBox*>(QStringLiteral("CHK_NO_PASSWORD"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("CMD_OK"));
    ASSERT_TRUE(oldBox && newBox && confirm && none && ok);
    EXPECT_FALSE(oldBox->isEnabled()) << "a file without password has no old one";
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(newBox->maxLength(), 100);

    // Seven characters keep OK off; twelve turn it on even while the confirmation is still empty.
    newBox->setText(QStringLiteral("1234567"));
    EXPECT_FALSE(ok->isEnabled());
    newBox->setText(QStringLiteral("new pass 123"));
    EXPECT_TRUE(ok->isEnabled());
    confirm->setText(QStringLiteral("new pass 123"));
    // A matching confirmation keeps OK on.
    EXPECT_TRUE(ok->isEnabled());

    // The box clears and disables both new-password fields and turns OK on by itself.
    none->setChecked(true);
    EXPECT_TRUE(newBox->text().isEmpty() && confirm->text().isEmpty());
    EXPECT_FALSE(newBox->isEnabled() || confirm->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    // OK asks before saving without a password; after the scripted No, the box is unchecked, the
    // new box is usable again, the old box stays off and the dialog stays open.
    prompter.answers << MsgAnswer::No; // not without a password after all
    ok->click();
    EXPECT_FALSE(none->isChecked());
    EXPECT_TRUE(newBox->isEnabled());
    EXPECT_FALSE(oldBox->isEnabled());
    // A QDialog reports Rejected until done() is called, so this also shows that the dialog did
    // not finish.
    EXPECT_EQ(d.result(), int(QDialog::Rejected));

    newBox->setText(QStringLiteral("new pass 123"));
    confirm->setText(QStringLiteral("new pass 123"));
    // Matching twelve-character passwords are accepted and the dialog closes.
    ok->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_TRUE(newBox->text().isEmpty()) << "password boxes are cleared when the dialog closes";
    // The trimmed key stored in the header must no longer be the single asterisk.
    EXPECT_NE(FixedText::trimmed(state.file.header.text(HeaderField::FileKey)), QStringLiteral("*"));
}

// Eight spaces would be stored as an empty password: refused as the New File
// window refuses them, OK staying off whichever box is typed last.
TEST_F(FileAdminDialogs, ChangePasswordRefusesAPasswordOfSpaces)
{
    openFile(QStringLiteral("pass word 12"));
    // Kept so the refusal below can be shown to have written nothing.
    const QString keyBefore = state.file.header.text(HeaderField::FileKey);
    FrmChangeFilePassword d(ctx);
    auto* oldBox = d.findChild<QLineEdit*>(QStringLiteral("TXT_OLD_PASSWORD"));
    auto* newBox = d.findChild<QLineEdit*>(QStringLiteral("TXT_NEW_PASSWORD"));
    auto* confirm = d.findChild<QLineEdit*>(QStringLiteral("TXT_CONFIRM"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("CMD_OK"));
    ASSERT_TRUE(oldBox && newBox && confirm && ok);
    const QString spaces(8, QLatin1Char(' '));

    // Each box is set in turn and OK is checked after each one, because the rule is rechecked on
    // every change.
    newBox->setText(spaces);
    EXPECT_FALSE(ok->isEnabled());
    confirm->setText(spaces);
    EXPECT_FALSE(ok->isEnabled()) << "after the confirmation";
    oldBox->setText(QStringLiteral("pass word 12"));
    EXPECT_FALSE(ok->isEnabled()) << "after the old password";

    d.onOk(); // as Enter would, were OK on
    // Called directly, onOk still refuses with no message, no new key and no unsaved change.
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_EQ(state.file.header.text(HeaderField::FileKey), keyBefore);
    EXPECT_FALSE(state.unsavedChanges());
    EXPECT_TRUE(prompter.messages.isEmpty());

    // Spaces around real characters pass the same rule that refused spaces alone.
    newBox->setText(QStringLiteral("  new pass  "));
    confirm->setText(QStringLiteral("  new pass  "));
    EXPECT_TRUE(ok->isEnabled()) << "spaces around a password are fine";
}

TEST_F(FileAdminDialogs, ChangeConfigurationPasswordRefusesAPasswordOfSpaces)
{
    // The stored key is derived from the old password, so the old-password box can be matched
    // against it.
    state.config.CONFIG_PASSWORD = configPasswordKey(QStringLiteral("old password"));
    FrmChangeConfigPassword d(ctx);
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("CMD_OK"));
    ASSERT_TRUE(ok);
    const QString spaces(8, QLatin1Char(' '));
    d.findChild<QLineEdit*>(QStringLiteral("TXT_OLD_PASSWORD"))->setText(QStringLiteral("old password"));
    d.findChild<QLineEdit*>(QStringLiteral("TXT_NEW_PASSWORD"))->setText(spaces);
    d.findChild<QLineEdit*>(QStringLiteral("TXT_CONFIRM"))->setText(spaces);
    EXPECT_FALSE(ok->isEnabled());
    // As in the file case, calling onOk directly must not change the stored key or show a message.
    d.onOk();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_EQ(state.config.CONFIG_PASSWORD, configPasswordKey(QStringLiteral("old password")));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(FileAdminDialogs, ChangeTitleIsOfferedOnlyForATitle)
{
    openFile(QString());
    FrmChangeFileTitle d(ctx);
    auto* title = d.findChild<QLineEdit*>(QStringLiteral("TXT_TITLE"));
    auto* change = d.findChild<QPushButton*>(QStringLiteral("CMD_CHANGE"));
    ASSERT_TRUE(title && change);
    // The title box has the same 64-character limit as the New File window.
    EXPECT_EQ(title->maxLength(), 64);
    EXPECT_FALSE(change->isEnabled());
    // The spaces around the title are dropped, and the file moves to Savings.TSP in the fixture's
    // folder.
    title->setText(QStringLiteral("  Savings "));
    change->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(state.file.path, path(QStringLiteral("Savings.TSP")));
}

TEST_F(FileAdminDialogs, PropertiesShowThePasswordOnlyWhilePressed)
{
    openFile(QStringLiteral("pass word 12"));
    // The mouse button, or Space for the keyboard alone, held on the panel.
    struct Way
    {
        const char* name;
        std::function<void(QWidget*)> press;
        std::function<void(QWidget*)> release;
    };
    const Way ways[] = {
        {"mouse", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); },
         [](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton); }},
        {"space", [](QWidget* w) { QTest::keyPress(w, Qt::Key_Space); },
         [](QWidget* w) { QTest::keyRelease(w, Qt::Key_Space); }},
    };
    // Each way builds a fresh dialog, so what one way leaves on the panel cannot affect the next.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        FrmProperties d(state);
        auto* size = d.findChild<ValuePanel*>(QStringLiteral("LBL_FILE_SIZE"));
        ValuePanel* password = d.passwordPanel();
        ASSERT_TRUE(size && password);
        EXPECT_EQ(size->text(), QStringLiteral(" 5,283"));
        // Before any press the panel shows only the mask.
        EXPECT_EQ(password->text(), QStringLiteral("** Click To View **"));
        EXPECT_TRUE(password->focusPolicy() & Qt::TabFocus) << "the keyboard reaches the password";

        // While held, the panel shows the file's password after a leading space.
        way.press(password);
        EXPECT_EQ(password->text(), QStringLiteral(" pass word 12"));
        // The accessible name is read while the password is on screen, the moment a screen reader
        // would speak it.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(password);
        ASSERT_TRUE(spoken);
        EXPECT_FALSE(spoken->text(QAccessible::Name).contains(QStringLiteral("pass word 12")))
            << "a screen reader never reads the password out";
        // Releasing puts the mask back in place of the password.
        way.release(password);
        EXPECT_EQ(password->text(), QStringLiteral(" ** Click to View **"));
    }
}

// The text a value panel draws: panels draw with mnemonics hidden, so a lone
// "&" vanishes and "&&" shows one "&".
QString drawnText(const QLabel* panel)
{
    QString shown;
    const QString text = panel->text();
    // Worked cases: "R&&D" gives R, then the first & skips to the second, which is kept, then D,
    // so "R&D"; "&Lead" gives "Lead"; in "trailing&" the last & has nothing after it, so the loop
    // stops and drops it.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && ++i >= text.size())
            break;
        shown += text.at(i);
    }
    return shown;
}

// Values show as they are, "&" included, the password while pressed too.
TEST_F(FileAdminDialogs, PropertiesShowValuesWithTheirAmpersands)
{
    struct Case {
        QString title;
        QString password;
    };
    // A lone &, doubled &&, and a leading or trailing &: drawnText returns the raw value only if
    // the panel doubles every & before drawing.
    const Case cases[] = {
        {QStringLiteral("Home & Family"), QStringLiteral("Lamp&Harbour-75")},
        {QStringLiteral("R&&D"), QStringLiteral("a&&b&c123")},
        {QStringLiteral("&Lead"), QStringLiteral("trailing&")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Each case opens a new file in place of the one before.
        prompter.openFiles.enqueue(writeFile(c.title, {QStringLiteral("one")}, c.password));
        // Every case has a password, so the password window's answer is always queued.
        windows.passwords.enqueue(c.password);
        MNU_OPEN(ctx);
        ASSERT_TRUE(state.fileOpen);
        FrmProperties d(state);
        auto* title = d.findChild<ValuePanel*>(QStringLiteral("LBL_FILE_TITLE"));
        ASSERT_TRUE(title);
        EXPECT_EQ(drawnText(title), c.title);
        QTest::mousePress(d.passwordPanel(), Qt::LeftButton);
        // The pressed password is drawn after the same leading space as in the test above.
        EXPECT_EQ(drawnText(d.passwordPanel()), QStringLiteral(" ") + c.password);
        QTest::mouseRelease(d.passwordPanel(), Qt::LeftButton);
    }
}

} // namespace
