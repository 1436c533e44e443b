/*
 * Runs a small HTTP server inside the test process and answers from responses scripted by the
 * test. Every GET and POST goes through Serve, which records the request, lets Choose pick the
 * answer, waits out its delay and then either sends it or cuts the connection. The scripts, the
 * record and the stop flag are shared by the worker threads and the test under one mutex. Stopping
 * wakes the delayed answers first and then joins the listening thread, so no worker is left when
 * the members go.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace testsupport {
namespace {

// Largest piece handed over in one step of a chunked answer: a body of 2500 bytes leaves as 1024,
// 1024 and 452.
constexpr std::size_t kChunkBytes = 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Form decoding as web servers do it: "+" is a blank, %XX a byte; a broken escape stays as it was.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign. It goes straight to the output and is not
            // turned into a blank afterwards.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

NameValues ParsePairs(std::string_view text) {
    NameValues pairs;
    while (!text.empty()) {
        // Without a further "&", find returns npos, and the minimum turns that into the end of the
        // text.
        const std::size_t end = std::min(text.find('&'), text.size());
        const std::string_view piece = text.substr(0, end);
        // The last piece has no "&" behind it, so the step is capped at the remaining length;
        // remove_prefix must not go beyond it.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            pairs.emplace_back(Decode(piece), "");
        } else {
            // Splitting comes before decoding, so an escaped "&" or "=" stays part of its value.
            // Only the first "=" separates: "a=b=c" gives a with the value "b=c".
            pairs.emplace_back(Decode(piece.substr(0, equals)), Decode(piece.substr(equals + 1)));
        }
    }
    return pairs;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // With both end iterators given, texts of different length compare as unequal. The casts are
    // needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string FirstValue(const NameValues& pairs, std::string_view name, bool ignoreCase) {
    for (const auto& [key, value] : pairs) {
        if (ignoreCase ? SameIgnoringCase(key, name) : key == name) return value;
    }
    // An absent name and an empty value look the same to the caller.
    return {};
}

int PortOf(const sockaddr_storage& address) {
    // -1 matches no real port, so sockets of other families drop out of the comparisons in
    // DropConnection.
    if (address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace

std::string RecordedRequest::Query(std::string_view name) const {
    return FirstValue(query, name, false);
}
std::string RecordedRequest::Form(std::string_view name) const {
    return FirstValue(form, name, false);
}
std::string RecordedRequest::Header(std::string_view name) const {
    return FirstValue(headers, name, true);
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // A client that gives up (a time-out, an abort) leaves the server writing to a closed socket; the resulting
    // SIGPIPE must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // An idle keep-alive connection holds a worker until this runs out, and stopping waits for every worker.
    server_->set_keep_alive_timeout(1);
    // Headers and body leave in separate writes; without this the client's delayed acknowledgement stalls each one.
    server_->set_tcp_nodelay(true);
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    };
    server_->Get(".*", serve);
    server_->Post(".*", serve);

    // Binding comes before the thread starts, so port_ is set before any request can be served.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    // Shared with the thread, which writes to it when listening ends, normally long after this
    // constructor has returned.
    auto listenEnded = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, listenEnded] {
        server_->listen_after_bind();
        *listenEnded = true;
    });
    // stop() does nothing until the accept loop runs, so the destructor could hang if it came first.
    while (!server_->is_running() && !*listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        // Destroying a thread that was not joined would end the process, so it is joined before
        // the exception leaves.
        thread_.join();
        throw std::runtime_error("LoopbackServer: cannot listen on 127.0.0.1");
    }
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a delayed answer cannot test the flag, miss the notification
        // and then sleep out its full delay.
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::Url(std::string_view path) const {
    return BaseUrl() + std::string(path);
}

void LoopbackServer::Enqueue(const std::string& path, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    queued_[path].push_back(std::move(response));
}

void LoopbackServer::SetHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // An empty handler still counts as the path's entry: it hides the default handler and leads to
    // the 404.
    handlers_[path] = std::move(handler);
}

void LoopbackServer::SetDefault(Handler handler) {
    std::lock_guard lock(mutex_);
    default_ = std::move(handler);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    const std::size_t question = request.target.find('?');
    if (question != std::string::npos) recorded.rawQuery = request.target.substr(question + 1);
    // Parsed from the raw target to keep the order in which the parameters were sent, which a
    // sorted map would lose.
    recorded.query = ParsePairs(recorded.rawQuery);
    recorded.body = request.body;
    for (const auto& [name, value] : request.headers)
        recorded.headers.emplace_back(name, value);
    // Only the start is compared, since a charset may follow the type.
    if (recorded.Header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        recorded.form = ParsePairs(recorded.body);
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded before the answer is chosen, so a client that has its answer can count on
        // finding the request in Requests().
        requests_.push_back(recorded);
    }

    const ScriptedResponse answer = Choose(recorded);
    if (answer.delay.count() > 0) {
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, so other requests are served meanwhile. It returns true
        // only when the server is stopping; running out of time goes on to the normal answer.
        if (stopping_.wait_for(lock, answer.delay, [this] { return stopped_; })) {
            lock.unlock();
            DropConnection(request);
            return;
        }
    }
    if (answer.closeWithoutResponse) {
        // The library still tries to write a response after this return. The socket is already
        // shut, so nothing reaches the client.
        DropConnection(request);
        return;
    }

    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);
    if (answer.chunked) {
        response.set_chunked_content_provider(answer.contentType,
                                              [body = answer.body](std::size_t offset, httplib::DataSink& sink) {
                                                  // Also ends an empty body on the first call.
                                                  if (offset >= body.size()) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::size_t size = std::min(kChunkBytes, body.size() - offset);
                                                  return sink.write(body.data() + offset, size);
                                              });
    } else {
        response.set_content(answer.body, answer.contentType);
    }
}

ScriptedResponse LoopbackServer::Choose(const RecordedRequest& recorded) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        const auto queue = queued_.find(recorded.path);
        if (queue != queued_.end() && !queue->second.empty()) {
            ScriptedResponse next = std::move(queue->second.front());
            queue->second.pop_front();
            return next;
        }
        const auto found = handlers_.find(recorded.path);
        // The handler is copied under the lock, so replacing it during the call does no harm.
        handler = found != handlers_.end() ? found->second : default_;
    }
    // Called outside the lock so that a handler may script the server itself.
    if (handler) return handler(recorded);
    return ScriptedResponse{.status = 404, .body = "no scripted response for " + recorded.path};
}

void LoopbackServer::DropConnection(const httplib::Request& request) const {
    // The server library does not hand its sockets to handlers; the connection is the one socket of this process
    // whose own port is the server's and whose peer port is the client's.
    std::error_code error;
    // Linux lists the open descriptors of the process here, one entry named by number for each. If
    // the folder cannot be opened, error is set and the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Fails for descriptors that are not sockets. A client in this same process is passed over
        // too, as its own port is not the server's.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || PortOf(local) != port_) continue;
        // The listening socket has the right port but no peer, so it is skipped here and goes on
        // accepting.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // Shut down but not closed: the library still owns the descriptor and closes it, and a
        // second close could hit a number already given to another file.
        if (PortOf(peer) == request.remote_port) shutdown(fd, SHUT_RDWR);
    }
}

}  // namespace testsupport
