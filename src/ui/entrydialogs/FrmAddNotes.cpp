/*
 * Builds and runs the add/edit dialog's notes window, which edits ProgramState::notesBuffer
 * directly rather than a copy of its own. The constructor keeps the buffer as it came in m_loaded
 * and fills the box with notesForEditing() of it. placeBeside() then sets this window and the
 * dialog in place through placeDialogNotes(). OK writes the box back, trimmed and passed through
 * notesForStoring(), only when the text differs from what was loaded; Cancel leaves the buffer as
 * it was.
 */
#include "ui/entrydialogs/FrmAddNotes.h"

#include "config/ProgramState.h"
#include "entries/NotesRules.h"
#include "store/FixedText.h"
#include "ui/entrydialogs/EntryDialogControls.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FrmAddNotes::FrmAddNotes(ProgramState& state, const QString& entryTitle)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_state(state)
    , m_loaded(state.notesBuffer)
{
    setObjectName(QStringLiteral("FRM_ADD_NOTES"));
    setWindowTitle(QStringLiteral("Entry Notes"));

    auto* frame = WindowSupport::raisedFrame(this);

    auto* layout = new QVBoxLayout(frame);
    auto* head = new QHBoxLayout;
    auto* listTitle = new QLabel(QStringLiteral("Entry Notes For:"), frame);
    listTitle->setObjectName(QStringLiteral("LBL_LIST_TITLE"));
    // The panel draws "&&" as "&": a typed "&" is doubled so it shows.
    const QString title = FixedText::trimmed(entryTitle);
    // The doubling is done on a copy, so `title` keeps single ampersands for the accessible name
    // below; a title "A&B" is given to the panel as "A&&B" and shows as "A&B".
    auto* titlePanel = new BevelPanel(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")), frame);
    titlePanel->setObjectName(QStringLiteral("LBL_ENTRY_TITLE"));
    titlePanel->setAccessibleName(QStringLiteral("Entry Notes For: ") + title);
    titlePanel->setMinimumWidth(180);
    auto* move = new MoveHandle(frame);
    head->addWidget(listTitle);
    head->addWidget(titlePanel, 1);
    head->addWidget(move);
    layout->addLayout(head);

    m_notes = new NotesEdit(frame);
    m_notes->setObjectName(QStringLiteral("TXT_NOTES"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setPlainText(notesForEditing(state.notesBuffer));
    m_notes->setAccessibleName(tr("Entry notes"));
    listTitle->setBuddy(m_notes);
    m_notes->setMinimumSize(380, 120);
    layout->addWidget(m_notes);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setToolTip(QStringLiteral("Update the entry notes"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    cancel->setToolTip(QStringLiteral("Close the notes window without changes"));
    // Enter makes a new line in the notes; on a focused button it presses it.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &FrmAddNotes::onOk);
    connect(cancel, &QPushButton::clicked, this, &FrmAddNotes::reject);
    // Sized to its frame panel, once.
    setFixedSize(sizeHint());
    // Focus starts in the notes box, so typing goes straight into the text.
    m_notes->setFocus();
}

void FrmAddNotes::placeBeside(QWidget* dialog)
{
    // Without a dialog, or a screen for it, the window stays where the window system puts it.
    if (!dialog)
        return;
    QScreen* screen = dialog->screen();
    if (!screen)
        return;
    // The placement rule takes the dialog's frame, this window's frame size (fixed in the
    // constructor) and the screen's usable area, and returns a top-left corner for each window.
    const DialogNotesPlacement p = placeDialogNotes(dialog->frameGeometry(), frameGeometry().size(),
                                                    screen->availableGeometry());
    // The dialog gets a move call only when the rule shifted it.
    if (p.dialogTopLeft != dialog->frameGeometry().topLeft())
        dialog->move(p.dialogTopLeft);
    move(p.notesTopLeft);
}

void FrmAddNotes::onOk()
{
    // Text the user did not touch goes back exactly as it came.
    const QString typed = m_notes->toPlainText();
    // The loaded buffer goes through the same conversion that filled the box, so an untouched box
    // compares equal and the buffer keeps its exact stored form, line breaks included.
    if (typed != notesForEditing(m_loaded))
        m_state.notesBuffer = FixedText::trimmed(notesForStoring(typed));
    accept();
}
