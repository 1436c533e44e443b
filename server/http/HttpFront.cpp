/*
 * Turns HTTP requests into game statements and hands their answers back, while a second port tells
 * the time. A game request passes the path and method checks, gives up its statement, is counted
 * in pending_ and goes through the game server to the worker pool; the answer may come back on
 * another thread. That count, guarded by pendingMutex_, both bounds the waiting statements and
 * tells Stop when the last one is answered. Start must come before Stop, and Stop takes things
 * down in a fixed order: sockets, workers, outstanding answers, then the server object.
 */
#include "server/http/HttpFront.h"

#include "server/WorkerPool.h"
#include "server/http/FormFields.h"
#include "server/http/HttpServer.h"

#include <ctime>
#include <optional>

namespace tbserver {
namespace {

HttpReply Error(int status) {
    return {status, "error", "text/plain"};
}

// Without a "?" find gives npos and substr keeps the whole target; "/v3.php?req=x" gives
// "/v3.php".
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

std::string_view QueryOf(std::string_view target) {
    const size_t mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

// The statement of a game request: the form field "req" of a POST body, else the query's "req".
std::optional<std::string> StatementOf(const HttpRequest& request) {
    // Compared by prefix, so a type followed by "; charset=utf-8" still counts as a form.
    if (request.method == "POST" && request.contentType.starts_with("application/x-www-form-urlencoded")) {
        // A body whose "req" is absent or badly escaped is not refused yet: the query gets its
        // turn below.
        if (auto field = FormFields::Find(request.body, "req")) return field;
    }
    return FormFields::Find(QueryOf(request.target), "req");
}

}  // namespace

// The game and the log are held by reference and must outlive the front.
HttpFront::HttpFront(GameServer& game, Log& log, Options options)
    : game_(game), log_(log), options_(std::move(options)) {}

HttpFront::~HttpFront() {
    Stop();
}

void HttpFront::ServeGame(HttpRequest request, std::function<void(HttpReply)> done) {
    if (PathOf(request.target) != "/v3.php") return done(Error(404));
    if (request.method != "GET" && request.method != "POST") return done(Error(405));
    std::optional<std::string> statement = StatementOf(request);
    if (!statement) {
        log_.Warning("refused: a request without a statement");
        return done(Error(400));
    }
    // Statements waiting for the store, reads and writes alike, are bounded as the workers' queue is.
    {
        std::lock_guard lock(pendingMutex_);
        // With the defaults the bound is 4096 + 8 = 4104 statements: the 4105th is answered 503 at
        // once.
        if (pending_ >= options_.queue + options_.threads) {
            log_.Warning("refused: every store worker is busy and the queue is full");
            return done(Error(503));
        }
        // Counted before Submit, since the answer may arrive on another thread before Submit
        // returns.
        ++pending_;
    }
    auto answered = [this, done](GameServer::Answer answer) {
        // The reply goes first: it is posted to the sockets' loop, which Stop may destroy once the
        // count is back at zero.
        done({answer.status, std::move(answer.body)});
        EndPending();
    };
    if (!game_.Submit(*statement, std::move(answered),
                      [this](GameServer::Job job) { return workers_->TryPost(std::move(job)); })) {
        // This relies on a false Submit never calling `answered`; otherwise one statement would be
        // uncounted and replied to twice.
        EndPending();
        log_.Warning("refused: every store worker is busy and the queue is full");
        done(Error(503));
    }
}

void HttpFront::EndPending() {
    std::lock_guard lock(pendingMutex_);
    // Notified under the lock, so that Stop cannot wake and let the front be destroyed while the
    // notification is still under way.
    if (--pending_ == 0) drained_.notify_all();
}

bool HttpFront::Start() {
    HttpLimits limits;
    limits.maxBody = options_.maxBody;
    limits.readTimeout = options_.readTimeout;
    limits.keepAlive = options_.keepAlive;
    limits.maxConnections = options_.maxConnections;
    limits.maxPerAddress = options_.maxPerAddress;
    // The pool exists before the sockets are served, because ServeGame posts to workers_ without
    // checking it.
    workers_ = std::make_unique<WorkerPool>(options_.threads, options_.queue);
    server_ = std::make_unique<HttpServer>(limits, options_.ioThreads);
    gamePort_ = server_->Listen(options_.host, options_.gamePort,
                                [this](HttpRequest request, std::function<void(HttpReply)> done) {
                                    ServeGame(std::move(request), std::move(done));
                                });
    timePort_ =
        gamePort_ < 0
            ? -1
            : server_->Listen(options_.host, options_.timePort,
                              [](HttpRequest request, std::function<void(HttpReply)> done) {
                                  if (PathOf(request.target) != "/timestamp.php") return done(Error(404));
                                  done({200, std::to_string(static_cast<long long>(std::time(nullptr))), "text/plain"});
                              });
    // Nothing is served unless both ports were bound; server_ stays set, so a later Stop or the
    // destructor releases a port that was.
    if (gamePort_ < 0 || timePort_ < 0) return false;
    server_->Run();
    return true;
}

void HttpFront::Stop() {
    // Makes a second call harmless, as when the destructor follows an explicit Stop, and covers a
    // front never started.
    if (!server_) return;
    // Joins the socket threads, so no ServeGame is still running when workers_ is reset.
    server_->Stop();
    // Statements still queued finish; their answers go nowhere, since the connections are gone. The sockets'
    // loop outlives the last of them, which a store writer may still be answering.
    workers_.reset();
    {
        std::unique_lock lock(pendingMutex_);
        drained_.wait(lock, [this] { return pending_ == 0; });
    }
    server_.reset();
}

}  // namespace tbserver
