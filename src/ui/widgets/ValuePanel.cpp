#include "ui/widgets/ValuePanel.h"

#include "ui/widgets/AccessibleWidgets.h"

#include <QMouseEvent>

ValuePanel::ValuePanel(const QString& caption, QWidget* parent)
    : BevelPanel(parent)
    , m_caption(caption)
{
    AccessibleWidgets::install();
}

QString ValuePanel::spokenText() const
{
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
    Q_EMIT released(event->button());
}

void ValuePanel::leaveEvent(QEvent* event)
{
    Q_EMIT left();
    BevelPanel::leaveEvent(event);
}
