#include "panels/script/SceneLine.h"

#include <cmath>

namespace kestrava {

QString SceneLine::number(int number)
{
    return QString::asprintf("%02d", number);
}

QString SceneLine::duration(double seconds)
{
    return QString::asprintf("%.1fs", std::isfinite(seconds) ? seconds : 0.0);
}

QString SceneLine::actionSymbol(StepAction::Kind kind)
{
    switch (kind) {
    case StepAction::Kind::hover:
        return QStringLiteral("cursorarrow.rays");
    case StepAction::Kind::click:
        return QStringLiteral("cursorarrow.click");
    case StepAction::Kind::type:
        return QStringLiteral("keyboard");
    case StepAction::Kind::scroll:
        return QStringLiteral("arrow.up.and.down");
    case StepAction::Kind::wait:
        return QStringLiteral("clock");
    case StepAction::Kind::zoom:
        return QStringLiteral("plus.magnifyingglass");
    case StepAction::Kind::navigate:
        break;
    }
    return QStringLiteral("globe");
}

std::optional<QUuid> SceneLine::droppedScene(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace kestrava
