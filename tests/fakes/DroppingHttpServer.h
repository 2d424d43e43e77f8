#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace kestrava::test {

// A loopback HTTP/1.1 server on a raw socket for connections that end badly. It reads each whole
// request (headers and a Content-Length body) and counts it, then, by its mode:
// - dropsEveryRequest: closes the connection without answering;
// - dropsKeptConnections: answers 200 {"ok":true}, closing the connection after the answer when
//   the request asked for "Connection: close" and keeping it open otherwise; a request that
//   arrives on a kept connection finds the server has given up on it and is dropped unanswered;
// - ignoresConnectionClose: as dropsKeptConnections, but keeps every connection open, as a proxy or
//   keep-alive server may whatever the request asked.
class DroppingHttpServer {
public:
    enum class Mode { dropsEveryRequest, dropsKeptConnections, ignoresConnectionClose };

    explicit DroppingHttpServer(Mode mode);
    ~DroppingHttpServer();
    DroppingHttpServer(const DroppingHttpServer&) = delete;
    DroppingHttpServer& operator=(const DroppingHttpServer&) = delete;

    std::string baseUrl() const; // "http://127.0.0.1:PORT"
    // Whole requests read, answered or not.
    int requests() const { return requests_; }
    // Connections accepted.
    int connections() const { return connections_; }

private:
    void serve();

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace kestrava::test
