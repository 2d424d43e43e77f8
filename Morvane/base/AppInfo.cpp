/*
 * Decides from the environment and the arguments whether a run is isolated; without an application
 * object only KESTRAVA_ISOLATED, set to exactly 1, counts.
 */
#include "base/AppInfo.h"

#include <QCoreApplication>

namespace kestrava {

bool AppInfo::isolatedSession()
{
    return isolatedSession(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList{});
}

bool AppInfo::isolatedSession(const QStringList& arguments)
{
    return qEnvironmentVariable("KESTRAVA_ISOLATED") == QLatin1String("1")
        || arguments.contains(QStringLiteral("--snapshot"));
}

} // namespace kestrava
