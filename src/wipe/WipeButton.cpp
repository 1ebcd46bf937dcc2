/*
 * Implements the panel button by painting it directly with Qt's shade-panel helpers instead of the
 * style's push-button drawing. The size hint is measured from the caption with its access-key
 * marker removed.
 */
#include "wipe/WipeButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace tswipe {

WipeButton::WipeButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves, so paintEvent can
    // add or drop the hover ring.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QString WipeButton::caption() const
{
    QString shown;
    const QString t = text();
    for (int i = 0; i < t.size(); ++i) {
        // A "&" followed by another character is skipped and that character is kept, so "&&" reads
        // "&". A trailing "&" has nothing after it and is kept.
        if (t.at(i) == QLatin1Char('&') && i + 1 < t.size())
            ++i;
        shown += t.at(i);
    }
    return shown;
}

QSize WipeButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // Width is never below 110. A caption 100 pixels wide gives 132; a 60-pixel caption gives 110.
    return {qMax(110, fm.horizontalAdvance(caption()) + 32), fm.height() + 18};
}

void WipeButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // Other keys, Space included, go to QAbstractButton's own handling.
    QAbstractButton::keyPressEvent(event);
}

void WipeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());

    const bool sunk = isDown();
    qDrawShadePanel(&p, r, pal, sunk, 2);
    // The inner ring is drawn only while the button is enabled, hovered and not pressed.
    if (!sunk && underMouse() && isEnabled())
        qDrawShadePanel(&p, r.adjusted(4, 4, -4, -4), pal, true, 1);

    QRect textRect = r;
    // A pressed button shifts its text one pixel right and down.
    if (sunk)
        textRect.translate(1, 1);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame sits 6 pixels inside the edge, inside the 4-pixel hover ring.
        focus.rect = r.adjusted(6, 6, -6, -6);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace tswipe
