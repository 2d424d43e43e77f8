/*
 * Posts JSON to the hosted service and returns the raw reply bodies. The public coroutines choose
 * a path, a body and perhaps a token, and all go through call(), the one place that notices a
 * refused session. It announces the refusal through the shared SessionRefusals object before the
 * error travels on to the caller.
 */
#include "ai/HostedService.h"

#include "model/PlannerError.h"
#include "model/VudovaHTTP.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// Calls without parameters still post a valid JSON object.
const QByteArray emptyObject = QByteArrayLiteral("{}");

QByteArray compact(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

QCoro::Task<QByteArray> call(QString path, QByteArray body, std::optional<QString> token, std::stop_token stop)
{
    QByteArray reply;
    try {
        // `token` is not moved here because the handler below still needs it.
        reply = co_await VudovaHTTP::kestrava(std::move(path), std::move(body), token, stop);
    } catch (const PlannerError& error) {
        // Without a token there is no session to name, so nothing is announced. Directly connected
        // slots run before the rethrow, and listeners have therefore reacted by the time the
        // caller sees the error.
        if (token && error.kind() == PlannerError::Case::signedOut)
            Q_EMIT SessionRefusals::instance().refused(*token);
        throw;
    }
    co_return reply;
}

} // namespace

SessionRefusals& SessionRefusals::instance()
{
    static SessionRefusals refusals;
    return refusals;
}

QCoro::Task<QByteArray> HostedService::plan(QByteArray payload, QString token, std::stop_token stop)
{
    co_return co_await call(u"plan"_s, std::move(payload), std::move(token), stop);
}

QCoro::Task<QByteArray> HostedService::video(QByteArray request, QString token, std::stop_token stop)
{
    co_return co_await call(u"video"_s, std::move(request), std::move(token), stop);
}

QByteArray HostedService::directShotsBody(const QString& model, const std::optional<QString>& ticket, const Json& movie)
{
    Json body = Json::object();
    putJson(body, "model", model);
    putJson(body, "ticket", ticket);
    body["movie"] = movie;
    return compact(body);
}

QCoro::Task<QByteArray> HostedService::directShots(QString model, std::optional<QString> ticket, Json movie,
    std::optional<QString> token, std::stop_token stop)
{
    const QByteArray body = directShotsBody(model, ticket, movie);
    // Worked out before the co_await: g++ 12 destroys temporaries of a conditional inside one twice.
    std::optional<QString> bearer;
    // With a ticket the bearer stays empty, so a 401 to such a call is not announced and leaves
    // the user's session in place.
    if (!ticket)
        bearer = std::move(token);
    co_return co_await call(u"direct-shots"_s, body, std::move(bearer), stop);
}

QCoro::Task<QByteArray> HostedService::me(QString token, std::stop_token stop)
{
    co_return co_await call(u"me"_s, emptyObject, std::move(token), stop);
}

QCoro::Task<QByteArray> HostedService::device(std::stop_token stop)
{
    co_return co_await call(u"device"_s, emptyObject, std::nullopt, stop);
}

QCoro::Task<QByteArray> HostedService::exchange(QString secret, std::stop_token stop)
{
    Json body = Json::object();
    // No session exists yet at this point; the secret from the "device" reply identifies the
    // sign-in.
    putJson(body, "secret", secret);
    co_return co_await call(u"device/exchange"_s, compact(body), std::nullopt, stop);
}

QCoro::Task<void> HostedService::logout(QString token, std::stop_token stop)
{
    // The reply body is dropped: returning without an exception is the whole result.
    co_await call(u"logout"_s, emptyObject, std::move(token), stop);
}

} // namespace kestrava
