#pragma once

#include "server/GameServer.h"
#include "server/Log.h"
#include "server/http/HttpTypes.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace tbserver {

class HttpServer;
class WorkerPool;

// The game server's HTTP side: "v3.php" (the statement in "req", by GET query or form POST) on one port and the
// time server's "timestamp.php" (the Unix time in whole seconds) on another, both on one host.
//
// Built to face the public: sockets are served by a few event-loop threads, so slow or idle peers cost no thread;
// a body is bounded while it is read; heads and bodies have deadlines; connections are capped overall and per
// address. Statements run on a bounded pool of store workers, so the front never waits on the database.
class HttpFront {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int gamePort = 8089;
        int timePort = 8090;
        size_t maxBody = 2 * 1024 * 1024;
        // Threads that run statements against the store, and the statements that may wait for one.
        size_t threads = 8;
        size_t queue = 4096;
        // Threads that wait on the sockets.
        size_t ioThreads = 2;
        std::chrono::seconds readTimeout{5};
        std::chrono::seconds keepAlive{5};
        size_t maxConnections = 10000;
        size_t maxPerAddress = 1024;
    };

    HttpFront(GameServer& game, Log& log, Options options);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds both ports (0 picks a free one) and serves them from background threads. False when a port is taken.
    bool Start();
    void Stop();
    int GamePort() const { return gamePort_; }
    int TimePort() const { return timePort_; }

private:
    void ServeGame(HttpRequest request, std::function<void(HttpReply)> done);
    void EndPending();

    GameServer& game_;
    Log& log_;
    Options options_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<WorkerPool> workers_;
    std::mutex pendingMutex_;
    std::condition_variable drained_;
    size_t pending_ = 0;
    int gamePort_ = -1;
    int timePort_ = -1;
};

}  // namespace tbserver
