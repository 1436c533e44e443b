/*
 * Runs one HTTP connection as a chain of asynchronous steps: wait for a first byte, read the head,
 * read the body if there is one, call the handler, write the reply, and start over or close. Each
 * step sets its deadline and names the next one in its completion handler, so one operation at a
 * time is under way and the session's fields need no lock. That handler's shared pointer is what
 * keeps the session alive. A request that breaks a limit or cannot be parsed is answered with an
 * error, after which leftover input is drained and the connection closed.
 */
#include "server/http/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>

namespace tbserver {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A head longer than this is refused: the game's heads are a few hundred bytes, its statements go in the body
// or in a query well within it.
constexpr uint32_t kHeadLimit = 16 * 1024;
constexpr size_t kFirstRead = 4096;
// After a refusal the rest of what the peer sends is read and dropped for a moment, so that the answer is not
// lost to a reset; never more than this, nor longer than a second.
constexpr size_t kDrainLimit = 1024 * 1024;

// There is no list of sessions: when a step ends without starting another, the last shared pointer
// goes, and the socket and the slot with it.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<const HttpHandler> handler, const HttpLimits& limits,
            ConnectionCaps::Slot slot)
        : stream_(std::move(socket)), handler_(std::move(handler)), limits_(limits), slot_(std::move(slot)) {}

    void Start() {
        // Moves onto the socket's strand, since the caller is running on the listener's.
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->AwaitRequest(); });
    }

private:
    // Waits, at most the keep-alive time, for the first byte of the next request.
    void AwaitRequest() {
        // A peer may send its next request before reading the last answer. Those bytes are already
        // in the buffer, and waiting on the socket for more could run into the keep-alive deadline
        // with a whole request at hand.
        if (buffer_.size() > 0) return ReadHead();
        stream_.expires_after(limits_.keepAlive);
        stream_.async_read_some(buffer_.prepare(kFirstRead),
                                [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                                    if (ec) return self->Close();
                                    // Bytes put into prepared space do not count as content until
                                    // committed; without this the parser would miss the start of
                                    // the head.
                                    self->buffer_.commit(bytes);
                                    self->ReadHead();
                                });
    }

    void ReadHead() {
        // A parser handles one message only, so each request gets a new one, and the limits must
        // be set on it again.
        parser_.emplace();
        parser_->header_limit(kHeadLimit);
        parser_->body_limit(limits_.maxBody);
        // Replaces the keep-alive deadline: from the first byte on, the whole head has
        // readTimeout, however slowly its bytes come in.
        stream_.expires_after(limits_.readTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHead(ec); });
    }

    void OnHead(beast::error_code ec) {
        // An announced length over the cap fails here, before a byte of the body is read.
        if (ec == http::error::body_limit) return Refuse(http::status::payload_too_large);
        if (ec == http::error::header_limit) return Refuse(http::status::request_header_fields_too_large);
        // The peer has gone or fallen silent, so there is no one to answer.
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof) return Close();
        // After a parse error the start of the next request can no longer be found, so the refusal
        // also ends the connection.
        if (ec) return Refuse(http::status::bad_request);
        // True when the head announces no body, as for a plain GET.
        if (parser_->is_done()) return Dispatch();
        // Such a client holds its body back until told to go on; without the interim answer both
        // sides would wait.
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            // Shared with the completion handler because async_write keeps only a reference to the
            // message. The 11 stands for HTTP/1.1.
            auto answer = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            stream_.expires_after(limits_.readTimeout);
            return http::async_write(stream_, *answer,
                                     [self = shared_from_this(), answer](beast::error_code ec, size_t) {
                                         if (ec) return self->Close();
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        stream_.expires_after(limits_.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        // A chunked body counts against the same cap, chunk by chunk.
        if (ec == http::error::body_limit) return Refuse(http::status::payload_too_large);
        // Here the body broke off midway, so the request is dropped without reaching the handler.
        if (ec == beast::error::timeout || ec == http::error::partial_message || ec == net::error::eof) return Close();
        if (ec) return Refuse(http::status::bad_request);
        Dispatch();
    }

    void Dispatch() {
        http::request<http::string_body> request = parser_->release();
        parser_.reset();
        // Follows the HTTP version and the Connection header: 1.1 stays open unless told "close",
        // 1.0 closes unless told "keep-alive".
        keepAlive_ = request.keep_alive();
        HttpRequest out{std::string(request.method_string()), std::string(request.target()),
                        std::string(request[http::field::content_type]), std::move(request.body())};
        // The store's time is bounded by the store; the peer's clock starts again with the answer.
        stream_.expires_never();
        (*handler_)(std::move(out), [self = shared_from_this()](HttpReply reply) {
            // The handler may answer from any thread; posting brings Write back to the strand. No
            // read is pending meanwhile, so a connection has at most one request with the handler.
            net::post(self->stream_.get_executor(),
                      [self, reply = std::move(reply)]() mutable { self->Write(std::move(reply), false); });
        });
    }

    void Refuse(http::status status) {
        HttpReply reply;
        reply.status = static_cast<int>(status);
        reply.body = "error";
        Write(std::move(reply), true);
    }

    void Write(HttpReply reply, bool close) {
        // The response is a field because it must stay in place until async_write completes. It is
        // emptied first so that no header of the previous reply remains.
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(reply.status));
        response_.set(http::field::content_type, reply.contentType);
        response_.keep_alive(keepAlive_ && !close);
        response_.body() = std::move(reply.body);
        // Sets Content-Length from the body, so the body must be in place by now; on a kept
        // connection the peer needs it to find the end of the reply.
        response_.prepare_payload();
        stream_.expires_after(limits_.readTimeout);
        http::async_write(stream_, response_, [self = shared_from_this(), close](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            if (close) return self->Drain();
            if (!self->response_.keep_alive()) return self->Close();
            self->AwaitRequest();
        });
    }

    void Drain() {
        beast::error_code ignored;
        // Only the sending side is closed: the peer sees the end of the answer while its own data
        // is still taken in. Closing with unread data would make TCP send a reset.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        // Set once for the whole drain and not renewed in DrainSome, so a peer that trickles bytes
        // cannot stretch it.
        stream_.expires_after(std::chrono::seconds(1));
        DrainSome();
    }

    void DrainSome() {
        // The bytes are never committed, so each read overwrites the one before and the buffer
        // does not grow.
        stream_.async_read_some(buffer_.prepare(kFirstRead),
                                [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                                    self->drained_ += bytes;
                                    // At 4096 bytes a read, 1 MiB is reached after 256 full reads.
                                    if (ec || self->drained_ >= kDrainLimit) return self->Close();
                                    self->DrainSome();
                                });
    }

    void Close() {
        // Errors are ignored, as the peer may already have closed its side.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    std::shared_ptr<const HttpHandler> handler_;
    const HttpLimits& limits_;
    ConnectionCaps::Slot slot_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    bool keepAlive_ = true;
    size_t drained_ = 0;
};

}  // namespace

void ServeConnection(tcp::socket socket, std::shared_ptr<const HttpHandler> handler, const HttpLimits& limits,
                     ConnectionCaps::Slot slot) {
    // The pointer made here is gone on return; the handler that Start dispatches holds its own and
    // carries the session on.
    std::make_shared<Session>(std::move(socket), std::move(handler), limits, std::move(slot))->Start();
}

}  // namespace tbserver
