#pragma once

#include "model/ShotPlan.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

namespace kestrava {

// The names and values the scene controls show for a directed shot.
struct ShotNames {
    // inherit is "Template"; another move is the camera template of its stored name.
    static QString camera(ShotPlan::Camera camera);
    static QString framing(ShotPlan::Framing framing);
    static QString transition(ShotPlan::Transition transition);
    static QString title(ShotPlan::Title title);
    // The undo group of a control on a scene: its key followed by the scene id in upper-case hexadecimal.
    static QString group(const QString& key, const QUuid& scene);
    // The focus point for a pointer at `at` on a picture of `size`, each axis clamped to 0...1.
    static QPointF focus(QPointF at, QSizeF size);
    // "40%, 72%": whole percents, the fraction dropped.
    static QString focusValue(double x, double y);
    static QString percent(double fraction);
};

} // namespace kestrava
