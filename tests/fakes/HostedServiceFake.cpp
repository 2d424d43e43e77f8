/*
 * Answers the service's POST paths from scripted JSON and text, after checking each request. A
 * request passes through refuse(), then a possible override for its path, then respond(), which
 * builds the normal answer. The live tokens, the scripted answers and the poll count are shared
 * with the test's thread under mutex_. Signing in by device adds a token to the live set, logout
 * removes one, and later checks follow that set.
 */
#include "fakes/HostedServiceFake.h"

namespace kestrava::test {

namespace {

using nlohmann::json;

// Paths that need a live bearer token in every case; "direct-shots" is not among them because it
// also accepts a ticket, and refuse() treats it on its own.
const std::set<std::string> tokenPaths{"plan", "video", "me", "logout"};

} // namespace

HostedServiceFake::HostedServiceFake()
    : live_{token}
    , video_{{"description", "A fake product."}, {"opening", "Meet the product."}, {"scenes", json::array()},
          {"closing", ""}}
    , shots_{{"shots", json::array()}, {"hero", 1}}
    , account_{{"account", "ada@example.com"}, {"used", 3}, {"limit", 50},
          {"models", json::array({{{"id", "anthropic/claude-haiku-5.5"}, {"name", "Claude Haiku 5.5"}}})}}
{
    // server_ is already listening when this body runs, so its port is known.
    address_.emplace("KESTRAVA_SERVICE_URL", server_.baseUrl());
    for (const char* path : {"plan", "video", "direct-shots", "me", "device", "device/exchange", "logout"})
        route(path);
}

HostedServiceFake::~HostedServiceFake()
{
    // The handlers use the maps and mutex_ of this object, which are destroyed before server_, so
    // the server's thread must end first.
    server_.stop();
}

FakeResponse HostedServiceFake::error(int status, const std::string& message)
{
    return FakeResponse::json(json{{"error", message}}.dump(), status);
}

void HostedServiceFake::route(const std::string& path)
{
    server_.on("POST", "/v1/" + path, [this, path](const RecordedRequest& request) {
        // refuse() locks mutex_ itself, so it has to finish before the lock below; std::mutex
        // cannot be locked twice by one thread. Its checks also come before the override, which
        // only an accepted request receives.
        if (auto refused = refuse(path, request))
            return *refused;
        const std::lock_guard lock(mutex_);
        // An override returns before the normal effects: an overridden "logout" leaves the token
        // live, and an overridden "device/exchange" does not count as a poll.
        if (const auto found = overrides_.find(path); found != overrides_.end())
            return found->second;
        // 7 is the length of "Bearer ". refuse() has already established that prefix for this
        // path.
        if (path == "logout")
            live_.erase(request.header("authorization").substr(7));
        return respond(path, json::parse(request.body));
    });
}

// Returns the first failed check, or nullopt to accept. The order decides the status: a "plan"
// request with neither a JSON content type nor a token gets 400, not 401.
std::optional<FakeResponse> HostedServiceFake::refuse(const std::string& path, const RecordedRequest& request) const
{
    // A prefix test, so "application/json; charset=utf-8" passes, while a missing header reads as
    // "" and fails.
    if (request.header("content-type").rfind("application/json", 0) != 0)
        return error(400, "Send JSON.");
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return error(400, "The request body is not a JSON object.");
    const std::string authorization = request.header("authorization");
    const std::lock_guard lock(mutex_);
    // Reads live_, so it may be called only while the lock above is held.
    const auto bearerIsLive
        = [&] { return authorization.rfind("Bearer ", 0) == 0 && live_.contains(authorization.substr(7)); };
    if (tokenPaths.contains(path) && !bearerIsLive())
        return error(401, "Sign in again.");
    if ((path == "device" || path == "device/exchange") && request.hasHeader("authorization"))
        return error(400, "Device sign-in takes no session.");
    // A missing secret becomes JSON null and one of another type simply compares unequal, so both
    // are refused without an exception.
    if (path == "device/exchange" && !(body.value("secret", json()) == pairSecret))
        return error(400, "Unknown device code.");
    if (path == "direct-shots") {
        if (!body.value("model", json()).is_string() || !body.value("movie", json()).is_object())
            return error(400, "A model and a movie are required.");
        // The member's presence alone selects the ticket rule, whatever its value. Only the
        // constant `ticket` is accepted, so a different "visualTicket" scripted through setVideo()
        // gets 401 here.
        if (body.contains("ticket")) {
            if (request.hasHeader("authorization"))
                return error(400, "Send either a ticket or a session, not both.");
            if (body["ticket"] != ticket)
                return error(401, "The ticket has expired.");
        } else if (!bearerIsLive()) {
            return error(401, "Sign in again.");
        }
    }
    if (path == "plan")
        for (const char* member : {"scenario", "context", "mode", "model"})
            if (!body.value(member, json()).is_string())
                return error(400, std::string("Missing ") + member + ".");
    if (path == "video" && (!body.value("page", json()).is_object() || !body.value("model", json()).is_string()))
        return error(400, "A page and a model are required.");
    return std::nullopt;
}

// The caller holds mutex_, as this reads the scripted answers and may change polls_ and live_. The
// body has passed refuse().
FakeResponse HostedServiceFake::respond(const std::string& path, const json& body)
{
    if (path == "plan")
        return FakeResponse::bytes(plan_, "text/plain; charset=utf-8");
    if (path == "video") {
        const json title = body.value("page", json::object()).value("title", json());
        // A page without a title, or with one that is not a string, falls back to video_.
        const auto titled = title.is_string() ? videoFor_.find(title.get<std::string>()) : videoFor_.end();
        // A copy, so the ticket added below does not change the scripted answer.
        json direction = titled != videoFor_.end() ? titled->second : video_;
        if (!direction.contains("visualTicket"))
            direction["visualTicket"] = ticket;
        return FakeResponse::json(direction.dump());
    }
    if (path == "direct-shots")
        return FakeResponse::json(shots_.dump());
    if (path == "me")
        return FakeResponse::json(account_.dump());
    if (path == "device")
        return FakeResponse::json(json{{"code", pairCode}, {"secret", pairSecret}}.dump());
    if (path == "device/exchange") {
        // After confirmAfter(3), polls 1 and 2 answer {} and poll 3 issues the token, as does each
        // later one. Refused polls are not counted.
        if (++polls_ < confirmAfter_)
            return FakeResponse::json("{}");
        live_.insert(issuedToken);
        return FakeResponse::json(json{{"token", issuedToken}}.dump());
    }
    return FakeResponse::json("{}");
}

void HostedServiceFake::setPlanAnswer(std::string text)
{
    const std::lock_guard lock(mutex_);
    plan_ = std::move(text);
}

void HostedServiceFake::setVideo(json direction)
{
    const std::lock_guard lock(mutex_);
    video_ = std::move(direction);
}

void HostedServiceFake::setVideo(const std::string& pageTitle, json direction)
{
    const std::lock_guard lock(mutex_);
    videoFor_[pageTitle] = std::move(direction);
}

void HostedServiceFake::setShots(json response)
{
    const std::lock_guard lock(mutex_);
    shots_ = std::move(response);
}

void HostedServiceFake::setAccount(json account)
{
    const std::lock_guard lock(mutex_);
    account_ = std::move(account);
}

void HostedServiceFake::confirmAfter(int polls)
{
    const std::lock_guard lock(mutex_);
    confirmAfter_ = polls;
    // Counting starts again from this call, so earlier polls do not bring the confirmation closer.
    polls_ = 0;
}

void HostedServiceFake::answer(const std::string& path, FakeResponse response)
{
    const std::lock_guard lock(mutex_);
    overrides_.insert_or_assign(path, std::move(response));
}

void HostedServiceFake::allow(const std::string& sessionToken)
{
    const std::lock_guard lock(mutex_);
    live_.insert(sessionToken);
}

void HostedServiceFake::revoke(const std::string& sessionToken)
{
    const std::lock_guard lock(mutex_);
    live_.erase(sessionToken);
}

std::vector<RecordedRequest> HostedServiceFake::requests(const std::string& path) const
{
    return server_.requests("POST", "/v1/" + path);
}

json HostedServiceFake::lastBody(const std::string& path) const
{
    const auto recorded = requests(path);
    // Null when nothing was recorded, and a discarded value when the last body is not JSON.
    // Refused requests are recorded too, so the last body may belong to one.
    return recorded.empty() ? json() : json::parse(recorded.back().body, nullptr, false);
}

} // namespace kestrava::test
