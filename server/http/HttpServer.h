#pragma once

#include "server/http/HttpTypes.h"

#include <memory>
#include <string>

namespace tbserver {

// An event-driven HTTP/1.1 server: a few threads wait on every socket at once, so a slow or idle peer costs a
// socket and a little memory, never a thread. Several ports may be served, each with its own handler, under one
// set of limits and connection caps.
class HttpServer {
public:
    HttpServer(HttpLimits limits, size_t threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0 picks a free port) for the handler; the port bound, or -1 when it cannot be had.
    int Listen(const std::string& host, int port, HttpHandler handler);
    // Starts the threads; the ports are served until Stop.
    void Run();
    // Stops accepting, ends every connection and joins the threads.
    void Stop();

private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace tbserver
