#pragma once

#include <QColor>
#include <QFrame>

// A sunken panel filled from the left to a percentage (0 to 100), with the
// percentage written in its middle while it is above 0.
class FloodBar : public QFrame
{
    Q_OBJECT
public:
    explicit FloodBar(QWidget* parent = nullptr);

    void setPercent(int percent);   // clamped to 0..100
    int percent() const { return m_percent; }

    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fill; }
    void setShowText(bool show);

    QSize sizeHint() const override { return QSize(120, 18); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
    QColor m_fill = QColor(0, 0, 128);
    bool m_showText = true;
};
