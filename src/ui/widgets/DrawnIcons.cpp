/*
 * Paints the program's pictures with QPainter at run time: the window icon, the program picture, a
 * padlock, a splash picture and toolbar icons chosen by name. Shapes are placed by fractions of
 * the pixmap's width, so one routine serves every size. toolIcon looks a name up in the painters
 * table and renders its function at four sizes; windowIcon renders windowPixmap at five. Pixmaps
 * start transparent, except the splash, whose gradient covers it.
 */
#include "ui/widgets/DrawnIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace DrawnIcons {
namespace {

// Draws a shackle path, then a gradient body over the shackle's lower ends, then a keyhole. All
// positions are relative to r, so the padlock can sit in a corner of a larger picture.
void drawPadlock(QPainter& p, const QRectF& r, bool open, const QColor& body)
{
    const qreal w = r.width(), h = r.height();
    QPen shackle(QColor(90, 90, 90), w * 0.12, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    // The shackle, pen included, stays inside the picture; open, it is
    // lifted out of the body and its right leg is free.
    const qreal lift = open ? h * 0.12 : 0;
    // Offsetting by half the pen width plus one pixel keeps the round-capped top inside r. For
    // example, r 64 wide gives a 7.68-pixel pen, so the top line sits about 4.8 pixels down.
    const qreal top = r.top() + shackle.widthF() / 2 + 1;
    QRectF arc(r.left() + w * 0.24, top + h * 0.12 - lift, w * 0.52, h * 0.5);
    QPainterPath path;
    // The left leg runs from mid-height up to the arc's centre, then a half turn over the top from
    // 180° to 0°, then the right leg goes down. Open, everything is raised by lift, and the right
    // leg stops 0.04h below the arc's centre instead of reaching the body at 0.5h.
    path.moveTo(arc.left(), r.top() + h * 0.5 - lift);
    path.lineTo(arc.left(), arc.center().y());
    path.arcTo(arc, 180, -180);
    path.lineTo(arc.right(), open ? arc.center().y() + h * 0.04 : r.top() + h * 0.5);
    p.drawPath(path);
    // The diagonal gradient lightens the top left and darkens the bottom right, giving the body a
    // rounded look.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body.darker(130));
    p.setPen(QPen(body.darker(180), 1));
    p.setBrush(g);
    QRectF box(r.left() + w * 0.12, r.top() + h * 0.44, w * 0.76, h * 0.52);
    p.drawRoundedRect(box, w * 0.08, w * 0.08);
    p.setBrush(QColor(40, 30, 10));
    p.setPen(Qt::NoPen);
    // The keyhole is a round hole slightly above the body's centre with a slot hanging below it.
    p.drawEllipse(QPointF(box.center().x(), box.center().y() - h * 0.04), w * 0.07, w * 0.07);
    p.drawRect(QRectF(box.center().x() - w * 0.03, box.center().y() - h * 0.02, w * 0.06, h * 0.16));
}

// Only the width sets the scale, so r is taken as square. The bow is a filled circle on the left,
// the shaft runs from its right edge to 0.9 of the width, and two teeth hang down at 0.66 and
// 0.78.
void drawKey(QPainter& p, const QRectF& r)
{
    const qreal s = r.width();
    QPen pen(QColor(150, 110, 0), s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QRectF(r.left() + s * 0.1, r.top() + s * 0.3, s * 0.36, s * 0.36));
    p.setBrush(Qt::NoBrush);
    const qreal y = r.top() + s * 0.48;
    p.drawLine(QPointF(r.left() + s * 0.46, y), QPointF(r.left() + s * 0.9, y));
    p.drawLine(QPointF(r.left() + s * 0.78, y), QPointF(r.left() + s * 0.78, y + s * 0.16));
    p.drawLine(QPointF(r.left() + s * 0.66, y), QPointF(r.left() + s * 0.66, y + s * 0.12));
}

QPixmap windowPixmap(bool locked, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(10, 40, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The backing square is inset one pixel so its antialiased edge is not clipped.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.18, size * 0.18);
    // The key fills 90% of the picture. Locked adds a red closed padlock in the lower right, from
    // 0.45 of the size across and 0.42 down to the edges.
    drawKey(p, QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9));
    if (locked)
        drawPadlock(p, QRectF(size * 0.45, size * 0.42, size * 0.55, size * 0.58), false, QColor(200, 20, 20));
    return pm;
}

using Painter = void (*)(QPainter&, qreal);

// Draws a page outline whose top right corner is cut diagonally from 0.62 to 0.8 of the size;
// several icons start from it.
void page(QPainter& p, qreal s)
{
    QPainterPath path;
    path.moveTo(s * 0.2, s * 0.08);
    path.lineTo(s * 0.62, s * 0.08);
    path.lineTo(s * 0.8, s * 0.26);
    path.lineTo(s * 0.8, s * 0.92);
    path.lineTo(s * 0.2, s * 0.92);
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void lines(QPainter& p, qreal s, int n)
{
    p.setPen(QPen(QColor(70, 70, 160), s / 16));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(s * 0.3, s * (0.4 + 0.13 * i)), QPointF(s * 0.7, s * (0.4 + 0.13 * i)));
}

// Adds a yellow dot over the page's cut corner.
void icNew(QPainter& p, qreal s)
{
    page(p, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawEllipse(QPointF(s * 0.72, s * 0.24), s * 0.16, s * 0.16);
}
void icSave(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(20, 20, 60), s / 16));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.12, s * 0.44, s * 0.3));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(s * 0.26, s * 0.58, s * 0.48, s * 0.3));
}
void icClose(QPainter& p, qreal s)
{
    page(p, s);
    // The cross uses a pen of 1/8 of the size with round caps, twice the weight of the page
    // outline.
    p.setPen(QPen(QColor(200, 20, 20), s / 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.34, s * 0.42), QPointF(s * 0.66, s * 0.76));
    p.drawLine(QPointF(s * 0.66, s * 0.42), QPointF(s * 0.34, s * 0.76));
}
void icOpen(QPainter& p, qreal s)
{
    // Draws a folder back with a lighter front flap whose top edge reaches further right, so the
    // folder looks tilted open.
    p.setPen(QPen(QColor(120, 90, 0), s / 16));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(s * 0.08, s * 0.28, s * 0.8, s * 0.58));
    p.setBrush(QColor(255, 225, 120));
    QPolygonF flap;
    flap << QPointF(s * 0.2, s * 0.46) << QPointF(s * 0.96, s * 0.46) << QPointF(s * 0.86, s * 0.86)
         << QPointF(s * 0.08, s * 0.86);
    p.drawPolygon(flap);
}
// Draws a green arrow pointing right with its head at mid-width; over a ruled page it forms the
// import icon.
void arrowInto(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0, 130, 0), s / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s * 0.05, s * 0.55), QPointF(s * 0.5, s * 0.55));
    p.drawLine(QPointF(s * 0.36, s * 0.42), QPointF(s * 0.5, s * 0.55));
    p.drawLine(QPointF(s * 0.36, s * 0.68), QPointF(s * 0.5, s * 0.55));
}
void icImport(QPainter& p, qreal s) { page(p, s); lines(p, s, 3); arrowInto(p, s); }
void icEmail(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.08, s * 0.24, s * 0.84, s * 0.54));
    // The two flap lines meet at (0.5, 0.56), below the envelope's top edge.
    p.drawLine(QPointF(s * 0.08, s * 0.24), QPointF(s * 0.5, s * 0.56));
    p.drawLine(QPointF(s * 0.92, s * 0.24), QPointF(s * 0.5, s * 0.56));
}
void icProperties(QPainter& p, qreal s) { page(p, s); lines(p, s, 4); }
void printer(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.34));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(s * 0.1, s * 0.4, s * 0.8, s * 0.34));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.64, s * 0.44, s * 0.28));
}
void icPrint(QPainter& p, qreal s) { printer(p, s); }
// A red mark on the sheet leaving the printer tells this icon apart from the plain print one.
void icPrintOne(QPainter& p, qreal s)
{
    printer(p, s);
    p.setPen(QPen(QColor(200, 20, 20), s / 10));
    p.drawLine(QPointF(s * 0.5, s * 0.68), QPointF(s * 0.5, s * 0.88));
}
void icHide(QPainter& p, qreal s)
{
    p.setPen(QPen(Qt::black, s / 14));
    p.setBrush(Qt::white);
    QPainterPath eye;
    eye.moveTo(s * 0.06, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.1, s * 0.94, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.9, s * 0.06, s * 0.5);
    p.drawPath(eye);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
}
void icSearch(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(50, 50, 50), s / 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(s * 0.4, s * 0.4), s * 0.26, s * 0.26);
    p.drawLine(QPointF(s * 0.6, s * 0.6), QPointF(s * 0.9, s * 0.9));
}
void icCopy(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.1, s * 0.08, s * 0.5, s * 0.6));
    p.drawRect(QRectF(s * 0.38, s * 0.32, s * 0.5, s * 0.6));
}
void icCopyAll(QPainter& p, qreal s)
{
    icCopy(p, s);
    p.setPen(QPen(QColor(70, 70, 160), s / 16));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(s * 0.46, s * (0.46 + 0.13 * i)), QPointF(s * 0.8, s * (0.46 + 0.13 * i)));
}
void icLarge(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.72));
    p.setBrush(QColor(40, 70, 160));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(s * 0.16, s * (0.26 + 0.18 * i), s * 0.68, s * 0.1));
}
void icConfig(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(80, 80, 80), s / 7, Qt::SolidLine, Qt::RoundCap));
    // Four lines through the centre, each turned 45° more than the last, give eight spokes. save
    // and restore undo the translate and rotate, so each turn starts from the unrotated painter
    // instead of adding up.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(s * 0.5, s * 0.5);
        p.rotate(45 * i);
        p.drawLine(QPointF(-s * 0.4, 0), QPointF(s * 0.4, 0));
        p.restore();
    }
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(QColor(170, 170, 170));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.26, s * 0.26);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.1, s * 0.1);
}
void icOnTop(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(s * 0.3, s * 0.36, s * 0.6, s * 0.5));
    p.setBrush(QColor(40, 110, 200));
    // The blue window is drawn last so it lies over the grey one.
    p.drawRect(QRectF(s * 0.1, s * 0.12, s * 0.6, s * 0.5));
}
void icLog(QPainter& p, qreal s) { page(p, s); lines(p, s, 4); }
void icExpirations(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(60, 60, 60), s / 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.4, s * 0.4);
    // One hand points straight up from the centre and one toward the lower right.
    p.setPen(QPen(QColor(200, 20, 20), s / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.24));
    p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.7, s * 0.6));
}
void icShortcuts(QPainter& p, qreal s)
{
    QPolygonF star;
    // Ten points alternate between radius 0.44 and 0.2 of the size, starting straight up at -π/2
    // and stepping π/5 (36°). This gives a five-pointed star centred slightly below the middle, at
    // 0.52.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 ? 0.2 : 0.44) * s;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(s * 0.5 + r * std::cos(a), s * 0.52 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(150, 110, 0), s / 18));
    p.setBrush(QColor(255, 210, 60));
    p.drawPolygon(star);
}
void icWeb(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0, 70, 150), s / 16));
    p.setBrush(QColor(170, 210, 255));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.4, s * 0.4);
    p.setBrush(Qt::NoBrush);
    // A narrower ellipse, 0.16 wide and 0.4 tall, draws a meridian; the line across is the
    // equator.
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.16, s * 0.4);
    p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
}
// Draws a coloured disc with a bold white character centred in it. The font's pixel size is 0.6 of
// the icon; for example, a 32-pixel icon gives int(19.2) = 19.
void glyph(QPainter& p, qreal s, const QString& text, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.42, s * 0.42);
    QFont f;
    f.setBold(true);
    f.setPixelSize(int(s * 0.6));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, text);
}
void icHelp(QPainter& p, qreal s) { glyph(p, s, QStringLiteral("?"), QColor(20, 110, 40)); }
void icAbout(QPainter& p, qreal s) { glyph(p, s, QStringLiteral("i"), QColor(30, 80, 170)); }
// The open folder gets a black triangle pointing down on its front.
void icFiles(QPainter& p, qreal s)
{
    icOpen(p, s);
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    p.setBrush(Qt::black);
    QPolygonF tri;
    tri << QPointF(s * 0.38, s * 0.6) << QPointF(s * 0.62, s * 0.6) << QPointF(s * 0.5, s * 0.74);
    p.drawPolygon(tri);
}

// Pairs a lookup name with its painting function for toolIcon.
struct Named
{
    const char* name;
    Painter paint;
};
// Names are compared whole, so "copy" does not match "copyall" whatever their order; each name
// appears once.
const Named painters[] = {
    {"new", icNew}, {"save", icSave}, {"close", icClose}, {"open", icOpen}, {"import", icImport},
    {"email", icEmail}, {"properties", icProperties}, {"print", icPrint}, {"printone", icPrintOne},
    {"hide", icHide}, {"search", icSearch}, {"copyall", icCopyAll}, {"copy", icCopy},
    {"large", icLarge}, {"config", icConfig}, {"ontop", icOnTop}, {"log", icLog},
    {"expirations", icExpirations}, {"shortcuts", icShortcuts}, {"web", icWeb}, {"help", icHelp},
    {"about", icAbout}, {"files", icFiles},
};

} // namespace

QIcon windowIcon(bool locked)
{
    QIcon icon;
    // Several sizes let Qt pick the closest pixmap for each place the icon is shown.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(windowPixmap(locked, size));
    return icon;
}

QPixmap programPicture(int size)
{
    return windowPixmap(false, size);
}

// Open and closed differ in body colour as well as in the lifted shackle.
QPixmap lockPicture(bool open, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawPadlock(p, QRectF(0, 0, size, size), open, open ? QColor(120, 160, 120) : QColor(210, 170, 40));
    return pm;
}

QPixmap splashPicture()
{
    const int w = 420, h = 240;
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(20, 50, 110));
    g.setColorAt(1, QColor(5, 15, 40));
    p.fillRect(pm.rect(), g);
    // A faint grid of tesserae behind the name.
    p.setPen(Qt::NoPen);
    // The grid steps 20 pixels and keeps a cell when ((7x + 13y) / 20) mod 5 is 0, using integer
    // division. At (0,0) that is 0, so the cell is drawn; at (20,0) it is 7 mod 5 = 2, so it is
    // skipped. Each kept cell is a 16-pixel square inset 2 pixels, white at alpha 18 of 255.
    for (int y = 0; y < h; y += 20)
        for (int x = 0; x < w; x += 20)
            if (((x * 7 + y * 13) / 20) % 5 == 0) {
                p.setBrush(QColor(255, 255, 255, 18));
                p.drawRect(x + 2, y + 2, 16, 16);
            }
    // The key sits at the left, and the title and subtitle are drawn to its right.
    drawKey(p, QRectF(24, 56, 110, 110));
    QFont title;
    title.setBold(true);
    title.setPixelSize(46);
    p.setFont(title);
    p.setPen(QColor(255, 220, 90));
    p.drawText(QRect(140, 60, w - 150, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessarin"));
    QFont sub;
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(210, 225, 255));
    p.drawText(QRect(142, 128, w - 150, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Password & information manager"));
    p.setPen(QPen(QColor(255, 220, 90), 2));
    // Adjusting the rectangle keeps the whole 2-pixel frame inside the pixmap.
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    return pm;
}

QIcon toolIcon(const QString& name)
{
    for (const Named& n : painters) {
        if (name == QLatin1String(n.name)) {
            QIcon icon;
            for (int size : {16, 20, 24, 32}) {
                QPixmap pm(size, size);
                pm.fill(Qt::transparent);
                QPainter p(&pm);
                p.setRenderHint(QPainter::Antialiasing);
                n.paint(p, size);
                // Painting is ended before the pixmap is added, so the icon receives the finished
                // drawing.
                p.end();
                icon.addPixmap(pm);
            }
            return icon;
        }
    }
    // An unknown name gives a null icon, which shows nothing.
    return QIcon();
}

} // namespace DrawnIcons
