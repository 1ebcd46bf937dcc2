#include "ui/widgets/AccessibleWidgets.h"

#include "ui/widgets/PanelButton.h"
#include "ui/widgets/ValuePanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class PanelButtonAccessible : public QAccessibleWidget
{
public:
    explicit PanelButtonAccessible(PanelButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? button()->text().remove(QLatin1Char('&')) : name;
        }
        return QAccessibleWidget::text(t);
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
            button()->click();
    }

private:
    PanelButton* button() const { return static_cast<PanelButton*>(widget()); }
};

class ValuePanelAccessible : public QAccessibleWidget
{
public:
    explicit ValuePanelAccessible(ValuePanel* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? static_cast<ValuePanel*>(widget())->spokenText() : own;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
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
