#pragma once

#include <QPointer>

#include <functional>

class FrmAdd;
class FrmNotes;
class MainWindowApi;
class Prompter;
class QDialog;
class QPoint;
class QWidget;
struct ProgramState;

// What the main window calls to open the entry dialogs. `owner` is the main
// window's widget: the dialogs stay above it and are centred on its screen,
// but are not its child widgets, so disabling the main window while they run
// leaves them usable.
//
// Lifetimes: the add/edit dialog and the notes window do not block their
// opener; they are created with `new`, delete themselves when they close,
// and the opener keeps them through a QPointer. The generator options block:
// a stack object run by runModal() (ui/ModalRun.h).

// The add command: resets the lock and exit counters, leaves always-on-top,
// disables the main window and shows FRM_ADD for a new entry (with a
// suggested password when the configuration asks for one). Returns at once;
// the dialog is application-modal and deletes itself when it closes, after
// enabling the main window again. OK adds the entry, rebuilds the list on it
// and marks the file changed (see acceptEntry()). When `owner` is destroyed
// first, the dialog closes without touching `main` again.
FrmAdd* openAddEntryDialog(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* owner);

// The edit command on the current entry (the table's current index): as
// above, with the dialog filled from that entry. Returns null and does
// nothing while the file has no entries.
FrmAdd* openEditEntryDialog(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* owner);

// The notes command: `open` is where the caller keeps its notes window; one
// still open there goes without writing anything (so "Notes..." on an open
// window loads it afresh with the stored notes), and `open` holds the new
// one afterwards. Makes room
// on the screen (moving the main window through `main`), places the new
// window under the main window's right edge and shows it, not modal. Sets
// ProgramState::notesWindowOpen. The returned window is a child window of
// `mainWindow` and deletes itself on close; while it is open, the main
// window calls FrmNotes::showEntry() or followCurrentEntry() whenever
// another entry becomes current.
FrmNotes* openNotesWindow(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* mainWindow,
                          QPointer<FrmNotes>& open);

// The generator options window from the main window's menu: leaves
// always-on-top, disables the main window, shows FRM_PASSWORDS at the main
// window's top-left corner and returns when it is closed (true: "&OK").
// Other dialogs that open it pass `main` as null and themselves as `owner`;
// it is then modal over them.
bool openGeneratorOptions(ProgramState& state, Prompter& prompter, MainWindowApi* main, QWidget* owner);

// The generator options over another blocking-capable dialog (`owner`, the
// add/edit dialog), placed at `topLeft` (the main window's corner). `started`
// receives the window once it exists, so the owner can close it together
// with itself. Returns true on "&OK".
bool openGeneratorOptionsOver(ProgramState& state, Prompter& prompter, QWidget* owner, const QPoint& topLeft,
                              const std::function<void(QDialog*)>& started);
