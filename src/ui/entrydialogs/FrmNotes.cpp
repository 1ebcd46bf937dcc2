#include "ui/entrydialogs/FrmNotes.h"

#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/entrydialogs/DialogSupport.h"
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

FrmNotes::FrmNotes(ProgramState& state, Prompter& prompter, MainWindowApi& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_state(state)
    , m_prompter(prompter)
    , m_main(main)
{
    setObjectName(QStringLiteral("FRM_NOTES"));
    setWindowTitle(QStringLiteral("Entry Notes"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = WindowSupport::raisedFrame(this);

    auto* layout = new QGridLayout(frame);
    auto* head = new QHBoxLayout;
    auto* listTitle = new QLabel(QStringLiteral("Entry Notes For:"), frame);
    listTitle->setObjectName(QStringLiteral("LBL_LIST_TITLE"));
    m_title = new BevelPanel(frame);
    m_title->setObjectName(QStringLiteral("LBL_ENTRY_TITLE"));
    m_title->setMinimumWidth(200);
    auto* move = new MoveHandle(frame);
    move->setToolTip(QStringLiteral("Click and drag on this icon to move the notes window around the screen"));
    head->addWidget(listTitle);
    head->addWidget(m_title, 1);
    head->addWidget(move);
    layout->addLayout(head, 0, 0, 1, 2);

    m_notes = new Cp1252PlainTextEdit(frame);
    m_notes->setObjectName(QStringLiteral("TXT_NOTES"));
    m_notes->setMaxLength(MaxNotesLength);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setAccessibleName(tr("Entry notes"));
    m_notes->setMinimumSize(420, 110);
    listTitle->setBuddy(m_notes);
    layout->addWidget(m_notes, 1, 0);

    // Characters used, over the 800 there is room for, and the same as a bar.
    auto* side = new QVBoxLayout;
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

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copy"), frame);
    copy->setObjectName(QStringLiteral("CMD_COPY"));
    m_update = new QPushButton(QStringLiteral("&Apply"), frame);
    m_update->setObjectName(QStringLiteral("CMD_UPDATE"));
    m_update->setToolTip(QStringLiteral("Update the current entry notes without closing the window"));
    m_update->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    cancel->setToolTip(QStringLiteral("Close the window without changes"));
    auto* close = new QPushButton(QStringLiteral("&Close"), frame);
    close->setObjectName(QStringLiteral("CMD_OK"));
    close->setToolTip(QStringLiteral("Close the window and update the notes text"));
    for (QPushButton* b : {copy, m_update, cancel, close})
        b->setAutoDefault(false);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(cancel);
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(m_notes, &Cp1252PlainTextEdit::textChanged, this, &FrmNotes::textChanged);
    connect(copy, &QPushButton::clicked, this, &FrmNotes::copyClicked);
    connect(m_update, &QPushButton::clicked, this, &FrmNotes::applyClicked);
    connect(cancel, &QPushButton::clicked, this, &FrmNotes::cancelClicked);
    connect(close, &QPushButton::clicked, this, &FrmNotes::closeClicked);

    // Loading.
    followCurrentEntry();
    if (state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(this);
    if (const Error error = NotesWindow::loaded(state))
        showStandardError(prompter, error, QStringLiteral("FRM_NOTES: FORM_LOAD"));
    adjustSize();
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

void FrmNotes::setTextByProgram(const QString& text)
{
    // The counters follow (setPlainText signals even for the same text);
    // nothing counts as edited.
    m_filling = true;
    m_notes->setPlainText(text);
    textChanged();
    m_filling = false;
}

void FrmNotes::showEntry(const QString& notes, const QString& titleDisplay)
{
    m_title->setText(FixedText::trimmed(titleDisplay));
    setTextByProgram(FixedText::trimmed(notes));
    m_update->setEnabled(false);
}

void FrmNotes::followCurrentEntry()
{
    const EntryTable& table = m_state.file.table;
    const int index = table.currentIndex();
    const QString notes = index >= 0 && index < table.slotCount() ? table.text(index, EntryField::EntryNotes)
                                                                  : QString();
    showEntry(notes, m_main.currentEntryTitleText());
}

void FrmNotes::textChanged()
{
    const NotesLength used = notesLength(m_notes->toPlainText());
    m_length->setText(QString::number(used.length));
    m_bar->setPercent(used.percent);
    if (!m_filling) {
        m_update->setEnabled(true);
        m_state.markChanged();
    }
}

void FrmNotes::applyClicked()
{
    NotesWindow::apply(m_state, m_notes->toPlainText());
    m_update->setEnabled(false);
}

void FrmNotes::closeClicked()
{
    NotesWindow::close(m_state, m_main, m_notes->toPlainText());
    finish();
    close();
}

void FrmNotes::cancelClicked()
{
    NotesWindow::cancel(m_state, m_main);
    finish();
    close();
}

void FrmNotes::copyClicked()
{
    QApplication::clipboard()->setText(FixedText::trimmed(m_notes->toPlainText()));
    m_main.armClipboardIndicator();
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
        cancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmNotes::closeEvent(QCloseEvent* event)
{
    finish();
    QWidget::closeEvent(event);
}
