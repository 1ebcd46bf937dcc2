/*
 * Draws a sunken frame filled from the left in proportion to a percentage, with the number written
 * in the middle. The three setters each store a value and ask for a repaint, and paintEvent reads
 * all three fields.
 */
#include "ui/widgets/FloodBar.h"

#include <QPainter>

FloodBar::FloodBar(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAccessibleName(tr("Progress"));
}

void FloodBar::setPercent(int percent)
{
    // The value is clamped before the comparison, so 150 set while the bar already shows 100 is
    // treated as no change and does not repaint.
    percent = qBound(0, percent, 100);
    if (percent == m_percent)
        return;
    m_percent = percent;
    setAccessibleDescription(QString::number(percent) + QLatin1Char('%'));
    update();
}

void FloodBar::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void FloodBar::setShowText(bool show)
{
    m_showText = show;
    update();
}

void FloodBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect();
    // Integer arithmetic rounds down: a 118-pixel interior at 50% fills 59 pixels, and at 1% fills
    // 1.
    const int filled = inner.width() * m_percent / 100;
    QRect fill = inner;
    fill.setWidth(filled);
    p.fillRect(fill, m_fill);
    if (m_showText && m_percent > 0) {
        const QString text = QString::number(m_percent) + QLatin1Char('%');
        // The text shows in the window colour over the fill, dark elsewhere.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, Qt::AlignCenter, text);
        // The second pass draws the same text only inside the filled part, so a digit that
        // straddles the edge of the fill changes colour partway through.
        p.setClipRect(fill);
        p.setPen(Qt::white);
        p.drawText(inner, Qt::AlignCenter, text);
    }
}
