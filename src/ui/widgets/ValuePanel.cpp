/*
 * Turns a bevelled panel into a control that reports its use as signals. Mouse presses, releases
 * and the pointer leaving become pressed, released, clicked and left. Enter and Space on a link
 * panel go through activate() to clicked. A Space held on a panel set by setHeldByKeyboard goes
 * through the SpaceHold member to pressed and released. Each setter that can change whether the
 * panel is a Tab stop ends in followTabStop(), whose focus policy paintEvent relies on.
 */
#include "ui/widgets/ValuePanel.h"

#include "ui/widgets/AccessibleWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

ValuePanel::ValuePanel(const QString& caption, QWidget* parent)
    : BevelPanel(parent)
    , m_caption(caption)
{
    AccessibleWidgets::install();
}

QString ValuePanel::spokenText() const
{
    // The secret marker replaces only a non-empty value, so an empty secret panel still speaks
    // just its caption. With caption "PIN", marker "hidden" and any text shown, the result is
    // "PIN: hidden".
    QString value = text();
    if (!m_secretMarker.isEmpty() && !value.isEmpty())
        value = m_secretMarker;
    value.replace(QLatin1String("&&"), QLatin1String("&"));
    value = value.trimmed();
    if (value.isEmpty())
        return m_caption;
    if (m_caption.isEmpty())
        return value;
    return m_caption + QLatin1String(": ") + value;
}

void ValuePanel::setElided(bool elided)
{
    setElideLongText(elided);
    if (elided) {
        // The layout gives the panel its room; the text never asks for more.
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
        // Keeps an elided panel at least 40 pixels wide, because the Ignored policy no longer asks
        // the layout for any room.
        setMinimumWidth(40);
    }
}

void ValuePanel::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed(event->button());
}

void ValuePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_EMIT pressed(event->button());
}

void ValuePanel::mouseReleaseEvent(QMouseEvent* event)
{
    // A slot connected to released may delete the panel. The guarded pointer is null then, so
    // clicked is sent only while the panel still exists and the button was let go inside it.
    const QPointer<ValuePanel> self(this);
    Q_EMIT released(event->button());
    if (self && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(event->button());
}

void ValuePanel::setText(const QString& text)
{
    BevelPanel::setText(text);
    followTabStop();
}

void ValuePanel::setActivatable(bool on)
{
    m_activatable = on;
    followTabStop();
}

void ValuePanel::setHeldByKeyboard(bool on)
{
    m_heldByKeyboard = on;
    followTabStop();
}

void ValuePanel::followTabStop()
{
    // The focus is passed on before the Tab stop is dropped. Otherwise a focused panel could keep
    // a focus that Tab can no longer reach.
    const bool stop = m_heldByKeyboard || activeLink();
    if (!stop && hasFocus())
        focusNextChild();
    setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
}

void ValuePanel::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    // The keypad flag is masked out so Enter on the number pad counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (activeLink() && plain && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)) {
        activate();
        return;
    }
    if (m_heldByKeyboard && plain && k == Qt::Key_Space) {
        if (m_space.press(event))
            Q_EMIT pressed(Qt::LeftButton);
        return;
    }
    BevelPanel::keyPressEvent(event);
}

void ValuePanel::keyReleaseEvent(QKeyEvent* event)
{
    if (m_heldByKeyboard && event->key() == Qt::Key_Space) {
        if (m_space.release(event))
            Q_EMIT released(Qt::LeftButton);
        return;
    }
    BevelPanel::keyReleaseEvent(event);
}

void ValuePanel::focusOutEvent(QFocusEvent* event)
{
    // Leaving the panel lets go of a held Space.
    if (m_space.leave())
        Q_EMIT released(Qt::LeftButton);
    BevelPanel::focusOutEvent(event);
}

void ValuePanel::paintEvent(QPaintEvent* event)
{
    BevelPanel::paintEvent(event);
    if (!hasFocus() || focusPolicy() == Qt::NoFocus)
        return;
    // Where the keyboard is: the style's focus frame inside the bevel.
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

void ValuePanel::leaveEvent(QEvent* event)
{
    Q_EMIT left();
    BevelPanel::leaveEvent(event);
}
