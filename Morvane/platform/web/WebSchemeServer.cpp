#include "platform/web/WebSchemeServer.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

namespace kestrava {

void WebSchemeServer::requestStarted(QWebEngineUrlRequestJob* job)
{
    const SchemeReply reply = responder_(job->requestUrl());
    QByteArray contentType = reply.mimeType;
    if (!reply.charset.isEmpty())
        contentType += ";charset=" + reply.charset;
    // The job owns nothing; the buffer goes when the job does.
    auto* body = new QBuffer(job);
    body->setData(reply.body);
    body->open(QIODevice::ReadOnly);
    job->reply(contentType, body);
}

} // namespace kestrava
