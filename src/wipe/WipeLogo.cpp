#include "wipe/WipeLogo.h"

#include <QPainter>

namespace tswipe {

QPixmap logoPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 56-pixel grid and scaled.
    p.scale(size / 56.0, size / 56.0);
    // A sheet going into a shredder and coming out in strips.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(15.5, 3.5, 25, 22));
    for (int y = 8; y <= 20; y += 4)
        p.drawLine(QPointF(19, y + 0.5), QPointF(37, y + 0.5));
    p.setBrush(QColor(64, 64, 96));
    p.drawRoundedRect(QRectF(5.5, 24.5, 45, 10), 2, 2);
    p.setBrush(Qt::white);
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(15.5 + i * 4.2, 36.5, 2.6, 14 - (i % 3) * 3));
    return pm;
}

QIcon logoIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(logoPixmap(size));
    return icon;
}

} // namespace tswipe
