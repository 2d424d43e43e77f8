#include "model/VudovaHTTP.h"

#include "base/Cancelled.h"
#include "base/Json.h"
#include "model/PlannerError.h"

#include <QBuffer>
#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>

#include <memory>
#include <string_view>
#include <vector>

namespace kestrava {

namespace {

const QUrl realServiceAddress(QStringLiteral("https://api.kestrava.app"));
const QUrl realGeminiAddress(QStringLiteral("https://generativelanguage.googleapis.com"));

// The most a chat, hosted or catalogue answer may hold.
constexpr qint64 textReplyLimit = 8 * 1024 * 1024;

QString describe(TransportError::Kind kind)
{
    switch (kind) {
    case TransportError::Kind::timedOut:
        return QStringLiteral("The server took too long to answer. Try again.");
    case TransportError::Kind::hostNotFound:
        return QStringLiteral("The server could not be found. Check your internet connection.");
    case TransportError::Kind::unreachable:
        return QStringLiteral("The server could not be reached. Check your internet connection.");
    case TransportError::Kind::insecure:
        return QStringLiteral("A secure connection to the server could not be made.");
    case TransportError::Kind::unsendable:
        return QStringLiteral("The request holds characters that can’t be sent.");
    case TransportError::Kind::unreadableBody:
        return QStringLiteral("The request’s upload file can’t be read.");
    case TransportError::Kind::tooLarge:
        return QStringLiteral("The server’s answer is larger than allowed.");
    }
    return {};
}

// Never keeps or sends a cookie.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool sendable(const QByteArray& value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool isLoopback(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The body as JSON; null when it does not read as JSON (or nests too deeply to read).
Json bodyJson(const QByteArray& body)
{
    try {
        return parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    } catch (const JsonError&) {
        return nullptr;
    }
}

// The "error" text of a JSON object whose values are all texts.
std::optional<QString> serviceMessage(const QByteArray& body)
{
    const Json object = bodyJson(body);
    if (!object.is_object())
        return std::nullopt;
    for (const auto& [key, value] : object.items())
        if (!value.is_string())
            return std::nullopt;
    const auto error = object.find("error");
    if (error == object.end())
        return std::nullopt;
    return QString::fromStdString(error->get<std::string>());
}

// What an unsuccessful answer asks of the user.
enum class Advice { checkKey, waitForLimit, checkCredit, tryLater };

// The "error" object of a provider's answer, alone or as the one element of a list (Gemini's
// OpenAI-compatible interface); null when there is none.
Json errorObject(const QByteArray& body)
{
    Json root = bodyJson(body);
    if (root.is_array() && root.size() == 1)
        root = Json(root[0]);
    const auto error = root.is_object() ? root.find("error") : root.end();
    if (!root.is_object() || error == root.end() || !error->is_object())
        return nullptr;
    return *error;
}

// Gemini's answer to a wrong key, which names no reason: an invalid argument with its own message.
bool isGeminiKeyRefusal(const QUrl& url, int status, const QByteArray& body)
{
    if (status != 400 || !sameOrigin(url, VudovaHTTP::baseAddress("KESTRAVA_GEMINI_URL", realGeminiAddress)))
        return false;
    const Json error = errorObject(body);
    const auto text = [&error](const char* key) {
        const auto value = error.is_object() ? error.find(key) : error.end();
        return value != error.end() && value->is_string() ? value->get<std::string>() : std::string();
    };
    return text("status") == "INVALID_ARGUMENT" && text("message") == "API key not valid. Please pass a valid API key.";
}

// The advice of the error code a provider names in its body, when it names a known one: the
// "code" and "type" of OpenAI's {"error": {...}}, the error "type" of Anthropic's, Google's
// "status" and the "reason" of its details (an object, or a one-element list of one on Gemini's
// OpenAI-compatible interface). The most specific name comes first.
std::optional<Advice> adviceOfCode(const QByteArray& body)
{
    static const std::pair<std::string_view, Advice> codes[] = {
        {"invalid_api_key", Advice::checkKey}, {"authentication_error", Advice::checkKey},
        {"permission_error", Advice::checkKey}, {"API_KEY_INVALID", Advice::checkKey},
        {"UNAUTHENTICATED", Advice::checkKey}, {"PERMISSION_DENIED", Advice::checkKey},
        {"insufficient_quota", Advice::checkCredit}, {"billing_error", Advice::checkCredit},
        {"rate_limit_exceeded", Advice::waitForLimit}, {"rate_limit_error", Advice::waitForLimit},
        {"RESOURCE_EXHAUSTED", Advice::waitForLimit}, {"server_error", Advice::tryLater},
        {"api_error", Advice::tryLater}, {"overloaded_error", Advice::tryLater}, {"INTERNAL", Advice::tryLater},
        {"UNAVAILABLE", Advice::tryLater},
    };
    const Json error = errorObject(body);
    if (error.is_null())
        return std::nullopt;
    std::vector<std::string> names;
    if (const auto details = error.find("details"); details != error.end() && details->is_array())
        for (const Json& detail : *details)
            if (detail.is_object() && detail.contains("reason") && detail["reason"].is_string())
                names.push_back(detail["reason"].get<std::string>());
    for (const char* key : {"code", "type", "status"})
        if (const auto name = error.find(key); name != error.end() && name->is_string())
            names.push_back(name->get<std::string>());
    for (const std::string& name : names)
        for (const auto& [code, advice] : codes)
            if (name == code)
                return advice;
    return std::nullopt;
}

Advice adviceOfStatus(int status)
{
    if (status == 401 || status == 403)
        return Advice::checkKey;
    if (status == 429)
        return Advice::waitForLimit;
    return status >= 500 && status <= 599 ? Advice::tryLater : Advice::checkCredit;
}

PlannerError adviceError(Advice advice, int status)
{
    const QString code = QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(". ");
    switch (advice) {
    case Advice::checkKey:
        return PlannerError::api(QStringLiteral("Check the API key and its model permissions."));
    case Advice::waitForLimit:
        return PlannerError::api(QStringLiteral("The provider rate limit was reached. Try later."));
    case Advice::tryLater:
        return PlannerError::api(code + QStringLiteral("The service is unavailable right now. Try again later."));
    case Advice::checkCredit:
        break;
    }
    return PlannerError::api(code + QStringLiteral("Check the model and your available credit."));
}

TransportError transportFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return TransportError(TransportError::Kind::timedOut);
    case QNetworkReply::HostNotFoundError:
        return TransportError(TransportError::Kind::hostNotFound);
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError(TransportError::Kind::insecure);
    default:
        return TransportError(TransportError::Kind::unreachable);
    }
}

} // namespace

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& [key, current] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            current = value;
            return;
        }
    headers.emplace_back(name, value);
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TransportError::TransportError(Kind kind)
    : UserError(describe(kind))
    , kind_(kind)
{
}

namespace {

struct LaterDelete {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// A network session for one request (no cookies, no cache, redirects refused). Its connections
// end with it, so no request is ever sent on a connection an earlier answer left open: a server
// may ignore "Connection: close" and give up on the connection later, and a request it swallows
// is not sent again.
std::unique_ptr<QNetworkAccessManager, LaterDelete> freshSession()
{
    std::unique_ptr<QNetworkAccessManager, LaterDelete> manager(new QNetworkAccessManager);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setCookieJar(new NoCookies(manager.get()));
    manager->setCache(nullptr);
    manager->setStrictTransportSecurityEnabled(false);
    return manager;
}

// A request body that can be read only once. Qt's HTTP layer sends a request again when its
// connection drops before the answer, but only when it can read the body a second time; with this
// body nothing is sent twice and the drop reaches the caller. A body not read yet (a request that
// waited for a connection) still starts over.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QIODevice* source)
        : source_(source)
    {
        source_->setParent(this);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return !read_; }
    qint64 bytesAvailable() const override { return source_->bytesAvailable(); }
    qint64 size() const override { return source_->size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        read_ = true;
        const qint64 count = source_->read(data, maxSize);
        return count == 0 && source_->atEnd() ? -1 : count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* source_;
    bool read_ = false;
};

// The body of `request` opened for reading, or none for a GET or HEAD without one.
std::unique_ptr<QIODevice, LaterDelete> bodyOf(const HttpRequest& request)
{
    if (!request.bodyFile.isEmpty()) {
        auto* file = new QFile(request.bodyFile);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            throw TransportError(TransportError::Kind::unreadableBody);
        }
        return std::unique_ptr<QIODevice, LaterDelete>(new OneShotBody(file));
    }
    if (request.body.isEmpty() && (request.method == "GET" || request.method == "HEAD"))
        return nullptr;
    auto* bytes = new QBuffer;
    bytes->setData(request.body);
    bytes->open(QIODevice::ReadOnly);
    return std::unique_ptr<QIODevice, LaterDelete>(new OneShotBody(bytes));
}

} // namespace

QCoro::Task<HttpReply> VudovaHTTP::perform(HttpRequest request, std::stop_token token)
{
    throwIfCancelled(token);
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers) {
        if (name.isEmpty() || !sendable(name) || !sendable(value))
            throw TransportError(TransportError::Kind::unsendable);
        wire.setRawHeader(name, value);
    }
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wire.setTransferTimeout(static_cast<int>(request.timeout.count()));
    wire.setRawHeader("Connection", "close");

    // The coroutine resumes inside the reply's own signals (abort() among them): these objects
    // are deleted from the event loop, never while one of their methods runs.
    const std::unique_ptr<QNetworkAccessManager, LaterDelete> session = freshSession();
    const std::unique_ptr<QIODevice, LaterDelete> body = bodyOf(request);
    if (body) {
        wire.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        wire.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    }
    const std::unique_ptr<QNetworkReply, LaterDelete> reply(
        session->sendCustomRequest(wire, request.method, body.get()));
    const auto tooLarge = std::make_shared<bool>(false);
    {
        QNetworkReply* raw = reply.get();
        const std::stop_callback abortOnStop(
            token, [raw] { QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection); });
        QMetaObject::Connection headers;
        QMetaObject::Connection progress;
        if (const std::optional<qint64> limit = request.bodyLimit) {
            const auto check = [raw, limit = *limit, tooLarge](qint64 received) {
                if (*tooLarge || received < limit)
                    return;
                *tooLarge = true;
                QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
            };
            headers = QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, check] {
                const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid())
                    check(length.toLongLong());
            });
            progress = QObject::connect(
                raw, &QNetworkReply::downloadProgress, raw, [check](qint64 received, qint64) { check(received); });
        }
        co_await raw;
        QObject::disconnect(headers);
        QObject::disconnect(progress);
    }
    throwIfCancelled(token);
    if (*tooLarge)
        throw TransportError(TransportError::Kind::tooLarge);

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Codes from ContentAccessDenied on mean that the server answered with an error status.
    if ((error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) || !status.isValid())
        throw transportFailure(error);
    co_return HttpReply{status.toInt(), reply->readAll(), reply->rawHeader("Location")};
}

QCoro::Task<QByteArray> VudovaHTTP::send(HttpRequest request, std::stop_token token)
{
    const QUrl url = request.url;
    if (!request.bodyLimit)
        request.bodyLimit = textReplyLimit;
    const HttpReply reply = co_await perform(std::move(request), token);
    if (reply.status >= 200 && reply.status <= 299)
        co_return reply.body;
    if (sameOrigin(url, serviceAddress())) {
        if (reply.status == 401)
            throw PlannerError::signedOut();
        if (const auto message = serviceMessage(reply.body))
            throw PlannerError::api(*message);
    }
    if (isGeminiKeyRefusal(url, reply.status, reply.body))
        throw adviceError(Advice::checkKey, reply.status);
    // The code the service names wins over the status: a 429 may mean an exhausted quota, a 400 a wrong key.
    throw adviceError(adviceOfCode(reply.body).value_or(adviceOfStatus(reply.status)), reply.status);
}

HttpRequest VudovaHTTP::hostedRequest(const QString& path, const QByteArray& data, const std::optional<QString>& token)
{
    HttpRequest request;
    QUrl url = serviceAddress();
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/v1/") + path);
    request.url = url;
    request.method = "POST";
    if (path == QLatin1String("direct-shots"))
        request.timeout = std::chrono::seconds(110);
    else if (path == QLatin1String("plan") || path == QLatin1String("video") || path == QLatin1String("first-video"))
        request.timeout = std::chrono::seconds(75);
    else
        request.timeout = std::chrono::seconds(15);
    request.setHeader("Content-Type", "application/json");
    if (token)
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    request.body = data;
    return request;
}

QCoro::Task<QByteArray> VudovaHTTP::kestrava(
    QString path, QByteArray data, std::optional<QString> token, std::stop_token stop)
{
    co_return co_await send(hostedRequest(path, data, token), stop);
}

QUrl VudovaHTTP::serviceAddress()
{
    return baseAddress("KESTRAVA_SERVICE_URL", realServiceAddress);
}

QUrl VudovaHTTP::baseAddress(const char* variable, const QUrl& fallback)
{
    const QString text = qEnvironmentVariable(variable);
    if (text.isEmpty())
        return fallback;
    const QUrl url(text, QUrl::StrictMode);
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && isLoopback(url.host());
    if (url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (secure || local))
        return url;
    qWarning("%s is ignored: only an https address, or an http address of this computer, is allowed.", variable);
    return fallback;
}

} // namespace kestrava
