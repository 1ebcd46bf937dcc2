// Closing a window while a window it opened is still up, in every way the
// program can close it: its own Cancel, close() from outside (the inactivity
// exit, the lock, a signal), deleting it, or its owner going away. None of
// them may free a window twice or reach into a window that is gone; run this
// binary under AddressSanitizer to see the difference.

#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"

#include "EntryTestState.h"
#include "RecordingMainWindow.h"
#include "ScriptedPrompter.h"
#include "WidgetDriving.h"
#include "passwords/RandomSource.h"
#include "ui/widgets/PanelButton.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// The four ways the add/edit dialog is brought down while its child window is still showing;
// OwnerDestroyed removes the widget passed as the dialog's parent instead of touching the dialog
// itself.
enum class CloseBy { Reject, Close, Delete, OwnerDestroyed };

// Gives each way a readable word, used both by the gtest printer and in the generated test names;
// "?" is reached only for a value outside the four enumerators.
const char* name(CloseBy how)
{
    switch (how) {
    case CloseBy::Reject: return "Reject";
    case CloseBy::Close: return "Close";
    case CloseBy::Delete: return "Delete";
    case CloseBy::OwnerDestroyed: return "OwnerDestroyed";
    }
    return "?";
}

// The button of the add/edit dialog that opens the child, and the child.
struct Child
{
    // Object name of the button on the add/edit dialog that opens the child window.
    const char* button;
    // Object name the child window is looked up by once it is shown.
    const char* window;
};
// Without these printers gtest would dump the parameters as raw bytes in failure messages; here a
// Child prints as its window name and a CloseBy as its word.
void PrintTo(const Child& c, std::ostream* os) { *os << c.window; }
void PrintTo(CloseBy how, std::ostream* os) { *os << name(how); }
const Child NotesChild{"CMD_NOTES", "FRM_ADD_NOTES"};
const Child OptionsChild{"CMD_CONFIG_PASSWORD", "FRM_PASSWORDS"};

// Members are destroyed in reverse order, so owner goes first and takes any widget still parented
// to it down before the shared state, prompter and recording main window are destroyed.
class EntryDialogClosedWithChildOpen
    : public ::testing::TestWithParam<std::tuple<EntryDialogMode, Child, CloseBy>>
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    SeededRandom random{QByteArray("owner")};
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();

    // The seeded source is handed to the shared state before any dialog opens, so password
    // generation inside the dialogs uses it.
    void SetUp() override { t.state.random = &random; }
};

TEST_P(EntryDialogClosedWithChildOpen, NothingIsFreedTwiceAndNothingIsStored)
{
    const auto [mode, child, how] = GetParam();
    // One entry with notes "kept", made current so Edit mode has something to open and the last
    // checks can tell whether the notes were overwritten.
    const int entry = t.addTitled(QStringLiteral("Bank"));
    t.state.file.table.setText(entry, EntryField::EntryNotes, QStringLiteral("kept"));
    t.state.file.table.setCurrentIndex(entry);
    owner->show();

    // A QPointer turns null once the dialog is deleted by any route, so the checks below can read
    // it without touching freed memory.
    QPointer<FrmAdd> dialog = mode == EntryDialogMode::Edit ? openEditEntryDialog(t.state, prompter, main, owner.get())
                                                             : openAddEntryDialog(t.state, prompter, main, owner.get());
    ASSERT_TRUE(dialog);
    QPointer<QWidget> childWindow;
    // The lambda runs while the child window is up, so the dialog is closed from inside the
    // child's run rather than after it returns, which is the case under test.
    const auto answer = whenShown(QString::fromLatin1(child.window), [&](QWidget* w) {
        childWindow = w;
        switch (how) {
        case CloseBy::Reject: dialog->reject(); break;
        case CloseBy::Close: dialog->close(); break;
        // Deletes through the raw pointer; the QPointer itself reads null afterwards.
        case CloseBy::Delete: delete dialog.data(); break;
        // Resetting the unique_ptr deletes the owner widget, and Qt deletes its child widgets, the
        // dialog among them, with it.
        case CloseBy::OwnerDestroyed: owner.reset(); break;
        }
    });
    // The notes button is a PanelButton and is clicked directly; any other button goes through the
    // shared click helper.
    if (auto* panel = dialog->findChild<PanelButton*>(QLatin1String(child.button)))
        panel->click();
    else
        click(dialog, child.button);

    EXPECT_TRUE(answer.answered());
    // close() and reject() may only schedule deletion, so deferred deletes are flushed before the
    // null checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(childWindow.isNull()); // a stack object, gone with the call that ran it
    EXPECT_EQ(shownWindow(QString::fromLatin1(child.window)), nullptr);
    // Gone owner: nothing is left to enable. Otherwise the main window is back.
    EXPECT_EQ(main.mainEnabled, how != CloseBy::OwnerDestroyed);
    // Nothing was stored: the notes keep their text and Add mode left no extra entry.
    EXPECT_EQ(t.text(entry, EntryField::EntryNotes), QStringLiteral("kept"));
    EXPECT_EQ(t.state.file.table.count(), 1);
}

// Combine gives 2 × 2 × 4 = 16 cases.
INSTANTIATE_TEST_SUITE_P(
    EveryPair, EntryDialogClosedWithChildOpen,
    ::testing::Combine(::testing::Values(EntryDialogMode::Add, EntryDialogMode::Edit),
                       ::testing::Values(NotesChild, OptionsChild),
                       ::testing::Values(CloseBy::Reject, CloseBy::Close, CloseBy::Delete, CloseBy::OwnerDestroyed)),
    [](const auto& c) {
        // Builds names such as Edit + Options + Delete = "EditOptionsDelete"; the window
        // comparison is between pointers, which match because each parameter is a copy of
        // NotesChild or OptionsChild.
        return std::string(std::get<0>(c.param) == EntryDialogMode::Add ? "Add" : "Edit")
               + (std::get<1>(c.param).window == NotesChild.window ? "Notes" : "Options")
               + name(std::get<2>(c.param));
    });

// Fixture for windows opened over a separately managed owner; SetUp leaves one entry, titled Bank,
// current.
class WindowOwnersTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    SeededRandom random{QByteArray("owner")};

    void SetUp() override
    {
        t.state.random = &random;
        t.state.file.table.setCurrentIndex(t.addTitled(QStringLiteral("Bank")));
    }
};

// Calls recorded while the dialog opens are cleared, so only calls made while the owner is
// destroyed are counted, and none are expected.
TEST_F(WindowOwnersTest, DestroyedOwnerClosesTheEntryDialogWithoutReachingBack)
{
    auto owner = std::make_unique<QWidget>();
    QPointer<FrmAdd> dialog = openEditEntryDialog(t.state, prompter, main, owner.get());
    ASSERT_TRUE(dialog);
    main.calls.clear();
    owner.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // On failure the recorded call names are printed, joined by commas.
    EXPECT_TRUE(main.calls.isEmpty()) << main.calls.join(QLatin1Char(',')).toStdString();
}

TEST_F(WindowOwnersTest, TheMainWindowTakesItsNotesWindowAlong)
{
    // Both rounds run in one test, so the log at the end holds one unload line per round: 2.
    for (const bool destroy : {false, true}) {
        auto mainWindow = std::make_unique<QWidget>();
        mainWindow->show();
        QPointer<FrmNotes> notes;
        openNotesWindow(t.state, prompter, main, mainWindow.get(), notes);
        ASSERT_TRUE(notes);
        if (destroy) {
            mainWindow.reset();
        } else {
            notes->close(); // as the main window's shutdown closes it
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(notes.isNull()) << destroy;
        // The open-notes flag is cleared whether the window was closed or destroyed with its
        // parent.
        EXPECT_FALSE(t.state.notesWindowOpen) << destroy;
    }
    EXPECT_EQ(t.logText().count(QStringLiteral(" ENTRY NOTES WINDOW UNLOADED ")), 2);
}

// The main window is closed and deleted while the options dialog is up; Cancel must still end the
// dialog, the call must report false, and the main window must be enabled again.
TEST_F(WindowOwnersTest, OptionsOverAMainWindowClosedFromOutside)
{
    auto mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    const auto answer = whenShown(QStringLiteral("FRM_PASSWORDS"), [&](QWidget* options) {
        mainWindow->close();
        mainWindow.reset();
        click(options, "CMD_CANCEL");
    });
    EXPECT_FALSE(openGeneratorOptions(t.state, prompter, &main, mainWindow.get()));
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(main.mainEnabled);
}

} // namespace
