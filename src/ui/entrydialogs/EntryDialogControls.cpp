/*
 * Controls for the entry dialogs. NotesEdit holds notes to MaxNotesLength as counted by
 * storedNotesLength and checks typing, input-method commits and pastes against room().
 * UpwardScrollBar has its maximum at the top, and its arrows, keys and wheel move the thumb toward
 * the side used. ElidedLabel cuts its text to its width, keeping the whole text as description
 * and, when cut, as tooltip. The helpers name a button and keep Tab on a radio group's checked
 * button.
 */
#include "ui/entrydialogs/EntryDialogControls.h"

#include "entries/NotesRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QWheelEvent>

// ---------------------------------------------------------------- NotesEdit

NotesEdit::NotesEdit(QWidget* parent)
    : Cp1252PlainTextEdit(parent)
{
    setMaxLength(MaxNotesLength);
}

int NotesEdit::room() const
{
    // The selection comes back with U+2029 for its line breaks.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Typing replaces the selection, so its stored length is freed. Example: limit 100, text
    // stored at 98, selection costing 2: room 4.
    return MaxNotesLength - storedNotesLength(toPlainText()) + storedNotesLength(selected);
}

void NotesEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = lineBreak ? QStringLiteral("\n") : event->text();
    const bool typing = lineBreak || (!text.isEmpty() && text.at(0).isPrint());
    // Ctrl and Alt chords are shortcuts, not text, and pass through unchecked.
    if (typing && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && storedNotesLength(text) > room()) {
        QApplication::beep();
        return;
    }
    Cp1252PlainTextEdit::keyPressEvent(event);
}

void NotesEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && storedNotesLength(commit) > room()) {
        QApplication::beep();
        // The commit that does not fit is dropped, but the pre-edit text stays so composition goes
        // on showing.
        QInputMethodEvent stripped(event->preeditString(), event->attributes());
        Cp1252PlainTextEdit::inputMethodEvent(&stripped);
        return;
    }
    Cp1252PlainTextEdit::inputMethodEvent(event);
}

void NotesEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = notesForEditing(source->text());
    const int room = this->room();
    // Cut where the stored form stops fitting; a break is never split.
    int take = 0;
    int used = 0;
    while (take < text.size()) {
        // A line break costs 2 in the stored count. Example: room 3, "a\nb": "a" uses 1, the break
        // brings 3, "b" would make 4, so only "a\n" is pasted.
        const int cost = text.at(take) == QLatin1Char('\n') ? 2 : 1;
        if (used + cost > room)
            break;
        used += cost;
        ++take;
    }
    // When nothing fits, the paste is refused with a beep; empty text goes through.
    if (take == 0 && !text.isEmpty()) {
        QApplication::beep();
        return;
    }
    QMimeData cut;
    cut.setText(text.left(take));
    Cp1252PlainTextEdit::insertFromMimeData(&cut);
}

// ---------------------------------------------------------- UpwardScrollBar

UpwardScrollBar::UpwardScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setInvertedAppearance(true); // the maximum is drawn at the top
    setInvertedControls(true);   // Up and Page Up act as the top arrow does
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &UpwardScrollBar::turnAround);
}

void UpwardScrollBar::turnAround(int action)
{
    // A plain scroll bar lowers its value with the top arrow, which on an
    // upside-down bar moves the thumb down, away from the arrow. The step
    // already applied is turned the other way.
    switch (action) {
    case SliderSingleStepAdd:
    case SliderSingleStepSub:
    case SliderPageStepAdd:
    case SliderPageStepSub:
        // The slider position already moved by one step from value(); reflecting it through
        // value() turns the step around. Example: value 10, top arrow sets position 9; 2×10−9
        // gives 11, kept within the range.
        setSliderPosition(qBound(minimum(), 2 * value() - sliderPosition(), maximum()));
        break;
    default:
        break;
    }
}

void UpwardScrollBar::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel away from you moves the thumb up, to higher values.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    setValue(value() + steps * singleStep());
    event->accept();
}

// ------------------------------------------------------------- ElidedLabel

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored width keeps a long text from widening the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    refresh();
}

void ElidedLabel::setToolTipsShown(bool shown)
{
    m_toolTips = shown;
    refresh();
}

QSize ElidedLabel::sizeHint() const
{
    // The width never follows the text.
    return QSize(minimumWidth(), QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedLabel::refresh()
{
    // Margin and indent count on both sides; a negative room is taken as 0.
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, room));
    // The text is set only when it changes, so resizes that keep the same cut cause no new layout.
    if (shown != text())
        setText(shown);
    // A tooltip appears only when tooltips are on and the text was cut.
    setToolTip(m_toolTips && shown != m_full ? m_full : QString());
    setAccessibleDescription(m_full);
}

// ------------------------------------------------------------------ buttons

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// ------------------------------------------------------------ radio groups

void tabStopOnChecked(QButtonGroup* group)
{
    auto follow = [group] {
        const auto buttons = group->buttons();
        QAbstractButton* checked = group->checkedButton();
        for (QAbstractButton* b : buttons)
            b->setFocusPolicy(b == checked || !checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    follow();
    // The group is the context, so the connection ends with the group.
    QObject::connect(group, &QButtonGroup::buttonToggled, group, follow);
}
