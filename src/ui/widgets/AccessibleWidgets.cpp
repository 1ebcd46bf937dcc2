#include "ui/widgets/AccessibleWidgets.h"

#include "ui/widgets/PanelButton.h"
#include "ui/widgets/PictureCheckBox.h"
#include "ui/widgets/ValuePanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

namespace {

// A screen reader's press or toggle answers at once: the click runs from the
// event loop after the reply has gone, as Qt's own push buttons do it. A
// click that opens a blocking window would otherwise hold the screen reader
// until that window closes.
template <class Widget, class Press>
void pressLater(Widget* widget, Press press)
{
    QTimer::singleShot(0, widget, [widget, press] {
        if (widget->isEnabled()) // not locked or closed meanwhile
            press(widget);
    });
}

// An accessible name set on the widget wins; otherwise the widget's own.
class NamedAccessible : public QAccessibleWidget
{
public:
    NamedAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString own = widget()->accessibleName();
        return own.isEmpty() ? ownName() : own;
    }

protected:
    virtual QString ownName() const = 0;
};

class PanelButtonAccessible : public NamedAccessible
{
public:
    explicit PanelButtonAccessible(PanelButton* button)
        : NamedAccessible(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {pressAction()};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            pressLater(static_cast<PanelButton*>(widget()), [](PanelButton* b) { b->click(); });
    }

protected:
    QString ownName() const override { return static_cast<PanelButton*>(widget())->text().remove(QLatin1Char('&')); }
};

class ValuePanelAccessible : public NamedAccessible
{
public:
    explicit ValuePanelAccessible(ValuePanel* panel)
        : NamedAccessible(panel, QAccessible::StaticText)
    {
    }

    QStringList actionNames() const override
    {
        auto* panel = static_cast<ValuePanel*>(widget());
        if (!panel->activeLink() || !panel->isEnabled())
            return {};
        return {pressAction()};
    }

    QAccessible::Role role() const override
    {
        // An empty link panel opens nothing: it is read as text.
        return static_cast<ValuePanel*>(widget())->activeLink() ? QAccessible::Link : QAccessible::StaticText;
    }

    void doAction(const QString& action) override
    {
        auto* panel = static_cast<ValuePanel*>(widget());
        if (action == pressAction() && panel->activeLink() && panel->isEnabled())
            pressLater(panel, [](ValuePanel* p) {
                if (p->activeLink())
                    p->activate();
            });
    }

protected:
    QString ownName() const override { return static_cast<ValuePanel*>(widget())->spokenText(); }
};

// A check box whose toggle may open a window (Require Configuration
// Password): the screen reader's toggle answers before it runs.
class PictureCheckBoxAccessible : public NamedAccessible
{
public:
    explicit PictureCheckBoxAccessible(PictureCheckBox* box)
        : NamedAccessible(box, QAccessible::CheckBox)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = NamedAccessible::state();
        s.checkable = true;
        s.checked = box()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {toggleAction()};
    }

    void doAction(const QString& action) override
    {
        if (action == toggleAction() && widget()->isEnabled())
            pressLater(box(), [](PictureCheckBox* b) { b->toggle(); });
    }

protected:
    QString ownName() const override { return box()->text().remove(QLatin1Char('&')); }

private:
    PictureCheckBox* box() const { return static_cast<PictureCheckBox*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<PictureCheckBox*>(object))
        return new PictureCheckBoxAccessible(box);
    if (auto* button = qobject_cast<PanelButton*>(object))
        return new PanelButtonAccessible(button);
    if (auto* panel = qobject_cast<ValuePanel*>(object))
        return new ValuePanelAccessible(panel);
    return nullptr;
}

} // namespace

namespace AccessibleWidgets {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace AccessibleWidgets
