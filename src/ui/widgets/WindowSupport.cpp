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

#include <xcb/xcb.h>

#include <cstdlib>

namespace WindowSupport {

void centreOnScreen(QWidget* window)
{
    window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    window->move(free.left() + (free.width() - window->frameGeometry().width()) / 2,
                 free.top() + (free.height() - window->frameGeometry().height()) / 2);
}

QPoint keptOnScreen(const QRect& frame, const QRect& free)
{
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

void keepOffTaskBar(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window->isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    // Set before the window is mapped; the window system keeps the states it
    // does not manage itself when it maps the window.
    const xcb_atom_t skip[2] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(c);
}

void attachToOwner(QWidget* dialog, QWidget* owner)
{
    if (!owner)
        return;
    QWidget* top = owner->window();
    dialog->winId(); // creates the native window so it can name its owner
    if (dialog->windowHandle() && top->windowHandle())
        dialog->windowHandle()->setTransientParent(top->windowHandle());
    keepOffTaskBar(dialog);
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
    const qreal r = width() / 2.0 - 4;
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    const qreal a = 3;
    for (const QPointF dir : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        const QPointF tip = c + dir * r;
        const QPointF normal(dir.y(), dir.x());
        p.drawLine(tip, tip - dir * a + normal * a);
        p.drawLine(tip, tip - dir * a - normal * a);
    }
}
