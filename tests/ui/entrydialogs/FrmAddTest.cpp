/*
 * Drives the add/edit entry dialog through the entry-dialog open functions and checks what it
 * shows, what it asks and what it stores in the shared entry table. Each test opens a dialog over
 * an EntryTestState, answers its questions with answers queued on ScriptedPrompter, and reads the
 * main window's side of the exchange from RecordingMainWindow's recorded calls and fields. Widgets
 * are reached by object name through the fixture's helpers, and child windows such as the notes
 * window are answered from whenShown callbacks while they are up. The dialog is held in a QPointer
 * so that TearDown deletes only a dialog that is still alive.
 */
#include "ui/entrydialogs/FrmAdd.h"

#include "ui/widgets/BevelPanel.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "EntryTestState.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PanelButton.h"
#include "passwords/RandomSource.h"
#include "RecordingMainWindow.h"
#include "ScriptedPrompter.h"
#include "WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FrmAddTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    SeededRandom random{QByteArray("fixed")};
    // When the dialog deletes itself on closing, this pointer turns null and TearDown's delete
    // becomes a delete of nullptr, which does nothing.
    QPointer<FrmAdd> dialog;

    void SetUp() override { t.state.random = &random; }
    void TearDown() override { delete dialog.data(); }

    // Finds a widget by object name; a missing one records a non-fatal failure naming it and
    // returns null.
    template <typename T = QWidget>
    T* child(const char* name)
    {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(name); }
    // The leading :: reaches the global helpers, which take the dialog to search in, instead of
    // recursing into these members.
    void click(const char* name) { ::click(dialog, name); }
    void type(const char* name, const QString& text) { ::type(dialog, name, text); }

    // Gives the row a password, an expiration ("NONE" is what an entry without expiration stores)
    // and a created date, so the edit dialog has every field it reads.
    int addEntry(const QString& title, const QString& password, const QString& expiration = QStringLiteral("NONE"))
    {
        const int i = t.addTitled(title);
        t.state.file.table.setText(i, EntryField::Password, password);
        t.state.file.table.setText(i, EntryField::ExpirationDate, expiration);
        t.state.file.table.setText(i, EntryField::CreatedDate, QStringLiteral("1/1/2020"));
        return i;
    }
    // The edit dialog opens on the table's current index, so the selection is set before opening.
    void openEdit(int index)
    {
        t.state.file.table.setCurrentIndex(index);
        dialog = openEditEntryDialog(t.state, prompter, main, nullptr);
        ASSERT_TRUE(dialog);
    }
};

// The main window is marked topmost and the lock counter is non-zero so the test can see the
// dialog drop the first and reset the second on opening.
TEST_F(FrmAddTest, AddWalkStoresTheTypedEntry)
{
    main.onTop = true;
    t.state.counters.lock = 40;
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add a New Information Entry"));
    EXPECT_EQ(child<QLabel>("LBL_INSTRUCTIONS")->text(), QStringLiteral("Fill in the new entry information below..."));
    // Opening first drops the main window's topmost state, then disables it, in that order.
    EXPECT_EQ(main.calls.mid(0, 2), (QStringList{"dropTopmost", "setMainEnabled 0"}));
    EXPECT_EQ(t.state.counters.lock, 0);
    EXPECT_TRUE(box("TXT_PASSWORD")->text().isEmpty()); // no suggestion unless configured
    EXPECT_FALSE(child<QCheckBox>("CHK_EXPIRATION")->isChecked());
    // With no expiration checked, the picker still starts one day after the test state's today.
    EXPECT_EQ(child<QDateEdit>("DTP_EXPIRATION")->date(), t.today().addDays(1));
    EXPECT_FALSE(child<QPushButton>("CMD_DELETE")->isEnabled());
    EXPECT_FALSE(box("TXT_COMMAND_LINE")->isEnabled());
    EXPECT_EQ(box("TXT_COMMAND_LINE")->text(), QStringLiteral("< Parameters >"));

    type("TXT_TITLE", QStringLiteral("Bank"));
    type("TXT_USER_NAME", QStringLiteral("me"));
    type("TXT_PASSWORD", QStringLiteral("secret"));
    type("TXT_URL", QStringLiteral("bank.example"));
    prompter.answers << MsgAnswer::No; // keep the completed address
    click("CMD_ADD");

    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - URL Notice")});
    // After OK the dialog is either already gone or hidden and waiting for deferred deletion.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_EQ(t.state.file.table.count(), 1);
    EXPECT_EQ(t.text(0, EntryField::EntryTitle), QStringLiteral("Bank"));
    EXPECT_EQ(t.text(0, EntryField::UserName), QStringLiteral("me"));
    EXPECT_EQ(t.text(0, EntryField::Password), QStringLiteral("secret"));
    EXPECT_EQ(t.text(0, EntryField::InternetUrl), QStringLiteral("http://bank.example"));
    EXPECT_EQ(t.text(0, EntryField::ExpirationDate), QStringLiteral("NONE"));
    EXPECT_TRUE(main.mainEnabled);
    // The main window's list is rebuilt at the new entry's index, 0 in an empty table.
    EXPECT_EQ(main.rebuiltAt, 0);
}

// Mismatched passwords: OK is refused with a notice, the dialog stays up, the confirmation box
// keeps its text and the main window stays disabled until Cancel.
TEST_F(FrmAddTest, RefusedOkKeepsTheDialogAndCancelStoresNothing)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    type("TXT_PASSWORD", QStringLiteral("one"));
    type("TXT_PASSWORD2", QStringLiteral("two"));
    type("TXT_TITLE", QStringLiteral("x"));
    click("CMD_ADD");
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Passwords do not match")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(box("TXT_PASSWORD2")->text(), QStringLiteral("two"));
    EXPECT_FALSE(main.mainEnabled);

    click("CMD_CANCEL");
    EXPECT_TRUE(main.mainEnabled);
    EXPECT_EQ(t.state.file.table.count(), 0);
    // Cancel leaves the file's run state as Saved.
    EXPECT_EQ(t.state.stateTag, RunState::Saved);
}

// With suggestion, hiding and a length of 9 configured, opening fills only the first password box
// with a 9-character suggestion and shows both boxes masked.
TEST_F(FrmAddTest, ConfiguredSuggestionAndMaskAtOpen)
{
    t.state.config.SUGGEST_PASSWORD = 1;
    t.state.config.HIDE_PASSWORD = 1;
    t.state.config.GEN_LENGTH = 9;
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    EXPECT_EQ(box("TXT_PASSWORD")->text().size(), 9);
    EXPECT_TRUE(box("TXT_PASSWORD2")->text().isEmpty());
    EXPECT_EQ(box("TXT_PASSWORD")->echoMode(), QLineEdit::Password);
    // The mask character comes from the style sheet, and the masked box is drawn bold.
    EXPECT_TRUE(box("TXT_PASSWORD")->styleSheet().contains(QStringLiteral("lineedit-password-character: 61")));
    EXPECT_TRUE(box("TXT_PASSWORD")->font().bold());
    EXPECT_EQ(child<QPushButton>("CMD_HIDE")->text(), QString(QChar(0x00D8)));

    // The hide button toggles both boxes to clear text at once and changes its own caption with
    // the state.
    click("CMD_HIDE");
    EXPECT_EQ(box("TXT_PASSWORD")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(box("TXT_PASSWORD2")->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(box("TXT_PASSWORD")->font().bold());
    EXPECT_EQ(child<QPushButton>("CMD_HIDE")->text(), QStringLiteral("O"));
}

// The behaviour itself needs an X server (PrimarySelectionTest, under Xvfb);
// here, that both boxes are in the guard's care, masked or shown in clear.
TEST_F(FrmAddTest, PasswordBoxesAreKeptOffThePrimarySelectionMaskedOrNot)
{
    // Two rounds with the hide button clicked in between check both boxes masked and in clear; the
    // title box is the control that is not guarded.
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"TXT_PASSWORD", "TXT_PASSWORD2"}) {
            EXPECT_TRUE(isKeptOffPrimarySelection(box(name))) << name << " echo " << box(name)->echoMode();
            EXPECT_FALSE(box(name)->dragEnabled()) << name;
        }
        click("CMD_HIDE");
    }
    EXPECT_FALSE(isKeptOffPrimarySelection(box("TXT_TITLE")));
}

TEST_F(FrmAddTest, EditOpensFilledFromTheCurrentEntry)
{
    // An unrelated entry first puts the edited one at index 1, so the test shows the dialog reads
    // the current index and not the first row.
    addEntry(QStringLiteral("other"), QString());
    const int i = addEntry(QStringLiteral("Mail"), QStringLiteral("pw1"), QStringLiteral("6/30/2024"));
    t.state.file.table.setText(i, EntryField::ApplicationPath, QStringLiteral("/opt/Mail/bin/Client"));
    t.state.file.table.setText(i, EntryField::ApplicationParameters, QStringLiteral("-x"));
    // Notes padded with spaces are loaded into the notes buffer trimmed.
    t.state.file.table.setText(i, EntryField::EntryNotes, QStringLiteral("  the notes  "));
    openEdit(i);

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit a Current Information Entry"));
    EXPECT_EQ(child<QPushButton>("CMD_ADD")->text(), QStringLiteral("OK"));
    EXPECT_EQ(child<QLabel>("LBL_INSTRUCTIONS")->text(), QStringLiteral("Edit the current entry information below..."));
    EXPECT_EQ(box("TXT_TITLE")->text(), QStringLiteral("Mail"));
    EXPECT_EQ(box("TXT_PASSWORD2")->text(), QStringLiteral("pw1"));
    EXPECT_TRUE(child<QCheckBox>("CHK_EXPIRATION")->isChecked());
    EXPECT_EQ(child<QDateEdit>("DTP_EXPIRATION")->date(), QDate(2024, 6, 30));
    EXPECT_TRUE(child<QCheckBox>("CHK_DAYS")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CHK_DAYS")->isChecked());
    EXPECT_EQ(child<QLabel>("LBL_APPLICATION_PATH")->text(), QStringLiteral("/opt/Mail/bin/Client"));
    EXPECT_TRUE(child<QPushButton>("CMD_DELETE")->isEnabled());
    EXPECT_TRUE(box("TXT_COMMAND_LINE")->isEnabled());
    EXPECT_EQ(box("TXT_COMMAND_LINE")->text(), QStringLiteral("-x"));
    EXPECT_EQ(t.state.notesBuffer, QStringLiteral("the notes"));
    // The password at the moment of opening is remembered for the history push on OK.
    EXPECT_EQ(dialog->openingPassword(), QStringLiteral("pw1"));

    // Clearing the file, then OK: the entry loses it.
    click("CMD_DELETE");
    // Clearing the associated file restores the placeholder and disables the parameters box.
    EXPECT_EQ(child<QLabel>("LBL_APPLICATION_PATH")->text(), QStringLiteral("<No File Specified>"));
    EXPECT_FALSE(box("TXT_COMMAND_LINE")->isEnabled());
    click("CMD_ADD");
    EXPECT_TRUE(t.text(i, EntryField::ApplicationPath).isEmpty());
    // OK on an edit keeps the created date and rebuilds the main list at the edited index.
    EXPECT_EQ(t.text(i, EntryField::CreatedDate), QStringLiteral("1/1/2020"));
    EXPECT_EQ(main.rebuiltAt, i);
}

TEST_F(FrmAddTest, EditOfAnEmptyFileOpensNothing)
{
    // With no entries there is nothing to edit: no dialog is returned and the main window receives
    // no call.
    EXPECT_EQ(openEditEntryDialog(t.state, prompter, main, nullptr), nullptr);
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(FrmAddTest, SuggestedPasswordThenNotesThenOkPushesTheOpeningPassword)
{
    const int i = addEntry(QStringLiteral("Bank"), QStringLiteral("before"));
    openEdit(i);
    click("CMD_SUGGEST");
    const QString suggested = box("TXT_PASSWORD")->text();
    // A suggestion fills both boxes, so the confirmation always matches it.
    EXPECT_EQ(box("TXT_PASSWORD2")->text(), suggested);
    EXPECT_NE(suggested, QStringLiteral("before"));

    // The notes window is modal; answer it once it is up.
    const auto notesAnswer = whenShown(QStringLiteral("FRM_ADD_NOTES"), [](QWidget* notes) {
        // ASSERT inside the lambda only returns from the lambda; the missing-window case still
        // shows up as a failure.
        auto* text = notes->findChild<QPlainTextEdit*>(QStringLiteral("TXT_NOTES"));
        ASSERT_TRUE(text);
        text->setPlainText(QStringLiteral("  written in the dialog  "));
        ::click(notes, "CMD_OK");
    });
    // The notes button is a PanelButton, clicked directly; the modal notes window's run ends
    // inside this call.
    child<PanelButton>("CMD_NOTES")->click();
    EXPECT_TRUE(notesAnswer.answered());
    EXPECT_EQ(t.state.notesBuffer, QStringLiteral("written in the dialog"));
    // Opening and closing the notes window does not change the remembered opening password.
    EXPECT_EQ(dialog->openingPassword(), QStringLiteral("before"));

    click("CMD_ADD");
    EXPECT_EQ(t.text(i, EntryField::Password), suggested);
    // OK stores the suggestion and pushes the password the dialog opened with into the first
    // history slot.
    EXPECT_EQ(t.text(i, EntryField::PasswordHistory1), QStringLiteral("before"));
    EXPECT_EQ(t.text(i, EntryField::EntryNotes), QStringLiteral("written in the dialog"));
}

// Notes accepted in the notes window live only in the notes buffer; cancelling the add/edit dialog
// leaves the entry's stored notes untouched.
TEST_F(FrmAddTest, NotesEditedInTheDialogAreLostOnCancel)
{
    const int i = addEntry(QStringLiteral("Bank"), QString());
    t.state.file.table.setText(i, EntryField::EntryNotes, QStringLiteral("kept"));
    openEdit(i);
    const auto notesAnswer = whenShown(QStringLiteral("FRM_ADD_NOTES"), [](QWidget* notes) {
        auto* text = notes->findChild<QPlainTextEdit*>(QStringLiteral("TXT_NOTES"));
        ASSERT_TRUE(text);
        text->setPlainText(QStringLiteral("changed"));
        ::click(notes, "CMD_OK");
    });
    child<PanelButton>("CMD_NOTES")->click();
    EXPECT_TRUE(notesAnswer.answered());
    click("CMD_CANCEL");
    EXPECT_EQ(t.text(i, EntryField::EntryNotes), QStringLiteral("kept"));
}

TEST_F(FrmAddTest, PastExpirationIsAskedOnEveryOk)
{
    const int i = addEntry(QStringLiteral("Old"), QString(), QStringLiteral("3/1/2024"));
    openEdit(i);
    // Each Yes to the past-expiration notice keeps the dialog open, so the notice comes back on
    // the next OK; the No queued afterwards lets OK store the date unchanged.
    prompter.answers << MsgAnswer::Yes << MsgAnswer::Yes;
    click("CMD_ADD");
    click("CMD_ADD");
    EXPECT_EQ(prompter.titles(), (QStringList{"Tessarin - Expiration Date Notice", "Tessarin - Expiration Date Notice"}));
    EXPECT_TRUE(dialog->isVisible());
    prompter.answers << MsgAnswer::No;
    click("CMD_ADD");
    EXPECT_EQ(t.text(i, EntryField::ExpirationDate), QStringLiteral("3/1/2024"));
}

// Day controls are enabled only while expiration is checked, and the scroll bar only while "days
// from now" is checked; ticking it sets the picker to 30 days ahead and a bar value of 45 moves it
// to 45 days ahead.
TEST_F(FrmAddTest, DaysFromNowDriveThePicker)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    auto* expires = child<QCheckBox>("CHK_EXPIRATION");
    auto* picker = child<QDateEdit>("DTP_EXPIRATION");
    auto* days = child<QCheckBox>("CHK_DAYS");
    auto* bar = child<QScrollBar>("VSB_DAYS");
    EXPECT_FALSE(days->isEnabled());
    EXPECT_FALSE(bar->isEnabled());

    expires->setChecked(true);
    EXPECT_TRUE(days->isEnabled());
    days->setChecked(true);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(picker->date(), t.today().addDays(30));
    bar->setValue(45);
    EXPECT_EQ(child<QLabel>("LBL_DAYS")->text(), QStringLiteral("45"));
    EXPECT_EQ(picker->date(), t.today().addDays(45));
    EXPECT_TRUE(days->isChecked());

    // A date picked by hand ends "days from now".
    picker->setDate(QDate(2025, 2, 1));
    EXPECT_FALSE(days->isChecked());
    EXPECT_FALSE(bar->isEnabled());
    expires->setChecked(false);
    EXPECT_FALSE(days->isEnabled());

    expires->setChecked(true);
    type("TXT_TITLE", QStringLiteral("Dated"));
    click("CMD_ADD");
    EXPECT_EQ(t.text(0, EntryField::ExpirationDate), QStringLiteral("2/1/2025"));
}

// Scramble is expected enabled with an empty box and disabled at two characters; three identical
// characters are refused with an error naming them and the box is left as typed.
TEST_F(FrmAddTest, ScrambleRefusesOneRepeatedCharacter)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    auto* scramble = child<QPushButton>("CMD_SCRAMBLE");
    EXPECT_TRUE(scramble->isEnabled()); // enabled at open
    type("TXT_PASSWORD", QStringLiteral("ab"));
    EXPECT_FALSE(scramble->isEnabled());

    type("TXT_PASSWORD", QStringLiteral("aaa"));
    click("CMD_SCRAMBLE");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Error"));
    EXPECT_EQ(prompter.messages[0].lines,
              (QStringList{"You can not scramble a password that contains all the same characters:", "", "aaa"}));
    EXPECT_EQ(box("TXT_PASSWORD")->text(), QStringLiteral("aaa"));

    type("TXT_PASSWORD", QStringLiteral("abcdef"));
    box("TXT_TITLE")->setFocus();
    // Six distinct characters are shuffled into a different order of the same characters, copied
    // into the confirmation, and focus returns to the password box even though the title box had
    // it.
    click("CMD_SCRAMBLE");
    QString scrambled = box("TXT_PASSWORD")->text();
    EXPECT_NE(scrambled, QStringLiteral("abcdef"));
    EXPECT_EQ(box("TXT_PASSWORD2")->text(), scrambled);
    std::sort(scrambled.begin(), scrambled.end());
    EXPECT_EQ(scrambled, QStringLiteral("abcdef"));
    EXPECT_EQ(dialog->focusWidget(), box("TXT_PASSWORD"));
}

TEST_F(FrmAddTest, PasswordButtonsGiveTheFocusBackToThePassword)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    type("TXT_PASSWORD", QStringLiteral("abcdef"));
    // Each password button hands the focus back to the password box from wherever it was.
    for (const char* button : {"CMD_SUGGEST", "CMD_HIDE", "CMD_SCRAMBLE"}) {
        box("TXT_TITLE")->setFocus();
        ASSERT_EQ(dialog->focusWidget(), box("TXT_TITLE"));
        click(button);
        EXPECT_EQ(dialog->focusWidget(), box("TXT_PASSWORD")) << button;
    }
}

TEST_F(FrmAddTest, AssociatedFileIsChosenAndCleared)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    // With no file queued on the prompter the chooser counts as cancelled: its title is recorded,
    // no message is shown and the label keeps its placeholder.
    click("CMD_PATH"); // cancelled: nothing changes
    EXPECT_EQ(child<QLabel>("LBL_APPLICATION_PATH")->text(), QStringLiteral("<No File Specified>"));
    ASSERT_EQ(prompter.choices.size(), 1);
    EXPECT_EQ(prompter.choices[0].title, QStringLiteral("Select your associated file/program..."));
    EXPECT_TRUE(prompter.messages.isEmpty());

    prompter.openFiles << QStringLiteral("/usr/bin/MyTool");
    click("CMD_PATH");
    // A chosen file is shown in black, and the parameters box is enabled and empty.
    EXPECT_EQ(child<QLabel>("LBL_APPLICATION_PATH")->text(), QStringLiteral("/usr/bin/MyTool"));
    EXPECT_EQ(child<BevelPanel>("LBL_APPLICATION_PATH")->textColor(), QColor(0, 0, 0));
    EXPECT_TRUE(box("TXT_COMMAND_LINE")->isEnabled());
    EXPECT_TRUE(box("TXT_COMMAND_LINE")->text().isEmpty());
    type("TXT_COMMAND_LINE", QStringLiteral("--fast"));
    type("TXT_TITLE", QStringLiteral("Tool"));
    click("CMD_ADD");
    EXPECT_EQ(t.text(0, EntryField::ApplicationPath), QStringLiteral("/usr/bin/MyTool"));
    EXPECT_EQ(t.text(0, EntryField::ApplicationParameters), QStringLiteral("--fast"));
}

TEST_F(FrmAddTest, TextBoxesRefuseCharactersOutsideTheCodePage)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    // Characters outside the code page are dropped as typed: the accented letter and euro sign
    // stay, the last character does not.
    type("TXT_TITLE", QStringLiteral("caf\u00e9 \u20ac\u4e2d"));
    EXPECT_EQ(box("TXT_TITLE")->text(), QStringLiteral("caf\u00e9 \u20ac"));
    box("TXT_TITLE")->setText(QString(300, QLatin1Char('x')));
    // Text set directly is cut to 128 characters, so 300 become 128.
    EXPECT_EQ(box("TXT_TITLE")->text().size(), 128);
}

TEST_F(FrmAddTest, ToolTipsOffClearsThem)
{
    t.state.config.TOOL_TIPS = 0;
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    EXPECT_TRUE(child<QPushButton>("CMD_SUGGEST")->toolTip().isEmpty());
    // The first dialog is deleted before reopening so that only one is open; the QPointer then
    // reads null until it is reassigned.
    delete dialog.data();
    t.state.config.TOOL_TIPS = 1;
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    EXPECT_EQ(child<QPushButton>("CMD_SUGGEST")->toolTip(), QStringLiteral("Generates a new, random, password"));
}

} // namespace
