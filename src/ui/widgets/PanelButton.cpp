/*
 * Makes a BevelPanel act as a button: mouse and key events switch its bevel between three looks
 * and emit pressed, released, clicked and doubleClicked. m_down records a press, so that entering
 * and leaving the panel during a drag keep the pressed look. A release emits clicked only when a
 * press came first and the pointer is still inside the panel. The optional colours from
 * setLookColors replace the text colour on press, double-click and release.
 */
#include "ui/widgets/PanelButton.h"

#include "ui/widgets/AccessibleWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PanelButton::PanelButton(const QString& text, QWidget* parent) : BevelPanel(text, parent, Bevel::Raised)
{
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::TabFocus);
    setLook(Look::Resting);
    AccessibleWidgets::install();
    // The ampersands that mark mnemonics are dropped from the accessible name, so "&Save" is read
    // out as "Save".
    if (!text.isEmpty())
        setAccessibleName(QString(text).remove(QLatin1Char('&')));
}

void PanelButton::setLookColors(const QColor& press, const QColor& doubleClick, const QColor& release)
{
    m_press = press;
    m_doubleClick = doubleClick;
    m_release = release;
}

void PanelButton::setLook(Look look)
{
    m_look = look;
    switch (look) {
    case Look::Resting:
        // Resting and Hover differ only in bevel width (1 against 2); Pressed keeps width 2 and
        // sinks the bevel.
        setBevel(Bevel::Raised, 1);
        break;
    case Look::Hover:
        setBevel(Bevel::Raised, 2);
        break;
    case Look::Pressed:
        setBevel(Bevel::Inset, 2);
        break;
    }
}

void PanelButton::click()
{
    if (!isEnabled())
        return;
    // The signals come in the same order as a mouse click gives them, but the look, m_down and the
    // text colour are not changed.
    Q_EMIT pressed(Qt::LeftButton);
    Q_EMIT released(Qt::LeftButton);
    Q_EMIT clicked();
}

void PanelButton::enterEvent(QEnterEvent* event)
{
    if (!m_down)
        setLook(Look::Hover);
    BevelPanel::enterEvent(event);
}

void PanelButton::leaveEvent(QEvent* event)
{
    if (!m_down)
        setLook(Look::Resting);
    BevelPanel::leaveEvent(event);
}

void PanelButton::mousePressEvent(QMouseEvent* event)
{
    m_down = true;
    setLook(Look::Pressed);
    if (m_press.isValid())
        setTextColor(m_press);
    Q_EMIT pressed(event->button());
}

void PanelButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_down = true;
    setLook(Look::Pressed);
    if (m_doubleClick.isValid())
        setTextColor(m_doubleClick);
    Q_EMIT pressed(event->button());
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The value is saved before it is cleared, so a release that follows no press on this panel
    // still emits released but never clicked.
    const bool wasDown = m_down;
    m_down = false;
    // A release outside the panel goes straight to Resting, because the leave event did not change
    // the look while the button was down.
    setLook(rect().contains(event->position().toPoint()) ? Look::Hover : Look::Resting);
    if (m_release.isValid())
        setTextColor(m_release);
    Q_EMIT released(event->button());
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PanelButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key sends repeats; only the first press clicks, and repeats are still consumed
        // instead of being passed to the base class.
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        BevelPanel::keyPressEvent(event);
    }
}

void PanelButton::paintEvent(QPaintEvent* event)
{
    BevelPanel::paintEvent(event);
    if (hasFocus()) {
        QPainter p(this);
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        // The focus frame is inset 2 pixels from the contents so that it stays clear of the bevel.
        opt.rect = contentsRect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}
