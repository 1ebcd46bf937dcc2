#include "ui/widgets/WindowSupport.h"

#include <QFrame>
#include <QRect>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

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

void attachToOwner(QWidget* dialog, QWidget* owner)
{
    if (!owner)
        return;
    QWidget* top = owner->window();
    dialog->winId(); // creates the native window so it can name its owner
    if (dialog->windowHandle() && top->windowHandle())
        dialog->windowHandle()->setTransientParent(top->windowHandle());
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

} // namespace WindowSupport
