#pragma once

#include <QLabel>
#include <QPoint>

class QFrame;
class QWidget;

// Small things every entry dialog does the same way.
namespace DialogSupport {

// With tool tips switched off in the configuration, a window clears the tool
// tips of all its controls when it loads.
void clearToolTips(QWidget* window);

// Centres a top-level window on the screen it is on (or the primary one).
void centerOnScreen(QWidget* window);

// A dialog owned by the main window but not its child widget: disabling the
// main window while the dialog runs must not disable the dialog itself. The
// window system still keeps it above its owner.
void attachToOwner(QWidget* dialog, QWidget* owner);

// The raised frame that fills a borderless window and stands in for its
// missing title bar; the window's controls go inside it.
QFrame* raisedFrame(QWidget* window);

} // namespace DialogSupport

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
