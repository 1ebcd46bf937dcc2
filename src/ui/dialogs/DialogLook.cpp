#include "DialogLook.h"

#include "ConfigRecord.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace DialogLook {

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

void placeAtMainCorner(QWidget* window, const QRect& mainGeometry)
{
    window->move(mainGeometry.topLeft());
}

void clearToolTips(QWidget* window)
{
    window->setToolTip(QString());
    for (QWidget* w : window->findChildren<QWidget*>())
        w->setToolTip(QString());
}

void applyToolTipSetting(QWidget* window, const CONFIG_RECORD& config)
{
    if (config.TOOL_TIPS == 0)
        clearToolTips(window);
}

void attachToOwner(QWidget* dialog, QWidget* owner)
{
    if (!owner)
        return;
    QWidget* top = owner->window();
    dialog->winId();
    if (dialog->windowHandle() && top->windowHandle())
        dialog->windowHandle()->setTransientParent(top->windowHandle());
}

void makeHeading(QWidget* label, int pointDelta)
{
    QFont f = label->font();
    f.setBold(true);
    if (f.pointSize() > 0)
        f.setPointSize(f.pointSize() + pointDelta);
    label->setFont(f);
}

} // namespace DialogLook
