#include "ui/entrydialogs/EntryDialogs.h"

#include "ui/entrydialogs/DialogSupport.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/entrydialogs/FrmPasswords.h"
#include "platform/MainWindowApi.h"
#include "entries/NotesRules.h"
#include "config/ProgramState.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

FrmAdd* openEntryDialog(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main,
                        QWidget* owner)
{
    state.counters.resetLockAndExit();
    if (main.alwaysOnTop())
        main.dropTopmost();

    auto* dialog = new FrmAdd(mode, state, prompter, main);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (mode == EntryDialogMode::Edit) {
        const EntryTable& table = state.file.table;
        dialog->fillFromEntry(table.at(table.currentIndex()));
        state.notesBuffer = table.text(table.currentIndex(), EntryField::EntryNotes);
    } else {
        if (state.config.SUGGEST_PASSWORD == 1)
            dialog->suggestIntoPasswordOnly();
        state.notesBuffer.clear();
    }
    main.setMainEnabled(false);
    WindowSupport::attachToOwner(dialog, owner);
    dialog->adjustSize();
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
    FrmAdd* dialog = openEntryDialog(EntryDialogMode::Add, state, prompter, main, owner);
    return dialog;
}

FrmAdd* openEditEntryDialog(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* owner)
{
    const EntryTable& table = state.file.table;
    if (table.isEmpty() || table.currentIndex() < 0 || table.currentIndex() >= table.count())
        return nullptr;
    return openEntryDialog(EntryDialogMode::Edit, state, prompter, main, owner);
}

FrmNotes* openNotesWindow(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* mainWindow)
{
    if (mainWindow) {
        const auto open = mainWindow->findChildren<FrmNotes*>(QString(), Qt::FindDirectChildrenOnly);
        for (FrmNotes* old : open)
            delete old;
    }

    auto* notes = new FrmNotes(state, prompter, main, mainWindow);
    if (main.alwaysOnTop())
        notes->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    notes->adjustSize();

    QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect mainFrame = main.mainGeometry();
    const NotesWindow::Placement p = NotesWindow::place(mainFrame, notes->frameGeometry().size(), area);
    if (p.mainTopLeft != mainFrame.topLeft())
        main.moveMain(p.mainTopLeft.x(), p.mainTopLeft.y());
    notes->move(p.notesTopLeft);

    state.notesWindowOpen = true;
    notes->show();
    return notes;
}

bool openGeneratorOptions(ProgramState& state, Prompter& prompter, MainWindowApi* main, QWidget* owner)
{
    FrmPasswords* dialog = nullptr;
    if (main) {
        if (main->alwaysOnTop())
            main->dropTopmost();
        dialog = new FrmPasswords(state, prompter);
        WindowSupport::attachToOwner(dialog, owner);
        dialog->adjustSize();
        dialog->move(main->mainGeometry().topLeft());
        main->setMainEnabled(false);
    } else {
        dialog = new FrmPasswords(state, prompter, owner);
        dialog->adjustSize();
        WindowSupport::centreOnScreen(dialog);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (main)
        main->setMainEnabled(true);
    return accepted;
}
