/*
 * Binds ports, accepts their connections and runs the threads on which all socket work happens.
 * Each Listen adds a Listener to the shared Loop; Run starts their accept chains and then the
 * threads; an accepted socket that gets a slot from the caps is handed to ServeConnection, which
 * owns it from there. Listeners and sessions stay alive through the shared pointers in their
 * pending handlers, and they refer to limits and caps kept in Loop. Ports are added before Run,
 * and Stop ends the threads before Loop is destroyed.
 */
#include "server/http/HttpServer.h"

#include "server/http/ConnectionCaps.h"
#include "server/http/HttpSession.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <thread>
#include <vector>

namespace tbserver {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Accepts connections on one port: each is counted against the caps and served, or closed at once when a cap is
// reached. An accept that fails for want of descriptors is tried again shortly rather than in a busy loop.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    // The limits and caps are references into Loop and are shared by the listeners of every port,
    // so the caps count connections across ports.
    Listener(net::io_context& io, tcp::acceptor acceptor, std::shared_ptr<const HttpHandler> handler,
             const HttpLimits& limits, ConnectionCaps& caps)
        : io_(io),
          acceptor_(std::move(acceptor)),
          retry_(io),
          handler_(std::move(handler)),
          limits_(limits),
          caps_(caps) {}

    void Accept() {
        // Each socket gets a strand of its own, so the handlers of one connection never run at the
        // same time even though several threads run the loop.
        acceptor_.async_accept(net::make_strand(io_),
                               [self = shared_from_this()](boost::system::error_code ec, tcp::socket socket) {
                                   // The second test catches an accept that had already succeeded
                                   // when Close ran: it carries no error, yet the listener must
                                   // not go on.
                                   if (ec == net::error::operation_aborted || !self->acceptor_.is_open()) return;
                                   if (ec) {
                                       self->retry_.expires_after(std::chrono::milliseconds(20));
                                       self->retry_.async_wait([self](boost::system::error_code waited) {
                                           if (!waited) self->Accept();
                                       });
                                       return;
                                   }
                                   self->Serve(std::move(socket));
                                   // The next accept is started only from here or from the retry,
                                   // so one at a time is outstanding on a port.
                                   self->Accept();
                               });
    }

    void Close() {
        // Posted to the acceptor's strand because Stop calls this from another thread, and an
        // acceptor must not be used by two threads at once.
        net::post(acceptor_.get_executor(), [self = shared_from_this()] {
            boost::system::error_code ignored;
            self->acceptor_.close(ignored);
            self->retry_.cancel();
        });
    }

private:
    void Serve(tcp::socket socket) {
        boost::system::error_code ec;
        // Fails when the peer has already gone; the socket is then dropped without taking a slot.
        const tcp::endpoint peer = socket.remote_endpoint(ec);
        if (ec) return;
        // The key is the address without the port, so connections from one host count together.
        ConnectionCaps::Slot slot = caps_.TryTake(peer.address().to_string());
        if (!slot) return;  // the socket closes as it goes out of scope
        // Replies go out in one piece but may leave in two writes; Nagle's algorithm would hold the second until
        // the peer's delayed acknowledgement, some 40 ms a request.
        socket.set_option(tcp::no_delay(true), ec);
        // The slot moves into the session and is held for as long as the session exists.
        ServeConnection(std::move(socket), handler_, limits_, std::move(slot));
    }

    net::io_context& io_;
    tcp::acceptor acceptor_;
    net::steady_timer retry_;
    std::shared_ptr<const HttpHandler> handler_;
    const HttpLimits& limits_;
    ConnectionCaps& caps_;
};

}  // namespace

// The order of the members matters, as they are destroyed from last to first. Destroying io also
// destroys handlers that never ran, and with them the sessions they hold; those refer to limits
// and hold slots of caps, so both must be declared before io.
struct HttpServer::Loop {
    Loop(HttpLimits limits, size_t threads)
        : limits(limits), caps(limits.maxConnections, limits.maxPerAddress), threadCount(threads) {}

    HttpLimits limits;
    ConnectionCaps caps;
    size_t threadCount;
    net::io_context io;
    std::vector<std::shared_ptr<Listener>> listeners;
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(HttpLimits limits, size_t threads) : loop_(std::make_unique<Loop>(limits, threads)) {}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Listen(const std::string& host, int port, HttpHandler handler) {
    boost::system::error_code ec;
    const net::ip::address address = net::ip::make_address(host, ec);
    if (ec) return -1;
    tcp::acceptor acceptor(net::make_strand(loop_->io));
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind its port while connections of the previous run still linger in
    // TIME_WAIT.
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return -1;
    // Asked of the socket, not taken from `port`: when that is 0, the system has chosen the
    // number.
    const int bound = acceptor.local_endpoint().port();
    // Run walks this list once, so a listener added after it would be bound but never accept.
    loop_->listeners.push_back(std::make_shared<Listener>(loop_->io, std::move(acceptor),
                                                          std::make_shared<const HttpHandler>(std::move(handler)),
                                                          loop_->limits, loop_->caps));
    return bound;
}

void HttpServer::Run() {
    // Accepts are started before the threads, because io.run() returns at once when it finds no
    // work.
    for (auto& listener : loop_->listeners)
        listener->Accept();
    for (size_t i = 0; i < loop_->threadCount; ++i)
        loop_->threads.emplace_back([this] { loop_->io.run(); });
}

void HttpServer::Stop() {
    for (auto& listener : loop_->listeners)
        listener->Close();
    // Makes run() return without waiting for open connections; handlers not yet run stay in io
    // until Loop is destroyed. Must not be called from a handler, whose thread would then join
    // itself.
    loop_->io.stop();
    for (auto& thread : loop_->threads)
        thread.join();
    // Leaves nothing to join when the destructor calls Stop a second time.
    loop_->threads.clear();
}

}  // namespace tbserver
