/*
 * Tests the notes window that opens beside the main window and the password generator options
 * dialog. FrmNotesTest opens the notes window in SetUp over two entries with the first one
 * current, parented to a plain QWidget, while RecordingMainWindow supplies the title and geometry
 * and records clipboard and indicator calls; each test then types or clicks and checks the stored
 * entry, the run state, the open flag and the log. FrmPasswordsTest writes the current
 * configuration to the program directory before opening the dialog, so each test can compare the
 * in-memory options with what is read back from disk.
 */
#include "ui/widgets/BevelPanel.h"
#include "config/ConfigFile.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "EntryTestState.h"
#include "ui/widgets/FloodBar.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/entrydialogs/FrmPasswords.h"
#include "passwords/RandomSource.h"
#include "RecordingMainWindow.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FrmNotesTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    // The notes window is parented to this widget, which is destroyed after the notes pointer and
    // so also takes down any notes window TearDown did not delete.
    QWidget mainWindow;
    QPointer<FrmNotes> notes;
    int first = -1, second = -1;

    void SetUp() override
    {
        first = t.addTitled(QStringLiteral("first"));
        second = t.addTitled(QStringLiteral("second"));
        t.state.file.table.setText(first, EntryField::EntryNotes, QStringLiteral("first notes"));
        t.state.file.table.setText(first, EntryField::ModifiedDate, QStringLiteral("1/1/2020"));
        t.state.file.table.setCurrentIndex(first);
        main.titleText = QStringLiteral("first");
        openNotesWindow(t.state, prompter, main, &mainWindow, notes);
        ASSERT_TRUE(notes);
    }
    void TearDown() override { delete notes.data(); }

    template <typename T = QWidget>
    T* child(const char* name)
    {
        T* w = notes->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPlainTextEdit* text() { return child<QPlainTextEdit>("TXT_NOTES"); }
    // Moves the cursor to the end first so the keys append to the existing notes instead of going
    // in at the start.
    void typeAtEnd(const QString& s)
    {
        text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(text(), s);
    }
};

TEST_F(FrmNotesTest, OpensWithTheCurrentEntryWithoutMarkingTheFile)
{
    EXPECT_TRUE(t.state.notesWindowOpen);
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("first notes"));
    EXPECT_EQ(child<QLabel>("LBL_ENTRY_TITLE")->text(), QStringLiteral("first"));
    // The length label counts characters: "first notes" is 11.
    EXPECT_EQ(child<QLabel>("LBL_TEXT_LENGTH")->text(), QStringLiteral("11"));
    EXPECT_FALSE(child<QPushButton>("CMD_UPDATE")->isEnabled());
    // Loading the entry's notes does not mark the file changed.
    EXPECT_EQ(t.state.stateTag, RunState::Saved);
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY NOTES WINDOW LOADED ")));
}

TEST_F(FrmNotesTest, TypingCountsAndApplyWrites)
{
    text()->clear();
    t.state.stateTag = RunState::Saved;
    // Two leading spaces and 400 letters show a length of 400, so the count is of the trimmed
    // text; 400 characters fill half the flood bar, and typing marks the file changed.
    QTest::keyClicks(text(), QStringLiteral("  ") + QString(400, QLatin1Char('n')));
    EXPECT_EQ(child<QLabel>("LBL_TEXT_LENGTH")->text(), QStringLiteral("400"));
    EXPECT_EQ(child<FloodBar>("BAR_MAIN")->percent(), 50);
    EXPECT_TRUE(child<QPushButton>("CMD_UPDATE")->isEnabled());
    EXPECT_EQ(t.state.stateTag, RunState::Changed);

    child<QPushButton>("CMD_UPDATE")->click();
    // Apply stores the trimmed text, sets the modified date to the test state's today, disables
    // itself until the next edit and leaves the window open.
    EXPECT_EQ(t.text(first, EntryField::EntryNotes), QString(400, QLatin1Char('n')));
    EXPECT_EQ(t.text(first, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_FALSE(child<QPushButton>("CMD_UPDATE")->isEnabled());
    EXPECT_TRUE(notes->isVisible());
}

TEST_F(FrmNotesTest, FollowingTheSelectionDropsUnappliedText)
{
    typeAtEnd(QStringLiteral(" more"));
    t.state.file.table.setCurrentIndex(second);
    main.titleText = QStringLiteral("second");
    // Following the new current entry reloads the window; the second entry has no notes, and the
    // unapplied text is dropped instead of being written to the first.
    notes->followCurrentEntry();
    EXPECT_TRUE(text()->toPlainText().isEmpty());
    EXPECT_EQ(child<QLabel>("LBL_ENTRY_TITLE")->text(), QStringLiteral("second"));
    EXPECT_FALSE(child<QPushButton>("CMD_UPDATE")->isEnabled());
    EXPECT_EQ(t.text(first, EntryField::EntryNotes), QStringLiteral("first notes"));
}

// OK writes the notes even when nothing was typed, which updates the modified date and marks the
// file changed, then clears the open flag and refreshes the main window's notes indicator.
TEST_F(FrmNotesTest, CloseWritesEvenUneditedNotes)
{
    child<QPushButton>("CMD_OK")->click();
    EXPECT_EQ(t.text(first, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.state.stateTag, RunState::Changed);
    EXPECT_FALSE(t.state.notesWindowOpen);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("refreshNotesIndicator")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notes.isNull());
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY NOTES WINDOW UNLOADED ")));
}

// The file is reset to Saved after typing so the test can show that Cancel itself does not mark it
// changed.
TEST_F(FrmNotesTest, CancelWritesNothing)
{
    typeAtEnd(QStringLiteral(" more"));
    t.state.stateTag = RunState::Saved;
    child<QPushButton>("CMD_CANCEL")->click();
    EXPECT_EQ(t.text(first, EntryField::EntryNotes), QStringLiteral("first notes"));
    EXPECT_EQ(t.text(first, EntryField::ModifiedDate), QStringLiteral("1/1/2020"));
    EXPECT_EQ(t.state.stateTag, RunState::Saved);
    EXPECT_FALSE(t.state.notesWindowOpen);
    EXPECT_TRUE(main.notesButtonEnabled);
}

// Trailing spaces are typed first so the copied text shows the trimming.
TEST_F(FrmNotesTest, CopyPutsTheTrimmedTextOnTheClipboard)
{
    typeAtEnd(QStringLiteral("  "));
    child<QPushButton>("CMD_COPY")->click();
    // Through the main window's clipboard, which marks it secret and arms
    // the indicator.
    EXPECT_EQ(main.copied, QStringList{QStringLiteral("first notes")});
    EXPECT_TRUE(main.calls.contains(QStringLiteral("armClipboardIndicator")));
}

TEST_F(FrmNotesTest, OpeningAgainReplacesTheWindow)
{
    QPointer<FrmNotes> old = notes;
    // Opening again while a notes window exists deletes the old one, leaving a single FrmNotes
    // under the main window.
    openNotesWindow(t.state, prompter, main, &mainWindow, notes);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(t.state.notesWindowOpen);
    EXPECT_EQ(mainWindow.findChildren<FrmNotes*>().size(), 1);
}

TEST_F(FrmNotesTest, MainWindowNearTheBottomMovesUp)
{
    // A main window that leaves room for the notes window beneath it on
    // whatever screen, font and scale the test meets, placed low enough that
    // the notes window would not fit below it.
    const int notesHeight = notes->frameGeometry().height();
    delete notes.data();
    const QRect screen = mainWindow.screen()->availableGeometry();
    // Half of what the screen has left after the notes window and a 30-pixel margin, capped at
    // 300; for a 1000-pixel screen and a 200-pixel notes window, (1000 − 200 − 30) / 2 = 385,
    // capped to 300.
    const int mainHeight = qMin(300, (screen.height() - notesHeight - 30) / 2);
    ASSERT_GT(mainHeight, 0) << "the screen is too small for both windows";
    ASSERT_GT(mainHeight + notesHeight, 100) << "the notes window would fit without a move";
    // The main window's top sits 100 pixels above the screen bottom, and the check above makes the
    // two heights add up to more than that.
    main.geometry = QRect(screen.left() + 10, screen.bottom() - 100, qMin(500, screen.width() - 20), mainHeight);
    openNotesWindow(t.state, prompter, main, &mainWindow, notes);
    // The last recorded call must be the main window's move, after which the notes window fits
    // below it and sits directly under it.
    ASSERT_TRUE(main.calls.last().startsWith(QStringLiteral("moveMain")));
    EXPECT_LE(main.geometry.bottom() + notes->frameGeometry().height(), screen.bottom());
    EXPECT_EQ(notes->pos().y(), main.geometry.y() + main.geometry.height());
}

class FrmPasswordsTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    SeededRandom random{QByteArray("options")};
    // The dialog is owned by the fixture and shown in SetUp rather than opened through an entry
    // dialog.
    std::unique_ptr<FrmPasswords> dialog;

    void SetUp() override
    {
        t.state.random = &random;
        // Writes the starting configuration to disk, so tests that read it back see the defaults
        // unless the dialog saved over them.
        SUB_WRITE_CONFIG(t.state.programDir, t.state.config);
        dialog = std::make_unique<FrmPasswords>(t.state, prompter);
        dialog->show();
    }
    template <typename T = QWidget>
    T* child(const char* name)
    {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    int bar() { return child<QProgressBar>("BAR_STRENGTH")->value(); }
    QString example() { return child<QLabel>("LBL_EXAMPLE")->text(); }
};

TEST_F(FrmPasswordsTest, LoadsTheStoredOptionsAndRatesThem)
{
    // Defaults: both, both cases, no specials, length 6.
    EXPECT_TRUE(child<QRadioButton>("OPT_LN")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("OPT_UL")->isChecked());
    EXPECT_EQ(child<QLabel>("LBL_PASSWORD_LENGTH")->text(), QStringLiteral("6"));
    // Strength rises with character classes and length: letters in lower case alone rate lower
    // than the defaults, adding specials rates higher, and a length of 25 reaches the bar's
    // maximum of 100.
    EXPECT_EQ(bar(), 42);
    EXPECT_EQ(example().size(), 6);

    child<QRadioButton>("OPT_LETTERS")->setChecked(true);
    child<QRadioButton>("OPT_LOWER")->setChecked(true);
    EXPECT_EQ(bar(), 12);
    child<QRadioButton>("OPT_LN")->setChecked(true);
    child<QRadioButton>("OPT_UL")->setChecked(true);
    child<QCheckBox>("CHK_SPECIAL")->setChecked(true);
    EXPECT_EQ(bar(), 62);
    child<QScrollBar>("HSB_PASSWORD_LENGTH")->setValue(25);
    EXPECT_EQ(bar(), 100);
    EXPECT_EQ(child<QLabel>("LBL_PASSWORD_LENGTH")->text(), QStringLiteral("25"));
    EXPECT_EQ(example().size(), 25);
}

TEST_F(FrmPasswordsTest, NumbersDisableTheCaseOptions)
{
    child<QRadioButton>("OPT_NUMBERS")->setChecked(true);
    EXPECT_FALSE(child<QRadioButton>("OPT_UPPER")->isEnabled());
    // The choice goes into the in-memory configuration at once, -1 for the chosen option and 0 for
    // the one it replaces; numbers only produce an all-digit example.
    EXPECT_EQ(t.state.config.GEN_NUMBERS, -1);
    EXPECT_EQ(t.state.config.GEN_LETTERS_NUMBERS, 0);
    for (QChar c : example())
        EXPECT_TRUE(c.isDigit());
    child<QRadioButton>("OPT_LETTERS")->setChecked(true);
    EXPECT_TRUE(child<QRadioButton>("OPT_UPPER")->isEnabled());
}

TEST_F(FrmPasswordsTest, CancelKeepsChangesInMemoryOnly)
{
    child<QScrollBar>("HSB_PASSWORD_LENGTH")->setValue(12);
    child<QPushButton>("CMD_CANCEL")->click();
    // Cancel keeps the new length in memory, but the file on disk still holds the default length
    // of 6.
    EXPECT_EQ(t.state.config.GEN_LENGTH, 12);
    CONFIG_RECORD onDisk;
    SUB_READ_CONFIG(t.state.programDir, onDisk);
    EXPECT_EQ(onDisk.GEN_LENGTH, 6);
}

TEST_F(FrmPasswordsTest, OkWritesTheConfigurationFile)
{
    child<QScrollBar>("HSB_PASSWORD_LENGTH")->setValue(12);
    child<QLineEdit>("TXT_EXCLUDE_CHARACTERS")->setText(QStringLiteral(" aeiou "));
    child<QPushButton>("CMD_OK")->click();
    CONFIG_RECORD onDisk;
    SUB_READ_CONFIG(t.state.programDir, onDisk);
    EXPECT_EQ(onDisk.GEN_LENGTH, 12);
    // OK writes the file, with the spaces around the excluded characters trimmed.
    EXPECT_EQ(onDisk.GEN_EXCLUDE, QStringLiteral("aeiou"));
}

TEST_F(FrmPasswordsTest, ExcludingEveryDigitIsRefused)
{
    auto* exclude = child<QLineEdit>("TXT_EXCLUDE_CHARACTERS");
    exclude->setFocus();
    // Nine of the ten digits may be excluded without a message, and each keystroke updates the
    // configuration at once.
    QTest::keyClicks(exclude, QStringLiteral("012345678"));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(t.state.config.GEN_EXCLUDE, QStringLiteral("012345678"));
    // The tenth digit is refused with a warning, and both the text and the cursor are put back as
    // they were before it, leaving the configuration with the nine digits.
    QTest::keyClicks(exclude, QStringLiteral("9"));
    ASSERT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Exclusion Error")});
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(exclude->text(), QStringLiteral("012345678"));
    EXPECT_EQ(exclude->cursorPosition(), 9);
    EXPECT_EQ(t.state.config.GEN_EXCLUDE, QStringLiteral("012345678"));
}

} // namespace
