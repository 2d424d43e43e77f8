#include "shell/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

namespace kestrava {

namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");
// A program still starting answers once its event loop runs.
constexpr int handOverTimeout = 20000;

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

SingleInstance::Start SingleInstance::claim(const QList<QUrl>& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Start::alone;
    if (bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)
        && bus.registerService(serviceName))
        return Start::first;
    bus.unregisterObject(objectPath);
    QStringList uris;
    for (const QUrl& file : files)
        uris.append(file.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, applicationInterface,
        uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (uris.isEmpty())
        call << QVariantMap();
    else
        call << uris << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, handOverTimeout);
    return reply.type() == QDBusMessage::ReplyMessage ? Start::handedOver : Start::alone;
}

bool SingleInstance::callerAllowed()
{
    if (!calledFromDBus())
        return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid())
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only this user's programs may call Kestrava."));
    return false;
}

void SingleInstance::Activate(const QVariantMap&)
{
    if (callerAllowed())
        Q_EMIT activated();
}

void SingleInstance::Open(const QStringList& uris, const QVariantMap&)
{
    if (!callerAllowed())
        return;
    QList<QUrl> files;
    for (const QString& uri : uris)
        if (const QUrl url(uri, QUrl::StrictMode); url.isLocalFile())
            files.append(url);
    Q_EMIT opened(files);
}

} // namespace kestrava
