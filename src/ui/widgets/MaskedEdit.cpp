#include "ui/widgets/MaskedEdit.h"

#include "ui/widgets/Cp1252Input.h"

#include <QFocusEvent>
#include <QFontDatabase>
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

} // namespace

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
    // No copying the secret out of the box, and no offering to remember it.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

MaskedLineEdit::MaskedLineEdit(QWidget* parent, int maxLength) : QLineEdit(parent)
{
    makeMaskedEdit(this, maxLength);
}
