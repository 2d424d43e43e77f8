#include "fakes/DroppingHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <vector>

namespace kestrava::test {

namespace {

struct Connection {
    std::string received;
    int answered = 0;
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The value of header `name` (lower case) in a request head, or empty.
std::string headerValue(const std::string& head, const std::string& name)
{
    const std::string text = lower(head);
    const auto at = text.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    const auto start = at + name.size() + 3;
    const auto end = text.find("\r\n", start);
    std::string value = text.substr(start, end - start);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

// The length of the first whole request in `data`, or 0 while it is incomplete.
std::size_t wholeRequest(const std::string& data)
{
    const auto headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return 0;
    const std::string length = headerValue(data.substr(0, headEnd), "content-length");
    const std::size_t total = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
    return data.size() >= total ? total : 0;
}

void sendAll(int socket, const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t count = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

} // namespace

DroppingHttpServer::DroppingHttpServer(Mode mode)
    : mode_(mode)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no loopback socket for the dropping server");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

DroppingHttpServer::~DroppingHttpServer()
{
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string DroppingHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void DroppingHttpServer::serve()
{
    std::map<int, Connection> connections;
    const auto drop = [&](int socket) {
        ::close(socket);
        connections.erase(socket);
    };
    while (!stopping_) {
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const auto& [socket, connection] : connections)
            watched.push_back({socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 20) <= 0)
            continue;
        if (watched[0].revents & POLLIN)
            if (const int accepted = ::accept(listener_, nullptr, nullptr); accepted >= 0) {
                connections[accepted];
                ++connections_;
            }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            const int socket = watched[i].fd;
            Connection& connection = connections[socket];
            char buffer[4096];
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
            if (count <= 0) {
                drop(socket);
                continue;
            }
            connection.received.append(buffer, static_cast<std::size_t>(count));
            const std::size_t length = wholeRequest(connection.received);
            if (length == 0)
                continue;
            ++requests_;
            const std::string head = connection.received.substr(0, connection.received.find("\r\n\r\n"));
            connection.received.erase(0, length);
            if (mode_ == Mode::dropsEveryRequest || connection.answered > 0) {
                drop(socket);
                continue;
            }
            const bool closing = mode_ == Mode::dropsKeptConnections && headerValue(head, "connection") == "close";
            const std::string body = R"({"ok":true})";
            sendAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    + std::to_string(body.size()) + (closing ? "\r\nConnection: close" : "") + "\r\n\r\n" + body);
            ++connection.answered;
            if (closing)
                drop(socket);
        }
    }
    for (const auto& [socket, connection] : connections)
        ::close(socket);
}

} // namespace kestrava::test
