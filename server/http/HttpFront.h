#pragma once

#include "server/GameServer.h"
#include "server/Log.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tbserver {

// The game server's HTTP side: "v3.php" (the statement in "req", by GET query or form POST) on one port and the
// time server's "timestamp.php" (the Unix time in whole seconds) on another, both on one host.
//
// Built to face the public: a body is refused before it is read when its announced length is over the cap (and
// never held beyond the cap otherwise); every read and write waits at most the read time-out, an idle kept
// connection closes after the keep-alive time-out; a pool of worker threads serves connections, so slow ones
// hold one worker each and no more.
class HttpFront {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int gamePort = 8089;
        int timePort = 8090;
        size_t maxBody = 2 * 1024 * 1024;
        size_t threads = 128;
        std::chrono::seconds readTimeout{5};
        std::chrono::seconds keepAlive{5};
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
    void Configure(httplib::Server& server) const;
    void Route();

    GameServer& game_;
    Log& log_;
    Options options_;
    std::unique_ptr<httplib::Server> gameHttp_;
    std::unique_ptr<httplib::Server> timeHttp_;
    std::thread gameThread_;
    std::thread timeThread_;
    int gamePort_ = -1;
    int timePort_ = -1;
};

}  // namespace tbserver
