#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <stdexcept>
#include <stop_token>
#include <utility>
#include <vector>

namespace kestrava {

// One request to an outside service, built by its client.
struct ServiceRequest {
    QByteArray method = "GET";
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString bodyFile; // uploaded from this file instead of `body` when set
    std::chrono::milliseconds timeout{60'000}; // the longest wait with no data moving

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
};

// The final answer; redirects are handed back, never followed.
struct ServiceReply {
    int status = 0; // 0 when the answer was not HTTP
    QByteArray body;
};

// The service could not be reached or the transfer broke off; carries a sentence for the user.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const QString& description);
    QString description() const { return QString::fromUtf8(what()); }
};

// Sends `request` and awaits the whole answer. Throws TransportError when no answer
// arrives (or a header value holds control characters), Cancelled when the token stops.
QCoro::Task<ServiceReply> perform(ServiceRequest request, std::stop_token token);

} // namespace kestrava
