#include "ui/widgets/PictureCheckBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PictureCheckBox::PictureCheckBox(const QString& accessibleName, QWidget* parent)
    : QCheckBox(parent)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PictureCheckBox::Picture PictureCheckBox::picture() const
{
    if (isDown())
        return Picture::Pressed;
    return isChecked() ? Picture::On : Picture::Off;
}

QSize PictureCheckBox::sizeHint() const
{
    return QSize(22, 22);
}

bool PictureCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void PictureCheckBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click presses the box like the first.
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    mousePressEvent(&press);
}

void PictureCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const Picture shown = picture();

    // A sunken white box; pressed it turns grey.
    p.fillRect(box, shown == Picture::Pressed ? QColor(192, 192, 192) : QColor(Qt::white));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(box.adjusted(1, 1, -1, -1));

    if (isChecked() && shown != Picture::Pressed) {
        QPainterPath tick;
        const QRectF in = box.adjusted(4, 4, -4, -4);
        tick.moveTo(in.left(), in.center().y());
        tick.lineTo(in.left() + in.width() * 0.4, in.bottom());
        tick.lineTo(in.right(), in.top());
        p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
