/*
 * A QCheckBox that paints itself: a drawn square picture on the left, the caption beside it, and a
 * focus frame around the caption. QCheckBox keeps the checked and down state. shownPicture chooses
 * one of three pictures from that state, and picture draws the chosen one at any size. sizeHint
 * and hitButton follow the same layout as paintEvent.
 */
#include "ui/widgets/PictureCheckBox.h"
#include "ui/widgets/AccessibleWidgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

PictureCheckBox::PictureCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    AccessibleWidgets::install();
    setFocusPolicy(Qt::StrongFocus);
}

PictureCheckBox::Picture PictureCheckBox::shownPicture() const
{
    // The down state is tested first, so a checked box that is being pressed shows the pressed
    // picture, not the tick.
    if (isDown())
        return Picture::Pressed;
    return isChecked() ? Picture::On : Picture::Off;
}

QPixmap PictureCheckBox::picture(Picture which, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the 1-pixel lines on pixel centres, so with antialiasing they
    // stay sharp instead of spreading over two pixels.
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    // A sunken square: dark edges top-left, light edges bottom-right.
    p.fillRect(box, which == Picture::Pressed ? QColor(192, 192, 192) : QColor(255, 255, 255));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(QPen(QColor(240, 240, 240), 1));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    if (which == Picture::On) {
        // A green tick.
        QPainterPath tick;
        // The points are fractions of size: for a 12-pixel picture the tick starts at about (2.6,
        // 6.2), and the pen set below is 2 pixels wide.
        tick.moveTo(size * 0.22, size * 0.52);
        tick.lineTo(size * 0.42, size * 0.74);
        tick.lineTo(size * 0.80, size * 0.26);
        p.setPen(QPen(QColor(0, 128, 0), size / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else if (which == Picture::Pressed) {
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.drawRect(box.adjusted(2, 2, -2, -2));
    }
    return pm;
}

QSize PictureCheckBox::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize caption = fm.size(Qt::TextShowMnemonic, text());
    // Four extra pixels each way leave room for the focus frame, which paintEvent draws up to 2
    // pixels outside the caption.
    return QSize(PictureSize + Gap + caption.width() + 4, qMax(PictureSize, caption.height()) + 4);
}

bool PictureCheckBox::hitButton(const QPoint& pos) const
{
    // Clicks anywhere on the widget toggle it, on the caption as well as on the picture.
    return rect().contains(pos);
}

void PictureCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is centred vertically; when the spare height is odd, the extra pixel goes below
    // the picture.
    const int top = (height() - PictureSize) / 2;
    p.drawPixmap(0, top, picture(shownPicture(), PictureSize));
    QRect textRect = rect().adjusted(PictureSize + Gap, 0, 0, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The text is measured with the same rectangle and flags used to draw it, so the focus frame
    // fits the text as it is drawn.
    const QRect used = p.boundingRect(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = used.adjusted(-2, -1, 2, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
