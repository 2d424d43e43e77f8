/*
 * Formats scene numbers and durations as text and reads a scene id from dropped text.
 */
#include "panels/script/SceneLine.h"

#include <cmath>

namespace kestrava {

QString SceneLine::number(int number)
{
    return QString::asprintf("%02d", number);
}

QString SceneLine::duration(double seconds)
{
    // Infinite or not-a-number lengths show as "0.0s".
    return QString::asprintf("%.1fs", std::isfinite(seconds) ? seconds : 0.0);
}

std::optional<QUuid> SceneLine::droppedScene(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace kestrava
