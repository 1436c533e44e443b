#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace tbserver {

// One request as the front has read it, head and whole body.
struct HttpRequest {
    std::string method;
    // The path and the query as sent ("/v3.php?req=...").
    std::string target;
    std::string contentType;
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

// Answers a request by calling `done` once, on any thread and at any later time.
using HttpHandler = std::function<void(HttpRequest request, std::function<void(HttpReply)> done)>;

// What one connection may take of the server.
struct HttpLimits {
    // The largest body, counted while it is read whatever its framing; a longer one is answered 413.
    size_t maxBody = 2 * 1024 * 1024;
    // A request head must arrive within this from its first byte, and a body within this from the end of its head.
    std::chrono::seconds readTimeout{5};
    // How long a connection may wait for the first byte of a request, before its first and between requests.
    std::chrono::seconds keepAlive{5};
    // Open connections overall and from one address; one over either is closed at once.
    size_t maxConnections = 10000;
    size_t maxPerAddress = 1024;
};

}  // namespace tbserver
