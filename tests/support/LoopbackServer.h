#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

using NameValues = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    // Decoded ("+" as blank, %XX as bytes), in the order sent; empty pieces such as the one in "?&a=1" are skipped.
    NameValues query;
    std::string rawQuery;
    // Decoded fields of an application/x-www-form-urlencoded body, in order.
    NameValues form;
    std::string body;
    NameValues headers;

    // First value, or "" when absent. Header names compare without case.
    std::string Query(std::string_view name) const;
    std::string Form(std::string_view name) const;
    std::string Header(std::string_view name) const;
};

// What the server does with one request. Build with designated initialisers: {.status = 500, .body = "boom"}.
struct ScriptedResponse {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    NameValues headers{};
    // Waits this long before answering; a stopping server cuts the wait short and drops the connection.
    std::chrono::milliseconds delay{0};
    // Drops the connection without sending a byte of response.
    bool closeWithoutResponse = false;
    // Sends the body chunked, without a length announced in advance.
    bool chunked = false;
};

// A scriptable HTTP server on 127.0.0.1, on a free port chosen at start, serving from background threads. A request
// is answered by the first of: the responses queued for its path (each used once, in order), the handler of its
// path, the default handler, or a 404. Every request is recorded in arrival order. Safe to use from any thread.
class LoopbackServer {
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    LoopbackServer();
    // Stops at once, also while delayed responses are pending.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    // BaseUrl() followed by the path (which should start with "/").
    std::string Url(std::string_view path) const;

    void Enqueue(const std::string& path, ScriptedResponse response);
    void SetHandler(const std::string& path, Handler handler);
    void SetDefault(Handler handler);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;

private:
    void Serve(const httplib::Request& request, httplib::Response& response);
    ScriptedResponse Choose(const RecordedRequest& recorded);
    // Shuts the server side of the request's connection, so that the client sees it closed with nothing sent.
    void DropConnection(const httplib::Request& request) const;

    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, std::deque<ScriptedResponse>> queued_;
    std::map<std::string, Handler> handlers_;
    Handler default_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace testsupport
