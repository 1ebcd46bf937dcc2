/*
 * A 22-pixel raised panel that moves its top-level window by how far the pointer has moved since
 * the press, sinks while the pointer is over it and paints a four-headed arrow over its frame, in
 * dark blue while hovered.
 */
#include "ui/entrydialogs/DialogSupport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

MoveHandle::MoveHandle(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PAN_MOVE"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::SizeAllCursor);
    setAccessibleName(tr("Move the window"));
    setFixedSize(sizeHint());
}

void MoveHandle::mousePressEvent(QMouseEvent* event)
{
    // Kept in the handle's own coordinates: the handle moves with the window, so each move adds
    // only the pointer's new offset from this point.
    m_origin = event->position().toPoint();
}

void MoveHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with no button held are only hovering.
    if (event->buttons() == Qt::NoButton)
        return;
    QWidget* w = window();
    w->move(w->pos() + event->position().toPoint() - m_origin);
}

void MoveHandle::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QLabel::enterEvent(event);
}

void MoveHandle::leaveEvent(QEvent* event)
{
    m_hover = false;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    QLabel::leaveEvent(event);
}

void MoveHandle::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Four arrows pointing away from the middle: the usual "move" picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_hover ? QColor(0, 0, 160) : palette().color(QPalette::WindowText), 1.4));
    const QPointF c = QRectF(rect()).center();
    // With the 22-pixel size, r = 7: each arrow stops 4 pixels short of the edge.
    const qreal r = width() / 2.0 - 4;
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    const qreal a = 3;
    for (const QPointF dir : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        const QPointF tip = c + dir * r;
        // Swapping the components gives a perpendicular; each head is two 3-pixel strokes back
        // from the tip.
        const QPointF normal(dir.y(), dir.x());
        p.drawLine(tip, tip - dir * a + normal * a);
        p.drawLine(tip, tip - dir * a - normal * a);
    }
}
