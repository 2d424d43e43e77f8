/*
 * Runs an httplib server on a loopback port, records what arrives and answers from a table of
 * routes. The httplib handlers match any path and turn a request into a RecordedRequest; answer()
 * then stores it, looks up the method and path and runs the route's handler, and the result is
 * written back with its delay or stall. Routes and recorded requests are shared between the test's
 * thread and the server's threads, so mutex_ guards both. The constructor returns once the server
 * runs, and routes can be added or replaced at any time after that.
 */
#include "fakes/FakeHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace kestrava::test {

namespace {

std::string lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::string RecordedRequest::header(const std::string& name) const
{
    // Names are stored in lower case, so the lookup must lower its argument too. An absent header
    // and one sent with an empty value both give ""; hasHeader() tells them apart.
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return headers.count(lower(name)) > 0;
}

FakeResponse FakeResponse::json(std::string body, int status)
{
    return FakeResponse{status, std::move(body), "application/json", {}, {}, {}};
}

FakeResponse FakeResponse::bytes(std::string body, std::string contentType, int status)
{
    return FakeResponse{status, std::move(body), std::move(contentType), {}, {}, {}};
}

FakeResponse FakeResponse::redirect(std::string location, int status)
{
    // The location is sent as given, so a relative one such as "/elsewhere" stays relative.
    return FakeResponse{status, {}, "text/plain", {{"Location", std::move(location)}}, {}, {}};
}

FakeHttpServer::FakeHttpServer()
    : server_(std::make_unique<httplib::Server>())
{
    const auto respond
        = [this](const httplib::Request& in, std::string body, std::vector<FormPart> form, httplib::Response& out) {
              RecordedRequest request{in.method, in.path, in.target, {}, {}, std::move(body), std::move(form)};
              for (const auto& [name, value] : in.params)
                  request.query.emplace(name, value);
              for (const auto& [name, value] : in.headers)
                  request.headers.emplace(lower(name), value);
              const FakeResponse response = answer(request);
              // The sleep happens after answer() has released mutex_, so a slow route does not
              // block other requests or the test's calls.
              if (response.delay.count() > 0)
                  std::this_thread::sleep_for(response.delay);
              out.status = response.status;
              for (const auto& [name, value] : response.headers)
                  out.set_header(name, value);
              if (response.stall.count() == 0) {
                  out.set_content(response.body, response.contentType);
                  return;
              }
              // httplib calls the provider after this lambda has returned, when `response` is
              // gone, so the body is kept alive by shared ownership.
              auto content = std::make_shared<std::string>(response.body);
              out.set_content_provider(content->size(), response.contentType,
                  [body = content, stall = response.stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                      // httplib calls again with a growing offset until the full length is
                      // written. For 10 bytes, the call at offset 0 writes 5, and the call at
                      // offset 5 sleeps and writes the other 5. A body of 1 byte has half == 0, so
                      // the stall comes before its only write.
                      const std::size_t half = body->size() / 2;
                      if (offset == 0 && half > 0)
                          return sink.write(body->data(), half);
                      std::this_thread::sleep_for(stall);
                      return sink.write(body->data() + offset, body->size() - offset);
                  });
          };
    const auto handle
        = [respond](const httplib::Request& in, httplib::Response& out) { respond(in, in.body, {}, out); };
    // Bodies are read here so that the parts of a multipart form keep their order.
    const auto handleBody
        = [respond](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& read) {
              std::string body;
              std::vector<FormPart> form;
              bool complete = true;
              if (in.is_multipart_form_data()) {
                  complete = read(
                      [&form](const httplib::MultipartFormData& part) {
                          // A part's header arrives before its data, so the content callback can
                          // append to form.back(); the data may come in several pieces.
                          form.push_back({part.name, part.filename, part.content_type, {}});
                          return true;
                      },
                      [&form](const char* data, std::size_t length) {
                          form.back().content.append(data, length);
                          return true;
                      });
              } else {
                  complete = read([&body](const char* data, std::size_t length) {
                      body.append(data, length);
                      return true;
                  });
              }
              // A body that could not be read in full is refused here, before respond(), so it is
              // not recorded.
              if (!complete) {
                  out.status = 400;
                  return;
              }
              respond(in, std::move(body), std::move(form), out);
          };
    const std::string any = ".*";
    server_->Get(any, handle);
    server_->Post(any, handleBody);
    server_->Put(any, handleBody);
    server_->Patch(any, handleBody);
    server_->Delete(any, handle);
    server_->Options(any, handle);
    // One request per connection: a client's pooled connection never outlives the test's server.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() has an effect only on a running server. Without this wait, a server destroyed at once
    // could miss the stop and leave join() waiting.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

std::string FakeHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeHttpServer::on(const std::string& method, const std::string& path, FakeResponse response)
{
    on(method, path, [response](const RecordedRequest&) { return response; });
}

void FakeHttpServer::on(const std::string& method, const std::string& path, Handler handler)
{
    const std::lock_guard lock(mutex_);
    routes_[{method, path}] = std::move(handler);
}

void FakeHttpServer::onSequence(const std::string& method, const std::string& path, std::vector<FakeResponse> responses)
{
    // answer() copies the handler for each request, so the position is held through a shared
    // pointer that the copies have in common. It is atomic because handlers run outside mutex_.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    on(method, path, [responses = std::move(responses), next](const RecordedRequest&) {
        // With two answers, successive requests use the indexes 0, 1, 1. The list must hold at
        // least one answer, as the cap is size() - 1.
        return responses[std::min(next->fetch_add(1), responses.size() - 1)];
    });
}

std::vector<RecordedRequest> FakeHttpServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> FakeHttpServer::requests(const std::string& method, const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    // requests() returns a copy, so moving entries out of it leaves the recorded list intact.
    for (auto& request : requests())
        if (request.method == method && request.path == path)
            matching.push_back(std::move(request));
    return matching;
}

void FakeHttpServer::stop()
{
    // Makes a second call harmless: an owner may stop the server early, and the destructor calls
    // stop() again.
    if (!thread_.joinable())
        return;
    server_->stop();
    thread_.join();
}

FakeResponse FakeHttpServer::answer(const RecordedRequest& request)
{
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        // Recording comes before the lookup, so requests without a route are kept as well, and a
        // handler that asks for requests() finds its own request there.
        requests_.push_back(request);
        const auto it = routes_.find({request.method, request.path});
        if (it != routes_.end())
            handler = it->second;
    }
    if (!handler)
        return FakeResponse::bytes("no route for " + request.method + " " + request.path, "text/plain", 404);
    // Runs on a copy and without the lock, so a handler may call on() or requests() without
    // deadlock, even to replace its own route.
    return handler(request);
}

} // namespace kestrava::test
