/*
 * Keeps typed, composed and pasted text within Windows-1252, and for the multi-line box, within a
 * character limit. A line edit gets a validator. The plain-text box checks each key press,
 * input-method commit and paste against Cp1252::canEncode and roomFor, and beeps and refuses when
 * either fails.
 */
#include "ui/widgets/Cp1252Input.h"

#include "store/Cp1252.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Returning Invalid rather than Intermediate makes the line edit reject the whole edit, so the
    // box keeps its previous text.
    return Cp1252::canEncode(input) ? Acceptable : Invalid;
}

void restrictToCp1252(QLineEdit* edit)
{
    // The validator is parented to the edit, so it is deleted with it.
    edit->setValidator(new Cp1252Validator(edit));
}

Cp1252PlainTextEdit::Cp1252PlainTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void Cp1252PlainTextEdit::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
    // Text already over a new, lower limit is cut to it; for example, a limit of 5 on "abcdefg"
    // leaves "abcde".
    if (m_maxLength >= 0 && toPlainText().size() > m_maxLength)
        setPlainText(toPlainText().left(m_maxLength));
}

int Cp1252PlainTextEdit::roomFor(int selected) const
{
    // Room counts the characters a replacing selection frees. For example, limit 10, text "abc"
    // (characterCount 4) and 2 selected give 10 - 3 + 2 = 9.
    if (m_maxLength < 0)
        return INT_MAX;
    // QPlainTextEdit counts a paragraph break as one character, as stored.
    return m_maxLength - (document()->characterCount() - 1) + selected;
}

void Cp1252PlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Return and Enter carry a carriage return, which is not printable, so they are named here to
    // be counted against the limit.
    const bool printable = !text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Return
                                               || event->key() == Qt::Key_Enter);
    // Ctrl and Alt combinations are shortcuts and pass through unchecked.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!Cp1252::canEncode(text)) {
            QApplication::beep();
            return;
        }
        const int selected = textCursor().selectedText().size();
        if (roomFor(selected) < text.size()) {
            QApplication::beep();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Cp1252PlainTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty()
        && (!Cp1252::canEncode(commit) || roomFor(textCursor().selectedText().size()) < commit.size())) {
        QApplication::beep();
        // Only the commit is dropped; the preedit text and attributes stay, so composition
        // continues.
        QInputMethodEvent stripped(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&stripped);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool Cp1252PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void Cp1252PlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    // Windows line breaks become "\n" first, so each counts as one character, as a typed Return
    // does.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!Cp1252::canEncode(text)) {
        QApplication::beep();
        return;
    }
    const int room = roomFor(textCursor().selectedText().size());
    if (room <= 0) {
        QApplication::beep();
        return;
    }
    // An encodable paste longer than the room is cut to fit rather than refused.
    textCursor().insertText(text.left(room));
    ensureCursorVisible();
}
