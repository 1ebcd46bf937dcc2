/*
 * Tests the rules behind the entry notes window: the length counter on an 800-character scale,
 * conversion between stored CR LF and edited LF line breaks, and the window's actions on the
 * program state. It also checks where the notes window goes beside the main window or a dialog.
 * The NotesWindowTest fixture makes the second of two rows current, with stored notes, an old
 * modified date, the window open and nonzero counters, so each action's writes are visible.
 */
#include "entries/NotesRules.h"

#include "EntryTestState.h"
#include "RecordingMainWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(NotesLength, CountsTrimmedCharactersOf800)
{
    // percent is length times 100 over 800, rounded down: 400 gives 50, 7 gives 0.
    EXPECT_EQ(notesLength(QString(400, QLatin1Char('x'))).length, 400);
    EXPECT_EQ(notesLength(QString(400, QLatin1Char('x'))).percent, 50);
    EXPECT_EQ(notesLength(QStringLiteral("  abc  ")).length, 3);
    EXPECT_EQ(notesLength(QString(7, QLatin1Char('x'))).percent, 0);
    EXPECT_EQ(notesLength(QString(800, QLatin1Char('x'))).percent, 100);
}

TEST(NotesLineBreaks, StoredWithCrLfReadInEitherFormCountedAsStored)
{
    // Typed text holds LF; what is stored holds CR LF; a lone CR reads as a break.
    EXPECT_EQ(notesForStoring(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(notesForStoring(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(notesForEditing(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(notesForEditing(notesForStoring(QStringLiteral("x\n\ny"))), QStringLiteral("x\n\ny"));

    // The counter counts the stored form whichever form it is given.
    EXPECT_EQ(notesLength(QStringLiteral("ab\ncd")).length, 6);
    EXPECT_EQ(notesLength(QStringLiteral("ab\r\ncd")).length, 6);
    // 399 characters plus one LF stored as two give 401.
    EXPECT_EQ(storedNotesLength(QString(399, QLatin1Char('x')) + QLatin1Char('\n')), 401);
}

class NotesWindowTest : public ::testing::Test
{
protected:
    EntryTestState t;
    RecordingMainWindow main;
    int index = -1;

    void SetUp() override
    {
        t.addTitled(QStringLiteral("first"));
        index = t.addTitled(QStringLiteral("second"));
        t.state.file.table.setCurrentIndex(index);
        t.state.file.table.setText(index, EntryField::EntryNotes, QStringLiteral("stored"));
        t.state.file.table.setText(index, EntryField::ModifiedDate, QStringLiteral("1/1/2020"));
        t.state.notesWindowOpen = true;
        // Set to 50 so a reset to 0 is visible.
        t.state.counters.lock = t.state.counters.exit = 50;
    }
};

TEST_F(NotesWindowTest, ApplyWritesTheCurrentEntry)
{
    // apply trims the text and writes it, with the clock's date, into the current row only; the
    // window stays open.
    NotesWindow::apply(t.state, QStringLiteral("  new notes  "));
    EXPECT_EQ(t.text(index, EntryField::EntryNotes), QStringLiteral("new notes"));
    EXPECT_EQ(t.text(index, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.text(0, EntryField::EntryNotes), QString());
    EXPECT_EQ(t.state.stateTag, RunState::Changed);
    EXPECT_EQ(t.state.counters.lock, 0);
    EXPECT_TRUE(t.state.notesWindowOpen);
}

TEST_F(NotesWindowTest, CloseWritesEvenWithoutAnEditAndCancelWritesNothing)
{
    // Close writes the given text even when it equals the stored notes, so the modified date and
    // state change anyway.
    NotesWindow::close(t.state, main, QStringLiteral("stored"));
    EXPECT_EQ(t.text(index, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.state.stateTag, RunState::Changed);
    EXPECT_FALSE(t.state.notesWindowOpen);
    EXPECT_EQ(main.calls, (QStringList{"setNotesButtonEnabled 1", "refreshNotesIndicator"}));

    // A separate state keeps cancel from seeing close's writes; cancel leaves notes and state as
    // they were but still closes and refreshes.
    EntryTestState other;
    other.addTitled(QStringLiteral("only"));
    other.state.notesWindowOpen = true;
    RecordingMainWindow otherMain;
    NotesWindow::cancel(other.state, otherMain);
    EXPECT_EQ(other.text(0, EntryField::EntryNotes), QString());
    EXPECT_EQ(other.state.stateTag, RunState::Saved);
    EXPECT_FALSE(other.state.notesWindowOpen);
    EXPECT_EQ(otherMain.calls, (QStringList{"setNotesButtonEnabled 1", "refreshNotesIndicator"}));
}

TEST_F(NotesWindowTest, LoadIsLoggedOnlyAfterStartUp)
{
    // Loading in the Start state is not logged.
    t.state.stateTag = RunState::Start;
    NotesWindow::loaded(t.state);
    EXPECT_FALSE(t.logText().contains(QStringLiteral("LOADED")));
    t.state.stateTag = RunState::Saved;
    NotesWindow::loaded(t.state);
    NotesWindow::unloaded(t.state);
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY NOTES WINDOW LOADED ")));
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY NOTES WINDOW UNLOADED ")));
}

TEST(NotesPlacement, MainWindowMovesUpSoBothFit)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize notes(300, 200);
    // Room below: nothing moves, notes right-aligned under the main window.
    NotesWindow::Placement p = NotesWindow::place(QRect(100, 50, 600, 400), notes, screen);
    EXPECT_EQ(p.mainTopLeft, QPoint(100, 50));
    EXPECT_EQ(p.notesTopLeft, QPoint(400, 450));
    // Near the bottom: main goes up to 768 - (400 + 200 + 30).
    p = NotesWindow::place(QRect(100, 500, 600, 400), notes, screen);
    EXPECT_EQ(p.mainTopLeft, QPoint(100, 138));
    // The notes follow the moved main window: 138 + 400 = 538.
    EXPECT_EQ(p.notesTopLeft, QPoint(400, 538));
    // Too tall for the screen: never above its top.
    p = NotesWindow::place(QRect(900, 10, 600, 700), notes, screen);
    // The left edge is also pulled in from 900 to 394 to keep the window on screen.
    EXPECT_EQ(p.mainTopLeft, QPoint(394, 0));
}

TEST(NotesPlacement, DialogNotesOverlapTheDialogBottom)
{
    const QRect screen(0, 0, 1024, 768);
    // The notes right-align with the dialog, 200 + 500 - 300 = 400, and start at 405, 45 above the
    // dialog's bottom at 550.
    DialogNotesPlacement p = placeDialogNotes(QRect(200, 100, 500, 450), QSize(300, 200), screen);
    EXPECT_EQ(p.dialogTopLeft, QPoint(200, 100));
    EXPECT_EQ(p.notesTopLeft, QPoint(400, 405));
    p = placeDialogNotes(QRect(700, 500, 500, 450), QSize(300, 200), screen);
    // A dialog placed past the screen's bottom right is pulled up and left.
    EXPECT_EQ(p.dialogTopLeft, QPoint(424, 218));
}

} // namespace
