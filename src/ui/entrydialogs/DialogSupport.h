#pragma once

#include "ui/widgets/WindowSupport.h"

#include <QLabel>
#include <QPoint>

// The move handle PAN_MOVE of the borderless notes windows: drag it to move
// the window.
class MoveHandle : public QLabel
{
    Q_OBJECT
public:
    explicit MoveHandle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(22, 22); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_origin;
    bool m_hover = false;
};
