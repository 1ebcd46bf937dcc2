#include "platform/OwnedWindows.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace OwnedWindows {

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

void keepTitleAndLinesWhole(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    // Title bars draw in a bold face; the window system's icon and buttons
    // take about as much again as a few lines are high.
    QFont bold = box->font();
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    int wanted = titleMetrics.horizontalAdvance(box->windowTitle()) + 6 * titleMetrics.height();
    // The box wraps a text wider than half a screen; its lines are laid out
    // by the program already, so each keeps its own line beside the icon.
    const QFontMetrics textMetrics(box->font());
    int widest = 0;
    for (const QString& line : box->text().split(QLatin1Char('\n')))
        widest = qMax(widest, textMetrics.horizontalAdvance(line));
    const int icon = box->iconPixmap().isNull() ? 0 : box->iconPixmap().deviceIndependentSize().toSize().width();
    wanted = qMax(wanted, widest + icon + 4 * textMetrics.height());
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace OwnedWindows
