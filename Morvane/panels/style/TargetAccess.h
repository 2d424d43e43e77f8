#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kestrava {

// A target on the canvas that screen readers can move by named actions, with a value that says where it is.
class TargetAccess {
public:
    virtual ~TargetAccess() = default;
    virtual QStringList actions() const = 0;
    virtual void act(const QString& action) = 0;
    virtual QString where() const = 0;

    // Makes the accessible interface of `widget` (a TargetAccess) offer its actions; call it before it is named.
    static void install(QWidget& widget);
};

} // namespace kestrava
