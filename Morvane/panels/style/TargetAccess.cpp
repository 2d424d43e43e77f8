/*
 * Gives marked widgets an accessible interface whose value and actions come from their
 * TargetAccess side, through a factory that install() registers with Qt.
 */
#include "panels/style/TargetAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace kestrava {

namespace {

constexpr const char* property = "canvasTarget";

class Access : public QAccessibleWidget {
public:
    Access(QWidget* widget, TargetAccess& target)
        : QAccessibleWidget(widget, QAccessible::Grip)
        , target_(target)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return target_.where();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return target_.actions(); }
    void doAction(const QString& action) override
    {
        // A request by name is carried out only if the widget is enabled and offers that action at
        // this moment; otherwise it is ignored.
        if (widget()->isEnabled() && target_.actions().contains(action))
            target_.act(action);
    }

private:
    TargetAccess& target_;
};

QAccessibleInterface* target(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Qt may ask the factory about objects of other kinds, and returning null leaves those to
    // other factories.
    if (!widget || !widget->property(property).toBool())
        return nullptr;
    auto* access = dynamic_cast<TargetAccess*>(widget);
    return access ? new Access(widget, *access) : nullptr;
}

} // namespace

void TargetAccess::install(QWidget& widget)
{
    // The static initialiser registers the factory once, however many widgets are installed; the
    // property is set on each.
    static const bool installed = [] {
        QAccessible::installFactory(target);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(property, true);
}

} // namespace kestrava
