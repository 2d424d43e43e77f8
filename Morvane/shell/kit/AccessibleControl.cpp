#include "shell/kit/AccessibleControl.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace kestrava {

namespace {

constexpr const char* property = "kitAccessibleControl";

// The description, owned by the widget it describes.
class Described final : public QObject {
public:
    Described(QWidget& widget, AccessibleControl control)
        : QObject(&widget)
        , control(std::move(control))
    {
    }

    AccessibleControl control;
};

class Access final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    Access(QWidget* widget, const AccessibleControl& control)
        : QAccessibleWidget(widget, control.role)
        , control_(control)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && control_.range)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && control_.value)
            return control_.value();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        for (const auto& [name, act] : control_.actions)
            names.append(name);
        return names;
    }

    void doAction(const QString& name) override
    {
        for (const auto& [named, act] : control_.actions)
            if (named == name) {
                if (widget()->isEnabled())
                    act();
                return;
            }
        QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return control_.range->current(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (widget()->isEnabled())
            control_.range->set(std::clamp(value.toDouble(), control_.range->minimum, control_.range->maximum));
    }
    QVariant maximumValue() const override { return control_.range->maximum; }
    QVariant minimumValue() const override { return control_.range->minimum; }
    QVariant minimumStepSize() const override { return control_.range->step; }

private:
    const AccessibleControl& control_;
};

QAccessibleInterface* described(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    auto* description = widget->property(property).value<QObject*>();
    auto* found = dynamic_cast<Described*>(description);
    return found ? new Access(widget, found->control) : nullptr;
}

} // namespace

void AccessibleControl::install(QWidget& widget, AccessibleControl control)
{
    static const bool installed = [] {
        QAccessible::installFactory(described);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(property, QVariant::fromValue<QObject*>(new Described(widget, std::move(control))));
}

} // namespace kestrava
