/*
 * Keeps a button's choice in a dynamic property and reports it to assistive technology. The first
 * `markSelectable` installs a factory that answers only for buttons carrying that property. The
 * interface it makes reads the property afresh at each state query, so later calls need only
 * update the property and announce the change.
 */
#include "shell/kit/Selectable.h"

#include "shell/kit/Mnemonic.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

namespace kestrava {

namespace {

constexpr const char* property = "kitSelected";

// A push button whose state says whether it is the current choice.
class SelectableButton : public QAccessibleWidget {
public:
    explicit SelectableButton(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = widget()->property(property).toBool();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Mnemonic::shown(static_cast<QAbstractButton*>(widget())->text());
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QAbstractButton*>(widget())->click();
    }
};

QAccessibleInterface* selectable(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    // An invalid property means the button was never marked; null leaves the object to Qt's other
    // factories.
    if (!button || !button->property(property).isValid())
        return nullptr;
    return new SelectableButton(button);
}

} // namespace

void markSelectable(QAbstractButton& button, bool selected)
{
    static const bool installed = [] {
        QAccessible::installFactory(selectable);
        return true;
    }();
    Q_UNUSED(installed);
    // A button without the property reads as false, so marking it unselected for the first time
    // announces nothing.
    const bool was = button.property(property).toBool();
    button.setProperty(property, selected);
    if (was != selected && QAccessible::isActive()) {
        QAccessible::State changed;
        // The bits of this event name what changed, not the new value, so `selected` is set for a
        // deselection too.
        changed.selected = true;
        QAccessibleStateChangeEvent event(&button, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace kestrava
