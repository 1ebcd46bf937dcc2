/*
 * Builds and runs the main window's notes window, which shows the current entry's notes with a
 * character count and a fill bar and writes them through the NotesWindow calls. The main window
 * feeds it entries through showEntry() or followCurrentEntry(). setTextByProgram() loads text with
 * m_filling set, so the counters update without marking an edit, while typing sets m_edited,
 * enables "&Apply" and marks the state changed. textToStore() picks what is written: the last
 * stored text while it is untouched, otherwise the typed text converted for storing. Closing by a
 * button, by Escape, by any other close or by deletion ends in finish() or the destructor, and
 * m_finished makes NotesWindow::unloaded() run once.
 */
#include "ui/entrydialogs/FrmNotes.h"

#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/WindowSupport.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/entrydialogs/EntryDialogControls.h"
#include "platform/ErrorPlaces.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "ui/widgets/FloodBar.h"
#include "platform/MainWindowApi.h"
#include "entries/NotesRules.h"
#include "config/ProgramState.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// With WA_DeleteOnClose the object is deleted after it closes, so nothing may use it once close()
// has run.
FrmNotes::FrmNotes(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_state(state)
    , m_prompter(prompter)
    , m_main(main)
{
    setObjectName(QStringLiteral("FRM_NOTES"));
    setWindowTitle(QStringLiteral("Entry Notes"));
    setAttribute(Qt::WA_DeleteOnClose);

    QFrame* frame = WindowSupport::raisedFrame(this);
    auto* layout = new QGridLayout(frame);
    // buildHead() must come first: buildText() sets the title label's buddy. connectControls()
    // needs every button and the box to exist.
    buildHead(frame, layout);
    buildText(frame, layout);
    buildButtons(frame, layout);
    connectControls();

    // Loading.
    followCurrentEntry();
    // This runs after every widget is built, so a setting of 0 strips all their tooltips.
    if (state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(this);
    // A load error is shown, but the constructor goes on and the window is still built and sized.
    if (const Error error = NotesWindow::loaded(state))
        showStandardError(prompter, error, ErrorPlace::NotesLoad);
    // Sized to its frame panel, once: the window never grows with its text.
    setFixedSize(sizeHint());
}

void FrmNotes::buildHead(QFrame* frame, QGridLayout* layout)
{
    auto* head = new QHBoxLayout;
    m_listTitle = new QLabel(QStringLiteral("Entry Notes For:"), frame);
    m_listTitle->setObjectName(QStringLiteral("LBL_LIST_TITLE"));
    m_title = new BevelPanel(frame);
    m_title->setObjectName(QStringLiteral("LBL_ENTRY_TITLE"));
    m_title->setMinimumWidth(200);
    auto* move = new MoveHandle(frame);
    move->setToolTip(QStringLiteral("Click and drag on this icon to move the notes window around the screen"));
    head->addWidget(m_listTitle);
    head->addWidget(m_title, 1);
    head->addWidget(move);
    layout->addLayout(head, 0, 0, 1, 2);
}

void FrmNotes::buildText(QFrame* frame, QGridLayout* layout)
{
    m_notes = new NotesEdit(frame);
    m_notes->setObjectName(QStringLiteral("TXT_NOTES"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setAccessibleName(tr("Entry notes"));
    m_notes->setMinimumSize(420, 110);
    m_listTitle->setBuddy(m_notes);
    layout->addWidget(m_notes, 1, 0);

    // Characters used, over the 800 there is room for, and the same as a bar.
    auto* side = new QVBoxLayout;
    // The count starts at "0"; onTextChanged() overwrites it as soon as text is loaded.
    m_length = new QLabel(QStringLiteral("0"), frame);
    m_length->setObjectName(QStringLiteral("LBL_TEXT_LENGTH"));
    m_length->setAlignment(Qt::AlignCenter);
    QPalette red = m_length->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_length->setPalette(red);
    auto* max = new QLabel(QString::number(MaxNotesLength), frame);
    max->setObjectName(QStringLiteral("LBL_MAX_LENGTH"));
    max->setAlignment(Qt::AlignCenter);
    auto* rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    m_bar = new FloodBar(frame);
    m_bar->setObjectName(QStringLiteral("BAR_MAIN"));
    m_bar->setAccessibleName(tr("Share of the notes space used"));
    m_bar->setFixedWidth(64);
    side->addWidget(m_length);
    side->addWidget(rule);
    side->addWidget(max);
    side->addWidget(m_bar);
    side->addStretch();
    layout->addLayout(side, 1, 1);
}

void FrmNotes::buildButtons(QFrame* frame, QGridLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    m_copy = new QPushButton(QStringLiteral("Copy"), frame);
    m_copy->setObjectName(QStringLiteral("CMD_COPY"));
    m_update = new QPushButton(QStringLiteral("&Apply"), frame);
    m_update->setObjectName(QStringLiteral("CMD_UPDATE"));
    m_update->setToolTip(QStringLiteral("Update the current entry notes without closing the window"));
    // Only a user edit enables "&Apply"; showEntry() and onApply() disable it again.
    m_update->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    m_cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    m_cancel->setToolTip(QStringLiteral("Close the window without changes"));
    m_ok = new QPushButton(QStringLiteral("&Close"), frame);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    m_ok->setToolTip(QStringLiteral("Close the window and update the notes text"));
    for (QPushButton* b : {m_copy, m_update, m_cancel, m_ok})
        b->setAutoDefault(true); // Enter presses the focused button in this plain window too
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons, 2, 0, 1, 2);
}

void FrmNotes::connectControls()
{
    // textChanged also fires for text the program sets; onTextChanged() tells the two apart by
    // m_filling.
    connect(m_notes, &NotesEdit::textChanged, this, &FrmNotes::onTextChanged);
    connect(m_copy, &QPushButton::clicked, this, &FrmNotes::onCopy);
    connect(m_update, &QPushButton::clicked, this, &FrmNotes::onApply);
    connect(m_cancel, &QPushButton::clicked, this, &FrmNotes::onCancel);
    connect(m_ok, &QPushButton::clicked, this, &FrmNotes::onClose);
}

FrmNotes::~FrmNotes()
{
    // The main window may be half destroyed by now: only the state is touched.
    if (!m_finished) {
        m_finished = true;
        m_state.notesWindowOpen = false;
        NotesWindow::unloaded(m_state);
    }
}

QString FrmNotes::notesText() const
{
    return m_notes->toPlainText();
}

void FrmNotes::setTextByProgram(const QString& storedText)
{
    // The counters follow (setPlainText signals even for the same text);
    // nothing counts as edited.
    m_stored = storedText;
    // m_stored keeps the text as it was given, not as the box shows it, so an untouched window
    // writes back exactly this.
    m_edited = false;
    m_filling = true;
    m_notes->setPlainText(notesForEditing(storedText));
    onTextChanged();
    m_filling = false;
}

QString FrmNotes::textToStore() const
{
    return m_edited ? notesForStoring(m_notes->toPlainText()) : m_stored;
}

void FrmNotes::showEntry(const QString& notes, const QString& titleDisplay)
{
    m_title->setText(FixedText::trimmed(titleDisplay));
    setTextByProgram(FixedText::trimmed(notes));
    // setTextByProgram() already clears m_edited; this also undoes an enable left over from typing
    // into the previous entry.
    m_update->setEnabled(false);
}

void FrmNotes::followCurrentEntry()
{
    const EntryTable& table = m_state.file.table;
    const int index = table.currentIndex();
    // A negative index (no current entry) or one past the slots shows empty notes, not a table
    // read.
    const QString notes = index >= 0 && index < table.slotCount() ? table.text(index, EntryField::EntryNotes)
                                                                  : QString();
    showEntry(notes, m_main.currentEntryTitleText());
}

void FrmNotes::onTextChanged()
{
    const NotesLength used = notesLength(m_notes->toPlainText());
    m_length->setText(QString::number(used.length));
    m_bar->setPercent(used.percent);
    // Every keystroke marks the program state as changed right away, before anything is applied.
    if (!m_filling) {
        m_edited = true;
        m_update->setEnabled(true);
        m_state.markChanged();
    }
}

void FrmNotes::onApply()
{
    // The trimmed text becomes m_stored, so a later Close with no further typing writes the same
    // text.
    const QString text = FixedText::trimmed(textToStore());
    NotesWindow::apply(m_state, text);
    m_stored = text;
    m_edited = false;
    m_update->setEnabled(false);
}

void FrmNotes::onClose()
{
    // The text is written first. finish() then runs cancel only if the open flag is still set
    // after NotesWindow::close().
    NotesWindow::close(m_state, m_main, textToStore());
    finish();
    // close() raises closeEvent(), whose finish() returns at once because m_finished is already
    // set.
    close();
}

void FrmNotes::onCancel()
{
    NotesWindow::cancel(m_state, m_main);
    finish();
    close();
}

void FrmNotes::onCopy()
{
    m_main.copyToClipboard(FixedText::trimmed(m_notes->toPlainText()));
    m_state.counters.resetLockAndExit();
}

void FrmNotes::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Closed some other way than its buttons (the main window going away):
    // as "&Cancel", nothing is written.
    if (m_state.notesWindowOpen)
        NotesWindow::cancel(m_state, m_main);
    NotesWindow::unloaded(m_state);
}

void FrmNotes::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape behaves exactly like "&Cancel": nothing is written and the window closes.
        onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmNotes::closeEvent(QCloseEvent* event)
{
    // Closes that come from outside, such as the main window closing it, reach finish() here.
    // After a button has closed the window, this call does nothing.
    finish();
    QWidget::closeEvent(event);
}
