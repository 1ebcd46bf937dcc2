#include "ui/entrydialogs/FrmAddNotes.h"

#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/entrydialogs/DialogSupport.h"
#include "store/FixedText.h"
#include "entries/NotesRules.h"
#include "config/ProgramState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FrmAddNotes::FrmAddNotes(ProgramState& state, const QString& entryTitle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_state(state)
{
    setObjectName(QStringLiteral("FRM_ADD_NOTES"));
    setWindowTitle(QStringLiteral("Entry Notes"));

    auto* frame = WindowSupport::raisedFrame(this);

    auto* layout = new QVBoxLayout(frame);
    auto* head = new QHBoxLayout;
    auto* listTitle = new QLabel(QStringLiteral("Entry Notes For:"), frame);
    listTitle->setObjectName(QStringLiteral("LBL_LIST_TITLE"));
    auto* title = new BevelPanel(FixedText::trimmed(entryTitle), frame);
    title->setObjectName(QStringLiteral("LBL_ENTRY_TITLE"));
    title->setMinimumWidth(180);
    auto* move = new MoveHandle(frame);
    head->addWidget(listTitle);
    head->addWidget(title, 1);
    head->addWidget(move);
    layout->addLayout(head);

    m_notes = new Cp1252PlainTextEdit(frame);
    m_notes->setObjectName(QStringLiteral("TXT_NOTES"));
    m_notes->setMaxLength(MaxNotesLength);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setPlainText(state.notesBuffer);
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
    // Enter makes a new line in the notes; only a click or Alt+O confirms.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &FrmAddNotes::ok);
    connect(cancel, &QPushButton::clicked, this, &FrmAddNotes::reject);
    adjustSize();
    m_notes->setFocus();
}

void FrmAddNotes::placeBeside(QWidget* dialog)
{
    if (!dialog)
        return;
    adjustSize();
    QScreen* screen = dialog->screen();
    if (!screen)
        return;
    const DialogNotesPlacement p = placeDialogNotes(dialog->frameGeometry(), frameGeometry().size(),
                                                    screen->availableGeometry());
    if (p.dialogTopLeft != dialog->frameGeometry().topLeft())
        dialog->move(p.dialogTopLeft);
    move(p.notesTopLeft);
}

void FrmAddNotes::ok()
{
    m_state.notesBuffer = FixedText::trimmed(m_notes->toPlainText());
    accept();
}
