/*
 * Places, sizes and sets up secondary windows, and provides the move handle of borderless ones.
 * centreOnScreen sizes a window to its contents and hands it to placeOnScreen. That function picks
 * a screen, shrinks the window to the screen's free area (no smaller than its minimum size) and
 * lets keptOnScreen clamp the final corner. MoveHandle moves its window by the distance the
 * pointer travels from where it was pressed.
 */
#include "ui/widgets/WindowSupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace WindowSupport {

void centreOnScreen(QWidget* window)
{
    // Sized first, so the frame that placeOnScreen centres has the size of the contents.
    window->adjustSize();
    placeOnScreen(window);
}

void placeOnScreen(QWidget* window, const QPoint* topLeft)
{
    QScreen* screen = nullptr;
    if (topLeft) {
        // The screen is chosen by the centre of the rectangle the window would cover, then by the
        // corner itself, then by the window's own screen, then the primary one.
        const QRect wanted(*topLeft, window->frameGeometry().size());
        screen = QGuiApplication::screenAt(wanted.center());
        if (!screen)
            screen = QGuiApplication::screenAt(*topLeft);
    }
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all there is nothing to fit to, so only the requested corner is applied.
    if (!screen) {
        if (topLeft)
            window->move(*topLeft);
        return;
    }
    const QRect free = screen->availableGeometry();
    // Larger than the screen (a small screen, or a large scale factor): as
    // small as the window allows, so that as much of it as can be shows.
    const QSize decoration = window->frameGeometry().size() - window->size();
    // Example: a 1000x900 client area with 30 pixels of title bar, in a free area 800 high, is
    // bounded to 1000x770 and then raised back to any larger minimum size.
    const QSize fitting = window->size().boundedTo(free.size() - decoration).expandedTo(window->minimumSize());
    if (fitting != window->size())
        window->resize(fitting);
    const QSize frame = window->frameGeometry().size();
    const QPoint wanted = topLeft ? *topLeft
                                  : QPoint(free.left() + (free.width() - frame.width()) / 2,
                                           free.top() + (free.height() - frame.height()) / 2);
    window->move(keptOnScreen(QRect(wanted, frame), free));
}

QPoint keptOnScreen(const QRect& frame, const QRect& free)
{
    // Example: with a free area from 0 to 1919, a frame 800 wide at x 1500 gives min(1500, 1120) =
    // 1120. A frame 2000 wide gives min(1500, -80), which is raised to the left edge, 0.
    const int x = qMax(free.left(), qMin(frame.left(), free.right() + 1 - frame.width()));
    const int y = qMax(free.top(), qMin(frame.top(), free.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void clearToolTips(QWidget* window)
{
    window->setToolTip(QString());
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children)
        w->setToolTip(QString());
}

void clearToolTipsWhenOff(QWidget* window, bool toolTipsOn)
{
    if (!toolTipsOn)
        clearToolTips(window);
}

QFrame* raisedFrame(QWidget* window)
{
    auto* frame = new QFrame(window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return frame;
}

void makeHeading(QWidget* label, int pointDelta)
{
    QFont f = label->font();
    f.setBold(true);
    // pointSize() is -1 for a font given in pixels, so such a font is only made bold.
    if (f.pointSize() > 0)
        f.setPointSize(f.pointSize() + pointDelta);
    label->setFont(f);
}

QDialogButtonBox* actionAndCancel(QDialog* dialog, QPushButton* action)
{
    action->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* box = new QDialogButtonBox(dialog);
    box->addButton(action, QDialogButtonBox::AcceptRole);
    box->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}

} // namespace WindowSupport

MoveHandle::MoveHandle(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PAN_MOVE"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::SizeAllCursor);
    setAccessibleName(tr("Move the window"));
    setFixedSize(sizeHint());
}

void MoveHandle::mousePressEvent(QMouseEvent* event)
{
    // The press point in the handle's own coordinates. The handle moves with the window, so the
    // point stays under the pointer while dragging.
    m_origin = event->position().toPoint();
}

void MoveHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    QWidget* w = window();
    w->move(w->pos() + event->position().toPoint() - m_origin);
}

void MoveHandle::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QLabel::enterEvent(event);
}

void MoveHandle::leaveEvent(QEvent* event)
{
    m_hover = false;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    QLabel::leaveEvent(event);
}

void MoveHandle::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Four arrows pointing away from the middle: the usual "move" picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_hover ? QColor(0, 0, 160) : palette().color(QPalette::WindowText), 1.4));
    const QPointF c = QRectF(rect()).center();
    // At the fixed 22 pixels the arrows reach 7 pixels from the centre, leaving 4 pixels clear at
    // each side.
    const qreal r = width() / 2.0 - 4;
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    const qreal a = 3;
    for (const QPointF dir : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        const QPointF tip = c + dir * r;
        // The perpendicular of each direction. Each arrowhead's two strokes run 3 pixels back
        // along the arrow and 3 pixels to either side of it.
        const QPointF normal(dir.y(), dir.x());
        p.drawLine(tip, tip - dir * a + normal * a);
        p.drawLine(tip, tip - dir * a - normal * a);
    }
}
