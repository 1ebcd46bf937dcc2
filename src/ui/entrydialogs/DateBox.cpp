#include "ui/entrydialogs/DateBox.h"

#include "entries/DateText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(DateText::shortDateFormat());
}

bool DateBox::selectionTakesInSections() const
{
    const QLineEdit* edit = lineEdit();
    if (!edit->hasSelectedText())
        return false;
    const QString selected = edit->selectedText();
    if (selected.size() == edit->text().size())
        return true;
    // A separator inside the selection: it reaches into the next section.
    for (const QChar c : selected)
        if (!c.isLetterOrNumber())
            return true;
    return false;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!m_typing) {
        if (typed && selectionTakesInSections()) {
            m_typing = true;
            // The date box would take every change of the text or of the
            // cursor as an edit of one section and put its date back: it
            // hears nothing of the line until the typing ends.
            lineEdit()->blockSignals(true);
            lineEdit()->insert(text);
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        finishTyping(false);
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        finishTyping(true);
        QDateEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Characters, Backspace, Delete and the cursor keys edit the typed text.
    QCoreApplication::sendEvent(lineEdit(), event);
    // A date complete in the box's own form is taken at once: what is typed
    // is what the box would show for it.
    const QString now = lineEdit()->text();
    const QDate day = QLocale().toDate(now, displayFormat());
    if (day.isValid() && textFromDateTime(QDateTime(day, QTime(0, 0))) == now)
        finishTyping(true);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    if (m_typing)
        finishTyping(true);
    QDateEdit::focusOutEvent(event);
}

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    // While a whole date is typed, any text stands until it is read.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateBox::finishTyping(bool keep)
{
    const QString typed = lineEdit()->text();
    m_typing = false;
    lineEdit()->blockSignals(false);
    QDate day;
    if (keep)
        day = DateText::parseShortDate(typed, QDate::currentDate());
    if (day.isValid() && day >= minimumDate() && day <= maximumDate() && day != date()) {
        setDate(day);
    } else {
        // The date stays; the box shows it again in place of the typing.
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    lineEdit()->setCursorPosition(lineEdit()->text().size());
}
