/*
 * Event filter that turns a bare F1 press into a request for a help page, chosen from the window
 * the key was pressed in. Help lookups go through the table in HelpPages, and the page is opened
 * by the injected opener.
 */
#include "platform/HelpKey.h"

#include "platform/HelpPages.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

bool manualKnows(const QString& name)
{
    for (const HelpPage& p : helpPages()) {
        // Skips the contents entry, so a window with an empty object name is not counted as known
        // and the walk goes on to its owner.
        if (*p.name && name == QLatin1String(p.name))
            return true;
    }
    return false;
}

} // namespace

HelpKeyFilter::HelpKeyFilter(Opener opener, QObject* parent)
    : QObject(parent)
    , m_opener(opener ? std::move(opener) : Opener(openHelpPage))
{
}

QString HelpKeyFilter::pageFor(QWidget* widget)
{
    // Each step goes to the window of the parent widget. For a message box over a dialog, the walk
    // reaches the dialog.
    for (QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString name = w->objectName();
        if (name == QLatin1String("FRM_MAIN"))
            return {};
        if (manualKnows(name))
            return name;
    }
    return {};
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+F1 and its neighbours are the program shortcuts; only the bare
    // key asks for help, once per press.
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // An auto-repeated F1 is still consumed but opens nothing, so holding the key opens one page.
    if (!key->isAutoRepeat())
        m_opener(pageFor(widget));
    // Returning true keeps F1 from reaching the widget.
    return true;
}
