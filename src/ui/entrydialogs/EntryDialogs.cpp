/*
 * Opens the add/edit entry dialog, the notes window and the password generator options for the
 * main window. Add and edit both go through openEntryDialog, which resets the counters, creates a
 * self-deleting application-modal FrmAdd, fills it from the current entry or with a suggested
 * password, holds the main window, ties the dialog to `owner`, centres it and shows it without
 * blocking. The notes window replaces any open one and is placed by NotesWindow::place, which may
 * also move the main window. The generator options run to completion through runModalWith, with a
 * lambda that places the dialog first.
 */
#include "ui/entrydialogs/EntryDialogs.h"

#include "config/ProgramState.h"
#include "entries/EntryRules.h"
#include "entries/NotesRules.h"
#include "platform/MainWindowApi.h"
#include "ui/ModalRun.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/entrydialogs/FrmPasswords.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

// Shared by add and edit. It returns as soon as the dialog is shown; the dialog's own buttons do
// the rest.
FrmAdd* openEntryDialog(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main,
                        QWidget* owner)
{
    state.counters.resetLockAndExit();

    // Deletes itself when it closes; it holds the main window until then.
    auto* dialog = new FrmAdd(mode, state, prompter, main);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Edit assumes a valid current index, which openEditEntryDialog checks first. notesBuffer gets
    // that entry's notes for the notes window; in add mode it is cleared so notes from an earlier
    // entry are not carried over.
    if (mode == EntryDialogMode::Edit) {
        const EntryTable& table = state.file.table;
        dialog->fillFromEntry(table.at(table.currentIndex()));
        state.notesBuffer = table.text(table.currentIndex(), EntryField::EntryNotes);
    } else {
        // Only a value of exactly 1 suggests a password, and only into the first box; the retype
        // box stays empty.
        if (state.config.SUGGEST_PASSWORD == 1)
            dialog->suggestIntoPasswordOnly();
        state.notesBuffer.clear();
    }
    holdMainWhileOpen(dialog, &main, owner);
    if (owner) {
        WindowSupport::attachToOwner(dialog, owner);
        // If the owner is destroyed first, ownerGone closes the dialog without giving the hold
        // back to a main window that no longer exists.
        QObject::connect(owner, &QObject::destroyed, dialog, &FrmAdd::ownerGone);
    }
    // Centres the dialog on the owner's screen. For a 1920x1040 area centred at (959,519) and a
    // 400x300 dialog whose rect centre is (199,149), the top-left is (760,370).
    if (owner && owner->screen())
        dialog->move(owner->screen()->availableGeometry().center() - dialog->rect().center());
    else
        WindowSupport::centreOnScreen(dialog);
    dialog->show();
    return dialog;
}

} // namespace

FrmAdd* openAddEntryDialog(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* owner)
{
    // entryCanBeAdded may refuse, possibly after a prompt; the caller then gets null and no
    // dialog.
    if (!entryCanBeAdded(state, prompter))
        return nullptr;
    return openEntryDialog(EntryDialogMode::Add, state, prompter, main, owner);
}

FrmAdd* openEditEntryDialog(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* owner)
{
    const EntryTable& table = state.file.table;
    // Also rejects a stale current index outside 0..count-1, so the at() call in openEntryDialog
    // only sees valid rows.
    if (table.isEmpty() || table.currentIndex() < 0 || table.currentIndex() >= table.count())
        return nullptr;
    return openEntryDialog(EntryDialogMode::Edit, state, prompter, main, owner);
}

FrmNotes* openNotesWindow(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* mainWindow,
                          QPointer<FrmNotes>& open)
{
    // Unloaded without "&Close" or "&Cancel": nothing is written.
    delete open.data();

    auto* notes = new FrmNotes(state, prompter, main, mainWindow);
    if (main.alwaysOnTop())
        notes->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Falls back from the main window's screen to the primary screen, and to a 1024x768 area when
    // there is no screen at all.
    QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect mainFrame = main.mainGeometry();
    // place returns positions for both windows; the main window is moved only when its suggested
    // corner differs from where it already is.
    const NotesWindow::Placement p = NotesWindow::place(mainFrame, notes->frameGeometry().size(), area);
    if (p.mainTopLeft != mainFrame.topLeft())
        main.moveMain(p.mainTopLeft.x(), p.mainTopLeft.y());
    notes->move(p.notesTopLeft);

    state.notesWindowOpen = true;
    WindowSupport::keepOffTaskBar(notes); // a window of the main window, not a program of its own
    notes->show();
    // Because `open` is a QPointer, it clears itself when the notes window deletes itself on
    // close.
    open = notes;
    return notes;
}

bool openGeneratorOptions(ProgramState& state, Prompter& prompter, MainWindowApi* main, QWidget* owner)
{
    // Called with the dialog before it runs: it goes to the main window's corner, or is centred
    // when opened from another dialog with no `main`.
    const auto place = [main](FrmPasswords& dialog) {
        if (main)
            dialog.move(main->mainGeometry().topLeft());
        else
            WindowSupport::centreOnScreen(&dialog);
    };
    // Blocks until the options close; only "&OK" (Accepted) counts as true.
    return runModalWith<FrmPasswords>(owner, main, place, state, prompter) == QDialog::Accepted;
}

bool openGeneratorOptionsOver(ProgramState& state, Prompter& prompter, QWidget* owner, const QPoint& topLeft,
                              const std::function<void(QDialog*)>& started)
{
    const auto prepare = [&](FrmPasswords& dialog) {
        dialog.move(topLeft);
        // FrmAdd passes childStarted here to record the options as its m_child, so it can reject
        // them if it closes first.
        if (started)
            started(&dialog);
    };
    return runModalWith<FrmPasswords>(owner, nullptr, prepare, state, prompter) == QDialog::Accepted;
}
