/*
 * Draws a label as a bevelled field with its own frame, colours and text drawing. The colour
 * setters record an optional own colour, and applyColors folds it into the palette, falling back
 * to the window's background. paintEvent then draws the frame, a plain or greyed picture, and the
 * text itself. When it elides, it doubles "&" again so the display form survives.
 */
#include "ui/widgets/BevelPanel.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Uses the top-level window's palette, so a panel inside a differently coloured child still
// matches the window. With no widget or no window, it takes the default palette's Window colour.
QColor windowBackground(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    return top ? top->palette().color(QPalette::Window) : QPalette().color(QPalette::Window);
}

BevelPanel::BevelPanel(QWidget* parent, Bevel bevel) : QLabel(parent)
{
    setBevel(bevel);
    // Plain text keeps a stored value that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setMargin(2);
}

BevelPanel::BevelPanel(const QString& text, QWidget* parent, Bevel bevel) : BevelPanel(parent, bevel)
{
    setText(text);
}

void BevelPanel::setBevel(Bevel bevel, int width)
{
    m_bevel = bevel;
    switch (bevel) {
    case Bevel::Inset:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case Bevel::Raised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Flat:
        setFrameStyle(QFrame::Panel | QFrame::Plain);
        break;
    }
    setLineWidth(width);
    update();
}

void BevelPanel::setBackgroundColor(const QColor& color)
{
    m_background = color;
    applyColors();
}

QColor BevelPanel::backgroundColor() const
{
    return m_background.isValid() ? m_background : windowBackground(this);
}

void BevelPanel::setTextColor(const QColor& color)
{
    m_text = color;
    applyColors();
}

QColor BevelPanel::textColor() const
{
    return m_text.isValid() ? m_text : palette().color(QPalette::WindowText);
}

// The Window colour is written even without an own background, but auto-fill is on only for an own
// colour, so otherwise the parent shows through. The text colour is overridden only when one was
// set.
void BevelPanel::applyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, backgroundColor());
    if (m_text.isValid())
        pal.setColor(QPalette::WindowText, m_text);
    setPalette(pal);
    setAutoFillBackground(m_background.isValid());
    update();
}

void BevelPanel::changeEvent(QEvent* event)
{
    // Follow the window's background when it changes under us.
    if (event->type() == QEvent::ParentChange && !m_background.isValid())
        applyColors();
    QLabel::changeEvent(event);
}

void BevelPanel::setElideLongText(bool on)
{
    m_elide = on;
    update();
}

int BevelPanel::textWidth() const
{
    return fontMetrics().size(Qt::TextSingleLine | Qt::TextHideMnemonic, text()).width();
}

void BevelPanel::setReadableWhenDisabled(bool on)
{
    m_readableWhenDisabled = on;
    update();
}

// Disabled with an own colour, the text keeps that hue at alpha 128 of 255, about half. Without an
// own colour it uses the palette's disabled text colour. Readable-when-disabled takes the active
// colour instead of either.
QColor BevelPanel::drawnTextColor() const
{
    if (isEnabled())
        return textColor();
    if (m_readableWhenDisabled)
        return m_text.isValid() ? m_text : palette().color(QPalette::Active, QPalette::WindowText);
    QColor pen = textColor();
    if (m_text.isValid())
        pen.setAlpha(128);
    else
        pen = palette().color(QPalette::Disabled, QPalette::WindowText);
    return pen;
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    // The text area is the contents inset by the margin, plus one more pixel on the left and
    // right.
    QRect r = contentsRect().adjusted(margin() + 1, margin(), -margin() - 1, -margin());
    // Hiding mnemonics draws "&&" as one "&" and a lone "&" as nothing, with no underline.
    int flags = int(alignment()) | Qt::TextHideMnemonic;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    p.setPen(drawnTextColor());
    p.setFont(font());
    QPixmap pm = pixmap();
    if (!pm.isNull() && !isEnabled()) {
        // Pictures grey with the text.
        QStyleOption opt;
        opt.initFrom(this);
        pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
    }
    if (!pm.isNull()) {
        // The device-independent size keeps a high-DPI picture at its logical size, centred in the
        // contents rather than in the text area.
        const QSize size = pm.deviceIndependentSize().toSize();
        QRect target(QPoint(0, 0), size);
        target.moveCenter(contentsRect().center());
        p.drawPixmap(target, pm);
    }
    QString shown = text();
    // Elision applies only to single-line text, and textWidth measures the same hidden-mnemonic
    // form the flags draw, so the check and the drawing agree.
    if (m_elide && !wordWrap() && textWidth() > r.width()) {
        // Cut the text as shown ("&&" is one "&"), then keep "&" doubled.
        QString plain = shown;
        plain.replace(QLatin1String("&&"), QLatin1String("&"));
        shown = fontMetrics().elidedText(plain, Qt::ElideRight, r.width());
        shown.replace(QLatin1String("&"), QLatin1String("&&"));
    }
    p.drawText(r, flags, shown);
}
