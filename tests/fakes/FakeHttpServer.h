#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kestrava::test {

// One part of a multipart/form-data body, as the server's parser read it.
struct FormPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string target; // the path and query as sent, still percent-encoded
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> headers; // names in lower case
    std::string body; // empty for a multipart form, whose parts are in `form`
    std::vector<FormPart> form; // in the order sent

    // The first value of a header (any case), or empty.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct FakeResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0}; // before the headers are sent
    std::chrono::milliseconds stall{0}; // after the headers and the first half of the body

    static FakeResponse json(std::string body, int status = 200);
    static FakeResponse bytes(std::string body, std::string contentType, int status = 200);
    static FakeResponse redirect(std::string location, int status = 302);
};

// An HTTP server on a free loopback port, run on its own thread for one test. It records
// every request and answers from the routes the test set; an unknown route answers 404.
class FakeHttpServer {
public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const; // "http://127.0.0.1:PORT"

    // The same answer every time the route is asked.
    void on(const std::string& method, const std::string& path, FakeResponse response);
    void on(const std::string& method, const std::string& path, Handler handler);
    // Answers given in turn, one per request; the last one repeats.
    void onSequence(const std::string& method, const std::string& path, std::vector<FakeResponse> responses);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const;
    void stop();

private:
    FakeResponse answer(const RecordedRequest& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<RecordedRequest> requests_;
};

} // namespace kestrava::test
