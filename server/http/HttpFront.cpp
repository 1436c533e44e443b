#include "server/http/HttpFront.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace tbserver {

HttpFront::HttpFront(GameServer& game, Log& log, Options options)
    : game_(game),
      log_(log),
      options_(std::move(options)),
      gameHttp_(std::make_unique<httplib::Server>()),
      timeHttp_(std::make_unique<httplib::Server>()) {
    Configure(*gameHttp_);
    Configure(*timeHttp_);
    Route();
}

HttpFront::~HttpFront() {
    Stop();
}

void HttpFront::Configure(httplib::Server& server) const {
    const size_t threads = options_.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_read_timeout(options_.readTimeout);
    server.set_write_timeout(options_.readTimeout);
    server.set_keep_alive_timeout(options_.keepAlive.count());
    server.set_keep_alive_max_count(1000);
    server.set_payload_max_length(options_.maxBody);
    const size_t maxBody = options_.maxBody;
    // Runs once the head is read and before the body is: an announced body over the cap is never read.
    server.set_pre_routing_handler([maxBody](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_header("Content-Length")) return httplib::Server::HandlerResponse::Unhandled;
        const std::string length = request.get_header_value("Content-Length");
        const bool digits =
            !length.empty() && length.size() <= 19 && length.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoull(length) <= maxBody) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 413;
        response.set_header("Connection", "close");
        response.set_content("error", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
}

void HttpFront::Route() {
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_param("req")) {
            log_.Warning("refused: a request without a statement");
            response.status = 400;
            response.set_content("error", "text/plain");
            return;
        }
        const GameServer::Answer answer = game_.Handle(request.get_param_value("req"));
        response.status = answer.status;
        response.set_content(answer.body, "text/plain; charset=utf-8");
    };
    gameHttp_->Get("/v3.php", serve);
    gameHttp_->Post("/v3.php", serve);
    timeHttp_->Get("/timestamp.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(static_cast<long long>(std::time(nullptr))), "text/plain");
    });
}

bool HttpFront::Start() {
    auto bind = [this](httplib::Server& server, int port) {
        return port == 0 ? server.bind_to_any_port(options_.host)
                         : (server.bind_to_port(options_.host, port) ? port : -1);
    };
    gamePort_ = bind(*gameHttp_, options_.gamePort);
    timePort_ = gamePort_ < 0 ? -1 : bind(*timeHttp_, options_.timePort);
    if (gamePort_ < 0 || timePort_ < 0) return false;
    gameThread_ = std::thread([this] { gameHttp_->listen_after_bind(); });
    timeThread_ = std::thread([this] { timeHttp_->listen_after_bind(); });
    // A stop that comes before the listening loops run would be lost, and the joins would wait for ever.
    while (!gameHttp_->is_running() || !timeHttp_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpFront::Stop() {
    gameHttp_->stop();
    timeHttp_->stop();
    if (gameThread_.joinable()) gameThread_.join();
    if (timeThread_.joinable()) timeThread_.join();
}

}  // namespace tbserver
