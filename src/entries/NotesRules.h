#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "store/Error.h"

struct ProgramState;
class MainWindowApi;

// Notes hold at most this many characters (the width of the stored field).
constexpr int MaxNotesLength = 800;

// Line breaks. Notes are stored with CR LF, as the file format, the printed
// and the copied texts have them; a text box holds bare LF. Either form is
// read, and a stored break takes two of the 800 characters, on screen too.

// The stored notes as a text box shows them: CR LF (and a lone CR) as LF.
QString notesForEditing(const QString& stored);
// Typed notes as they are stored: every line break as CR LF.
QString notesForStoring(const QString& edited);
// Characters the text takes once stored (each line break counts two).
int storedNotesLength(const QString& text);

// What the notes window shows under its text: characters used by the trimmed
// text as stored, and the filled share of the bar, Int(length / 800 * 100).
// The text may be in either form.
struct NotesLength
{
    int length = 0;
    int percent = 0;
};
NotesLength notesLength(const QString& text);

// The main window's notes window.
namespace NotesWindow {

// Logs the window's loading unless the program is still starting.
Error loaded(ProgramState& state);

// `text` below is the notes as they are to be stored (notesForStoring() of
// what was typed, or the stored text itself when nothing was typed).

// "&Apply": the current entry's notes := the trimmed text, its modified date
// := today, the file is marked changed, and the user counts as active.
void apply(ProgramState& state, const QString& text);

// "&Close": the same writing as apply() (even without an edit), then the main
// window's notes button and indicator follow the new notes and the window is
// marked closed.
void close(ProgramState& state, MainWindowApi& main, const QString& text);

// "&Cancel": nothing is written; the button and indicator follow the stored
// notes and the window is marked closed.
void cancel(ProgramState& state, MainWindowApi& main);

// Every way the window closes ends here: the unload is logged.
Error unloaded(ProgramState& state);

// Where the main window and the notes window go when the notes window opens:
// the main window moves up (and left) so both fit on the screen, never off
// its top or left edge, and the notes window sits right below it with the
// right edges aligned.
struct Placement
{
    QPoint mainTopLeft;
    QPoint notesTopLeft;
};
Placement place(const QRect& mainFrame, const QSize& notesSize, const QRect& screen);

} // namespace NotesWindow

// The add/edit dialog's notes window: right edges aligned, its top 145 pixels
// above the dialog's bottom; the dialog moves first when it hangs over the
// bottom or right of the screen. Returns the dialog's and the window's new
// top-left corners (first, second).
struct DialogNotesPlacement
{
    QPoint dialogTopLeft;
    QPoint notesTopLeft;
};
DialogNotesPlacement placeDialogNotes(const QRect& dialogFrame, const QSize& notesSize, const QRect& screen);
