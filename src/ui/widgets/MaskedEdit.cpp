#include "ui/widgets/MaskedEdit.h"

#include "ui/widgets/Cp1252Input.h"

#include "crypto/SecretWipe.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

QFont monospacedBoldFont(int pointSize)
{
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Courier New")))
        font = QFont(QStringLiteral("Courier New"));
    else
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

namespace {

class SelectAllFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* edit = static_cast<QLineEdit*>(watched);
            // After the mouse press has placed the cursor, or the selection
            // would be undone at once.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        return false;
    }
};

const char* const kOffSelection = "tessarinOffPrimarySelection";

// QLineEdit publishes its selection to the primary selection only in the
// Normal echo mode: on the left button's release, and at the end of every
// key it handles. The keys that select, and Copy, are done here through the
// box's own functions, which never publish; the release that ends a mouse
// selection is kept from the box. With dragging off, the only other use the
// box has for that release is to ask for an on-screen keyboard, which is not
// wanted at the end of a selection.
class SelectionGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->echoMode() != QLineEdit::Normal)
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && edit->hasSelectedText()) {
                event->accept();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyPress && select(edit, static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    static bool select(QLineEdit* edit, QKeyEvent* key)
    {
        // As the box moves for these keys: "next" is rightward in a
        // left-to-right box.
        const bool ltr = edit->layoutDirection() == Qt::LeftToRight;
        if (key->matches(QKeySequence::SelectAll))
            edit->selectAll();
        else if (key->matches(QKeySequence::Copy))
            edit->copy();
        else if (key->matches(QKeySequence::SelectNextChar))
            edit->cursorForward(true, ltr ? 1 : -1);
        else if (key->matches(QKeySequence::SelectPreviousChar))
            edit->cursorBackward(true, ltr ? 1 : -1);
        else if (key->matches(QKeySequence::SelectNextWord))
            ltr ? edit->cursorWordForward(true) : edit->cursorWordBackward(true);
        else if (key->matches(QKeySequence::SelectPreviousWord))
            ltr ? edit->cursorWordBackward(true) : edit->cursorWordForward(true);
        else if (key->matches(QKeySequence::SelectStartOfLine) || key->matches(QKeySequence::SelectStartOfBlock)
                 || key->matches(QKeySequence::SelectStartOfDocument))
            edit->home(true);
        else if (key->matches(QKeySequence::SelectEndOfLine) || key->matches(QKeySequence::SelectEndOfBlock)
                 || key->matches(QKeySequence::SelectEndOfDocument))
            edit->end(true);
        else
            return false;
        return true;
    }
};

// Whatever else publishes a guarded box's selection (an undo that brings a
// selection back, a key binding of the desktop's): taken back at once, while
// the program still owns the primary selection and before any other program
// has been served (requests are answered from the event loop).
void takeBackPublishedSelection()
{
    QClipboard* board = QGuiApplication::clipboard();
    if (!board || !board->ownsSelection())
        return;
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit && isKeptOffPrimarySelection(edit) && edit->echoMode() == QLineEdit::Normal && edit->hasSelectedText())
        board->clear(QClipboard::Selection);
}

void watchSelectionOnce()
{
    static bool watching = false;
    QClipboard* board = QGuiApplication::clipboard();
    if (watching || !board || !board->supportsSelection())
        return;
    watching = true;
    QObject::connect(board, &QClipboard::selectionChanged, qApp, &takeBackPublishedSelection, Qt::DirectConnection);
}

} // namespace

void keepOffPrimarySelection(QLineEdit* edit)
{
    if (isKeptOffPrimarySelection(edit))
        return;
    edit->setProperty(kOffSelection, true);
    edit->setDragEnabled(false);
    edit->installEventFilter(new SelectionGuard(edit));
    watchSelectionOnce();
}

bool isKeptOffPrimarySelection(const QLineEdit* edit)
{
    return edit && edit->property(kOffSelection).toBool();
}

void wipeLineEdit(QLineEdit* edit)
{
    // The box's text shares its buffer with what text() hands out; once the
    // box has let go of it, the copy here is the last one and is overwritten.
    // setText() and not clear(): clearing is an edit that can be undone, and
    // keeps every character it removed in the undo history.
    QString text = edit->text();
    edit->setText(QString());
    SecretWipe::wipe(text);
}

void selectAllOnFocus(QLineEdit* edit)
{
    edit->installEventFilter(new SelectAllFilter(edit));
}

void makeMaskedEdit(QLineEdit* edit, int maxLength)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(edit->styleSheet() + QStringLiteral("QLineEdit { lineedit-password-character: 61; }"));
    edit->setFont(monospacedBoldFont(edit->font().pointSize() > 0 ? edit->font().pointSize() : 10));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (!edit->validator())
        restrictToCp1252(edit);
    selectAllOnFocus(edit);
    keepOffPrimarySelection(edit);
    // No copying the secret out of the box, and no offering to remember it.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

MaskedLineEdit::MaskedLineEdit(QWidget* parent, int maxLength) : QLineEdit(parent)
{
    makeMaskedEdit(this, maxLength);
}
