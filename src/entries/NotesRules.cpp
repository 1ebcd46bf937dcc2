/*
 * Converts notes between the stored CR LF form and the edit box's LF form, and measures them
 * against the 800-character limit. It also carries out the notes window's commands and works out
 * its placement. apply and close both write through writeNotes into the table's current entry,
 * cancel writes nothing, and all three reset the lock-and-exit counters. place and
 * placeDialogNotes only compute window corners from the frames and the screen rectangle.
 */
#include "entries/NotesRules.h"

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "entries/DateText.h"
#include "store/FixedText.h"
#include "platform/MainWindowApi.h"
#include "config/ProgramState.h"

#include <QtGlobal>

QString notesForEditing(const QString& stored)
{
    QString text = stored;
    // CR LF must be replaced before a lone CR; in the other order each CR LF would become two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString notesForStoring(const QString& edited)
{
    QString text = notesForEditing(edited);
    // Normalising first keeps an existing CR LF from turning into CR CR LF.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

int storedNotesLength(const QString& text)
{
    const QString editing = notesForEditing(text);
    // Each LF stands for a stored CR LF, so it counts twice: "ab\ncd" is 5 characters on screen
    // and 6 when stored.
    return int(editing.size() + editing.count(QLatin1Char('\n')));
}

NotesLength notesLength(const QString& text)
{
    NotesLength out;
    out.length = storedNotesLength(FixedText::trimmed(text));
    // Integer division truncates, so 799 gives 99 and 400 gives 50; anything past 800 is held at
    // 100.
    out.percent = qBound(0, out.length * 100 / MaxNotesLength, 100);
    return out;
}

namespace NotesWindow {

namespace {

QDate today(const ProgramState& state)
{
    return state.clock ? state.clock->today() : QDate::currentDate();
}

void writeNotes(ProgramState& state, const QString& text)
{
    EntryTable& table = state.file.table;
    const int index = table.currentIndex();
    // With no current entry nothing is written and the file is not marked changed, while the
    // callers still do the rest of their work.
    if (index < 0 || index >= table.slotCount())
        return;
    table.setText(index, EntryField::EntryNotes, FixedText::trimmed(text));
    table.setText(index, EntryField::ModifiedDate, DateText::shortDate(today(state)));
    state.markChanged();
}

} // namespace

Error loaded(ProgramState& state)
{
    // Nothing is logged while the program is starting.
    if (state.log && state.stateTag != RunState::Start)
        return state.log->append(LogEvent::EntryNotesWindowLoaded);
    return Error();
}

void apply(ProgramState& state, const QString& text)
{
    writeNotes(state, text);
    state.counters.resetLockAndExit();
}

void close(ProgramState& state, MainWindowApi& main, const QString& text)
{
    writeNotes(state, text);
    main.setNotesButtonEnabled(true);
    main.refreshNotesIndicator();
    state.notesWindowOpen = false;
    state.counters.resetLockAndExit();
}

void cancel(ProgramState& state, MainWindowApi& main)
{
    main.setNotesButtonEnabled(true);
    main.refreshNotesIndicator();
    state.counters.resetLockAndExit();
    state.notesWindowOpen = false;
}

Error unloaded(ProgramState& state)
{
    return state.log ? state.log->append(LogEvent::EntryNotesWindowUnloaded) : Error();
}

Placement place(const QRect& mainFrame, const QSize& notesSize, const QRect& screen)
{
    constexpr int Margin = 30;
    QPoint main = mainFrame.topLeft();
    // QRect::bottom() is top plus height minus one, hence the +1. Example: on a screen 1080 high,
    // a main frame at y 600 with height 400 and a notes window 300 high give 1300 > 1050. The main
    // window moves to y 350 and the notes window goes to y 750.
    if (main.y() + mainFrame.height() + notesSize.height() > screen.bottom() + 1 - Margin)
        main.setY(screen.bottom() + 1 - (mainFrame.height() + notesSize.height() + Margin));
    if (main.x() + mainFrame.width() > screen.right() + 1)
        main.setX(screen.right() + 1 - mainFrame.width() - Margin);
    main.setX(qMax(main.x(), screen.left()));
    main.setY(qMax(main.y(), screen.top()));

    Placement out;
    out.mainTopLeft = main;
    // The notes window sits directly under the main frame with the right edges aligned, and its
    // own position is not clamped to the screen.
    out.notesTopLeft = QPoint(main.x() + mainFrame.width() - notesSize.width(), main.y() + mainFrame.height());
    return out;
}

} // namespace NotesWindow

DialogNotesPlacement placeDialogNotes(const QRect& dialogFrame, const QSize& notesSize, const QRect& screen)
{
    constexpr int Margin = 100;
    constexpr int Overlap = 145;
    QPoint dialog = dialogFrame.topLeft();
    // Unlike place(), only the dialog's own height is tested, and a move leaves a 100-pixel
    // margin. Example: a dialog 300 high at y 900 on a screen 1080 high moves to y 680.
    if (dialog.y() + dialogFrame.height() > screen.bottom() + 1)
        dialog.setY(screen.bottom() + 1 - dialogFrame.height() - Margin);
    if (dialog.x() + dialogFrame.width() > screen.right() + 1)
        dialog.setX(screen.right() + 1 - dialogFrame.width() - Margin);
    dialog.setX(qMax(dialog.x(), screen.left()));
    dialog.setY(qMax(dialog.y(), screen.top()));

    DialogNotesPlacement out;
    out.dialogTopLeft = dialog;
    // The notes window overlaps the dialog's bottom by 145 pixels; in the example above its top
    // lands at y 835.
    out.notesTopLeft = QPoint(dialog.x() + dialogFrame.width() - notesSize.width(),
                              dialog.y() + dialogFrame.height() - Overlap);
    return out;
}
