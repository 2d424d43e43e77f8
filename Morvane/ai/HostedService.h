#pragma once

#include "base/Json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>
#include <stop_token>

namespace kestrava {

// Announces every hosted answer 401 to a call that carried a session token: the service no
// longer knows that session. Main thread only.
class SessionRefusals final : public QObject {
    Q_OBJECT

public:
    static SessionRefusals& instance();

Q_SIGNALS:
    void refused(const QString& token);

private:
    SessionRefusals() = default;
};

// The calls of the maker's hosted service, each a POST of a JSON body through
// VudovaHTTP::kestrava: the reply body of a 2xx answer; a 401 throws PlannerError::signedOut
// (and, when the call carried a session token, is announced by SessionRefusals), a refusal with
// an "error" text PlannerError::api of that text, transport failures pass as they are. Main
// thread only.
class HostedService {
public:
    HostedService() = delete;

    // "plan": the plan request payload, with the session token.
    static QCoro::Task<QByteArray> plan(QByteArray payload, QString token, std::stop_token stop);

    // "video": a storyboard request, with the session token.
    static QCoro::Task<QByteArray> video(QByteArray request, QString token, std::stop_token stop);

    // "direct-shots": {"model", "ticket" (only when given), "movie"}; the ticket replaces the
    // bearer token, which is sent only without one.
    static QCoro::Task<QByteArray> directShots(QString model, std::optional<QString> ticket, Json movie,
        std::optional<QString> token, std::stop_token stop);

    // The body of a "direct-shots" request.
    static QByteArray directShotsBody(const QString& model, const std::optional<QString>& ticket, const Json& movie);

    // "me": the signed-in account, with the session token.
    static QCoro::Task<QByteArray> me(QString token, std::stop_token stop);

    // "device": a new device sign-in, without a token.
    static QCoro::Task<QByteArray> device(std::stop_token stop);

    // "device/exchange": {"secret": secret}, without a token.
    static QCoro::Task<QByteArray> exchange(QString secret, std::stop_token stop);

    // "logout" with the token being given up.
    static QCoro::Task<void> logout(QString token, std::stop_token stop);
};

} // namespace kestrava
