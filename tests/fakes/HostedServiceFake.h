#pragma once

#include "fakes/FakeHttpServer.h"
#include "fakes/WireText.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrava::test {

// A loopback stand-in for the maker's hosted service: POST of a JSON body to "/v1/<path>" for
// "plan", "video", "direct-shots", "me", "device", "device/exchange" and "logout". It points
// KESTRAVA_SERVICE_URL at its origin for its lifetime.
//
// Checks as the service does: JSON content type and a JSON object body; "plan", "video",
// "me" and "logout" need "Authorization: Bearer <token>" with a live session token (401
// {"error": ...} otherwise); "direct-shots" takes either a "ticket" issued by "video" and no
// Authorization header, or the bearer token; "device" and "device/exchange" take no token.
// Other refusals answer 400 {"error": "..."}.
//
// Scripting: the answer bodies of "plan" (text), "video", "direct-shots" and "me" (JSON);
// `confirmAfter` makes "device/exchange" issue a new session token on the n-th poll;
// `answer` replaces every answer of one path (errors, stalls, redirects).
class HostedServiceFake {
public:
    static constexpr const char* token = "kst_session_fake_0123";
    static constexpr const char* ticket = "vt_fake_ticket_0001";
    static constexpr const char* pairCode = "KQ7-4XM";
    static constexpr const char* pairSecret = "pair-secret-fake-0001";
    static constexpr const char* issuedToken = "kst_session_fake_new_0456";

    HostedServiceFake();
    ~HostedServiceFake();
    HostedServiceFake(const HostedServiceFake&) = delete;
    HostedServiceFake& operator=(const HostedServiceFake&) = delete;

    FakeHttpServer& server() { return server_; }

    // The body of every "plan" answer (sent as text/plain, as the service writes the answer).
    void setPlanAnswer(std::string text);
    // The "video" answer; a missing "visualTicket" gets `ticket`.
    void setVideo(nlohmann::json direction);
    // The "video" answer to requests whose page has the title `pageTitle`, in place of the one above.
    void setVideo(const std::string& pageTitle, nlohmann::json direction);
    // The "direct-shots" answer ({"shots": [...], "hero": n}).
    void setShots(nlohmann::json response);
    // The "me" answer ({"account", "used", "limit", "models"}).
    void setAccount(nlohmann::json account);
    // "device/exchange" answers {} until the n-th poll, then {"token": issuedToken}.
    void confirmAfter(int polls);
    // Every answer of `path` ("plan", "me", ...) becomes `response`, checks included.
    void answer(const std::string& path, FakeResponse response);

    // Makes a session token live or revokes it (logout revokes the token it is given).
    void allow(const std::string& sessionToken);
    void revoke(const std::string& sessionToken);

    // {"error": message} with the status.
    static FakeResponse error(int status, const std::string& message);

    std::vector<RecordedRequest> requests(const std::string& path) const;
    nlohmann::json lastBody(const std::string& path) const;

private:
    void route(const std::string& path);
    std::optional<FakeResponse> refuse(const std::string& path, const RecordedRequest& request) const;
    FakeResponse respond(const std::string& path, const nlohmann::json& body);

    FakeHttpServer server_;
    std::optional<ScopedEnvironment> address_;
    mutable std::mutex mutex_;
    std::set<std::string> live_;
    std::map<std::string, FakeResponse> overrides_;
    std::string plan_ = "{}";
    nlohmann::json video_;
    std::map<std::string, nlohmann::json> videoFor_;
    nlohmann::json shots_;
    nlohmann::json account_;
    int confirmAfter_ = 1;
    int polls_ = 0;
};

} // namespace kestrava::test
