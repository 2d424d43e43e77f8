#include "shell/kit/ActionSymbol.h"

namespace kestrava {

QString ActionSymbol::of(StepAction::Kind kind)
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

} // namespace kestrava
