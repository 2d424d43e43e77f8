#pragma once

#include "model/UserError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace kestrava {

// One request to an outside service.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString bodyFile; // uploaded from this file instead of `body` when set
    std::chrono::milliseconds timeout{60'000}; // the longest wait with no data moving
    // The transfer stops, and the answer is refused, once this many bytes of its body have arrived.
    std::optional<qint64> bodyLimit;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const; // empty when absent
    bool hasHeader(const QByteArray& name) const;
};

// The final answer; a redirect is an answer too, never followed.
struct HttpReply {
    int status = 0; // 0 when the answer was not HTTP
    QByteArray body;
    QByteArray location; // the Location header, when the answer has one
};

// No answer came: the service could not be reached, the transfer stalled, or the request
// could not be sent.
class TransportError : public UserError {
public:
    enum class Kind { timedOut, hostNotFound, unreachable, insecure, unsendable, unreadableBody, tooLarge };

    explicit TransportError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Requests to outside services (no cookies, no cache, redirects refused) and the requests of the
// hosted service. Main thread only.
class VudovaHTTP {
public:
    VudovaHTTP() = delete;

    // Sends the request once, on a connection of its own (nothing is sent again when the
    // connection drops), and awaits the whole answer, whatever its status. Throws
    // TransportError when no answer arrives (a header with control characters included) and
    // Cancelled when the token stops.
    static QCoro::Task<HttpReply> perform(HttpRequest request, std::stop_token token);

    // The body of a 2xx answer; any other answer throws the PlannerError of its status. An answer
    // is refused as too large past a few megabytes unless the request sets its own limit.
    static QCoro::Task<QByteArray> send(HttpRequest request, std::stop_token token);

    // The hosted service's request to `path` ("plan", "device/exchange", ...).
    static HttpRequest hostedRequest(const QString& path, const QByteArray& data, const std::optional<QString>& token);

    // Sends `hostedRequest(path, data, token)` with `send`.
    static QCoro::Task<QByteArray> kestrava(
        QString path, QByteArray data, std::optional<QString> token, std::stop_token stop);

    // The hosted service's base address: KESTRAVA_SERVICE_URL when set and allowed, else the real one.
    static QUrl serviceAddress();

    // The address in the environment variable `variable` when it is an https address, or an http
    // address of this computer; otherwise `fallback`.
    static QUrl baseAddress(const char* variable, const QUrl& fallback);
};

} // namespace kestrava
