// What FRM_MAIN shows in its entry view: the list, the current entry, the
// notes indicator, the hide and large-view switches and the password reveal.

#include "ui/main/FrmMain.h"
#include "ui/main/MainCommands.h"

#include "commands/CommandSupport.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/main/EntryDisplay.h"
#include "ui/main/EntryView.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/ValuePanel.h"

#include <QListView>

using Field = EntryView::Field;

EntryListModel* FrmMain::listModel() const
{
    return m_view->model();
}

QListView* FrmMain::list() const
{
    return m_view->list();
}

// ---------------------------------------------------------------- list

void FrmMain::rebuildList(int tableIndex)
{
    if (m_state.locked)
        return; // the unlock shows the list again
    EntryListModel* model = m_view->model();
    // Pausing the state tag makes any showCurrentEntry call during the rebuild return early. The
    // previous tag is restored before selectEntry shows the chosen entry.
    const RunState tag = m_state.stateTag;
    m_state.stateTag = RunState::Pause;
    model->rebuild(m_state.file.table);
    m_state.stateTag = tag;
    selectEntry(tableIndex);
}

void FrmMain::selectEntry(int tableIndex)
{
    EntryListModel* model = m_view->model();
    QListView* list = m_view->list();
    if (model->rowCount() == 0) {
        m_view->clearEntryPanels();
        return;
    }
    // A negative table index picks the first row, and so does an index the list does not contain
    // (rowOf gives a negative row). Example: rebuildList(-1) selects row 0.
    int row = tableIndex >= 0 ? model->rowOf(tableIndex) : 0;
    if (row < 0)
        row = 0;
    const QModelIndex index = model->index(row);
    // Setting the same current index again would show nothing new.
    if (list->currentIndex() == index)
        showCurrentEntry();
    else
        list->setCurrentIndex(index);
    // Scrolling runs in both branches, so the chosen entry is visible even when it was already
    // current.
    list->scrollTo(index);
}

void FrmMain::showEntryCount(int count)
{
    m_view->totalEntries()->setText(QString::number(count));
}

void FrmMain::setFileTitle(const QString& title)
{
    if (m_state.locked)
        return; // the unlock shows the title again
    ValuePanel* panel = m_view->fileTitle();
    panel->setText(displayForm(title));
}

QString FrmMain::currentEntryTitleText() const
{
    return m_view->panel(Field::Title)->text();
}

void FrmMain::setNotesButtonEnabled(bool enabled)
{
    m_view->notesButton()->setEnabled(enabled);
}

void FrmMain::refreshNotesIndicator()
{
    // No file, or a file with an empty table, leaves the indicator grey instead of reading notes
    // from a table with no current entry.
    if (!m_state.fileOpen || m_state.file.table.isEmpty()) {
        greyNotesIndicator();
        return;
    }
    showNotesIndicator(m_state.file.table.currentIndex());
}

void FrmMain::greyNotesIndicator()
{
    m_view->notesIndicator()->setBackgroundColor(ViewColor::NotesOff);
}

void FrmMain::clearView()
{
    // Nothing of a closed file stays on screen: the search results and the
    // expired entries go, and so do the notes unless an open emptied them
    // to take the next file's notes.
    if (m_search)
        m_search->close();
    if (m_expirations)
        m_expirations->close();
    if (m_notes && !m_notesWaitForOpen)
        m_notes->close();
    m_view->model()->clear();
    m_view->clearEntryPanels();
    m_view->fileTitle()->clear();
    m_view->totalEntries()->clear();
}

void FrmMain::typeToFind(const QString& character)
{
    // Only the first character counts. The first row whose display text starts with it becomes
    // current, and with no match the selection stays as it was.
    const QString wanted = character.left(1).toUpper();
    EntryListModel* model = m_view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row).data().toString();
        if (text.startsWith(wanted, Qt::CaseInsensitive)) {
            m_view->list()->setCurrentIndex(model->index(row));
            return;
        }
    }
}

// ---------------------------------------------------------------- view

void FrmMain::showCurrentEntry()
{
    // The counters reset on every call, even when the state tag or an invalid index means nothing
    // is shown.
    resetLockAndExitCounters();
    if (m_state.stateTag == RunState::Pause)
        return;
    const QModelIndex current = m_view->list()->currentIndex();
    if (!current.isValid())
        return;
    // The list row maps to a table slot. A slot outside the table is ignored, so the panels keep
    // what they last showed.
    const int index = m_view->model()->tableIndex(current.row());
    if (index < 0 || index >= m_state.file.table.slotCount())
        return;
    // The table's current index follows the list selection, and the notes indicator and the
    // password reveal read it from there.
    m_state.file.table.setCurrentIndex(index);
    const EntryRecord& r = m_state.file.table.at(index);

    auto show = [this, &r](Field panel, EntryField::Id field) {
        m_view->panel(panel)->setText(displayForm(r.text(field)));
    };
    show(Field::Title, EntryField::EntryTitle);
    show(Field::General, EntryField::GeneralInformation);
    show(Field::UserName, EntryField::UserName);
    // The password panel never holds the real value here, only the marker or nothing when the
    // entry has no password. onPasswordPressed shows the value.
    m_view->panel(Field::Password)->setText(r.value(EntryField::Password).isEmpty() ? QString() : HiddenPasswordMarker);
    show(Field::Url, EntryField::InternetUrl);
    show(Field::Email, EntryField::EMailAddress);
    show(Field::Created, EntryField::CreatedDate);
    show(Field::Modified, EntryField::ModifiedDate);
    m_view->panel(Field::Application)->setText(displayForm(r.text(EntryField::ApplicationPath)));
    showExpiry(index);
    showNotesIndicator(index);
}

void FrmMain::showExpiry(int index)
{
    // An injected clock gives the date when present, otherwise the system date is used.
    const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
    const ExpiryDisplay d = expiryDisplay(m_state.file.table.text(index, EntryField::ExpirationDate), today);
    ValuePanel* days = m_view->panel(Field::Days);
    m_view->panel(Field::Expiration)->setText(d.expiration);
    days->setText(d.days);
    // A blacked-out days panel keeps its colour, so the expiry colour cannot show through it.
    if (!EntryView::blackedOut(days))
        days->setTextColor(d.daysColor);
}

void FrmMain::showNotesIndicator(int index)
{
    const bool hasNotes = !FixedText::trimmed(m_state.file.table.text(index, EntryField::EntryNotes)).isEmpty();
    PanelButton* notes = m_view->notesButton();
    BevelPanel* indicator = m_view->notesIndicator();
    // In the Start state the indicator is only switched on for an entry with notes. It is never
    // switched off, and an open notes window is not moved.
    if (m_state.stateTag == RunState::Start) {
        if (hasNotes) {
            notes->setTextColor(ViewColor::NotesOn);
            indicator->setBackgroundColor(ViewColor::NotesOn);
        }
        return;
    }
    // An open notes window moves to the entry now shown.
    if (m_state.notesWindowOpen && m_notes)
        m_notes->followCurrentEntry();
    notes->setTextColor(hasNotes ? ViewColor::NotesOn : QColor(Qt::black));
    indicator->setBackgroundColor(hasNotes ? ViewColor::NotesOn : ViewColor::NotesOff);
}

void FrmMain::onNotesReleased()
{
    const int i = m_state.file.table.currentIndex();
    // Without an open file or with an empty table, the current index is never used to read notes.
    const bool hasNotes = m_state.fileOpen && !m_state.file.table.isEmpty()
        && !FixedText::trimmed(m_state.file.table.text(i, EntryField::EntryNotes)).isEmpty();
    // Colours change only when the window state and the notes agree. Window open with notes turns
    // them on, and window closed without notes turns them off. Either mixed case leaves the
    // colours as they were.
    if (m_state.notesWindowOpen && hasNotes) {
        m_view->notesButton()->setTextColor(ViewColor::NotesOn);
        m_view->notesIndicator()->setBackgroundColor(ViewColor::NotesOn);
    } else if (!m_state.notesWindowOpen && !hasNotes) {
        m_view->notesButton()->setTextColor(Qt::black);
        m_view->notesIndicator()->setBackgroundColor(ViewColor::NotesOff);
    }
}

// ---------------------------------------------------------------- switches

void FrmMain::onHideMenu()
{
    // One toggle drives the menu check mark, the HIDE_ITEMS setting (1 or 0), the view and the log
    // event. The tool button and toggleHideItems come through here too, so all of them stay in
    // step.
    const bool on = !m_hideChecked;
    m_hideChecked = on;
    m_commands->hideItem->setChecked(on);
    m_state.config.HIDE_ITEMS = on ? 1 : 0;
    m_view->setItemsHidden(on);
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_HIDE_CLICK"),
                             on ? LogEvent::EntryItemsHidden : LogEvent::EntryItemsVisible);
}

void FrmMain::toggleHideItems()
{
    onHideMenu();
}

void FrmMain::onLargeViewMenu()
{
    // The notes indicator is refreshed before the view changes size.
    refreshNotesIndicator();
    m_largeChecked = !m_largeChecked;
    m_commands->largeViewItem->setChecked(m_largeChecked);
    m_view->setLarge(m_largeChecked);
    QListView* list = m_view->list();
    // After the view changes size, the current entry is scrolled to the top so it stays in sight.
    if (list->currentIndex().isValid())
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtTop);
}

// ---------------------------------------------------------------- password

void FrmMain::onPasswordPressed()
{
    ValuePanel* p = m_view->panel(Field::Password);
    // Nothing is revealed when the panel is empty (no password), when the window is locked, or
    // when no file or entry is open.
    if (p->text().isEmpty() || m_state.locked || !m_state.fileOpen || m_state.file.table.isEmpty())
        return;
    // A blacked-out panel gets a visible colour, so the value can be read while the button is
    // held.
    if (EntryView::blackedOut(p))
        p->setTextColor(ViewColor::Revealed);
    p->setText(displayForm(m_state.file.table.text(m_state.file.table.currentIndex(), EntryField::Password)));
    m_revealing = true;
}

void FrmMain::onPasswordReleased()
{
    m_view->hideLongText();
    // With no file title shown, the method returns after hiding the long text and leaves the
    // reveal flag and the panel untouched.
    if (m_view->fileTitle()->text().isEmpty())
        return;
    ValuePanel* p = m_view->panel(Field::Password);
    if (EntryView::blackedOut(p))
        p->setTextColor(Qt::black);
    // An empty panel stays empty, so an entry without a password does not gain the marker.
    if (!p->text().isEmpty())
        p->setText(HiddenPasswordMarker);
    m_revealing = false;
}
