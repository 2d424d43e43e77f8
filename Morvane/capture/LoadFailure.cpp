#include "capture/LoadFailure.h"

namespace kestrava {

namespace {

// The engine's network error numbers (its net::ERR_* list).
constexpr int timedOut = -7;
constexpr int connectionRefused = -102;
constexpr int nameNotResolved = -105;
constexpr int internetDisconnected = -106;
constexpr int connectionTimedOut = -118;
constexpr int firstCertificateError = -299;
constexpr int lastCertificateError = -200;

} // namespace

QString LoadFailure::message(int code, const QString& engineMessage, const QUrl& url)
{
    const QString host = url.host().isEmpty() ? url.toDisplayString() : url.host();
    switch (code) {
    case nameNotResolved:
        return QStringLiteral("No server called %1 could be found.").arg(host);
    case connectionRefused:
        return QStringLiteral("%1 refused the connection.").arg(host);
    case timedOut:
    case connectionTimedOut:
        return QStringLiteral("%1 took too long to answer.").arg(host);
    case internetDisconnected:
        return QStringLiteral("%1 cannot be reached while this computer is offline.").arg(host);
    default:
        break;
    }
    if (code >= firstCertificateError && code <= lastCertificateError)
        return QStringLiteral("The security certificate of %1 is not valid.").arg(host);
    if (engineMessage.startsWith(QStringLiteral("net::")) || engineMessage.isEmpty())
        return QStringLiteral("The connection to %1 failed.").arg(host);
    return engineMessage;
}

} // namespace kestrava
