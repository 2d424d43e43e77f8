#include "capture/EngineError.h"

namespace kestrava {

EngineError::EngineError(Kind kind, QString detail)
    : kind_(kind)
    , detail_(std::move(detail))
{
    what_ = description().toStdString();
}

EngineError EngineError::targetNotFound(const QString& target)
{
    return {Kind::targetNotFound, target};
}

EngineError EngineError::loadFailed(const QString& message)
{
    return {Kind::loadFailed, message};
}

EngineError EngineError::actionFailed(const QString& message)
{
    return {Kind::actionFailed, message};
}

EngineError EngineError::loadTimedOut()
{
    return {Kind::loadTimedOut, {}};
}

QString EngineError::description() const
{
    switch (kind_) {
    case Kind::targetNotFound:
        return QStringLiteral("No visible element matches “") + detail_ + QStringLiteral("”.");
    case Kind::loadFailed:
        return QStringLiteral("The page did not load: ") + detail_;
    case Kind::actionFailed:
        return detail_;
    case Kind::loadTimedOut:
        break;
    }
    return QStringLiteral("The page took longer than 20 seconds to load.");
}

} // namespace kestrava
