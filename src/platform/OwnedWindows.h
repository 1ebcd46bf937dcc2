#pragma once

class QMessageBox;
class QWidget;

// Windows that belong to another window of the program (dialogs, message
// boxes, the notes windows): kept above their owner by the window system and
// given no task-bar entry of their own.
namespace OwnedWindows {

// A dialog owned by `owner`'s window without being its child widget, so
// that disabling the owner while the dialog runs leaves the dialog usable;
// the window system still keeps it above its owner.
void attachToOwner(QWidget* dialog, QWidget* owner);

// A window with no task-bar entry of its own (dialogs, notes and welcome
// windows); called before the window is first shown.
void keepOffTaskBar(QWidget* window);

// Widens a message box so that its whole title shows in the title bar, not
// only as much as its text needs ("Tessarin - Log File Ar…"), and so that
// each line of its text stays one line as written. Called once its texts are
// set, before it is shown.
void keepTitleAndLinesWhole(QMessageBox* box);

} // namespace OwnedWindows
