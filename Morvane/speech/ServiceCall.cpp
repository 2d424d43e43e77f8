/*
 * Sends one HTTP request through a shared Qt network manager and returns the status and body for
 * the caller to judge. perform() checks the headers, starts the upload from memory or from a file,
 * and waits while a stop request can abort it. Afterwards it looks at cancellation first, then at
 * failures of the transfer, and only then reads the answer.
 */
#include "speech/ServiceCall.h"

#include "base/Cancelled.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace kestrava {

namespace {

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
// below 0x20 and be refused.
bool sendable(const QByteArray& value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

QNetworkAccessManager& network()
{
    static QNetworkAccessManager* manager = [] {
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        created->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        created->setCookieJar(nullptr);
        return created;
    }();
    return *manager;
}

// The coroutine resumes inside the reply's own signals: delete it from the event loop.
struct LaterDelete {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, LaterDelete>;

} // namespace

void ServiceRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    // A match in any letter case is overwritten and keeps the name as first written, so a header
    // set twice this way is sent once.
    for (auto& [key, current] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            current = value;
            return;
        }
    headers.emplace_back(name, value);
}

QByteArray ServiceRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TransportError::TransportError(const QString& description)
    : std::runtime_error(description.toStdString())
{
}

QCoro::Task<ServiceReply> perform(ServiceRequest request, std::stop_token token)
{
    throwIfCancelled(token);
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers) {
        if (!sendable(name) || !sendable(value))
            throw TransportError(QStringLiteral("The request holds characters that can’t be sent."));
        wire.setRawHeader(name, value);
    }
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wire.setTransferTimeout(static_cast<int>(request.timeout.count()));

    // Declared before the reply so that it is released after it; the reply reads from this file
    // while uploading.
    std::unique_ptr<QFile, LaterDelete> upload;
    ReplyPtr reply;
    if (!request.bodyFile.isEmpty()) {
        upload.reset(new QFile(request.bodyFile));
        if (!upload->open(QIODevice::ReadOnly))
            throw TransportError(QStringLiteral("The request body could not be read."));
        reply.reset(network().sendCustomRequest(wire, request.method, upload.get()));
    } else {
        reply.reset(network().sendCustomRequest(wire, request.method, request.body));
    }
    {
        // The stop may come from another thread, so the abort is queued to the reply's own.
        // Leaving the block unregisters the callback before the reply can go away.
        QNetworkReply* raw = reply.get();
        const std::stop_callback abortOnStop(
            token, [raw] { QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection); });
        co_await reply.get();
    }
    // An abort ends with the same OperationCanceledError as a timeout, so without this check a
    // cancelled request would be reported as timed out.
    throwIfCancelled(token);

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Codes below 200 are failures of the connection or the transfer; above, the server answered.
    if (error == QNetworkReply::OperationCanceledError)
        throw TransportError(QStringLiteral("The request timed out."));
    // A 404 arrives as ContentNotFoundError, above this limit, and is returned with its status.
    if ((error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) || !status.isValid())
        throw TransportError(reply->errorString());
    co_return ServiceReply{status.toInt(), reply->readAll()};
}

} // namespace kestrava
