/*
 * Plays the game server and the time server for client tests by putting two handlers on a loopback
 * HTTP server and pointing the global settings at it. A game request is checked for its exact
 * form, parsed into a call, recorded, and then answered from a one-time response, a lasting script
 * or a 404. Requests that break the form end in Reject, which notes the reason for the test to
 * read. Scripts and records are shared between the test's thread and the server's threads under
 * one mutex, which is released before a script runs.
 */
#include "FakeGameServer.h"

#include <algorithm>
#include <mutex>

namespace testsupport {
namespace {

// "yyyy-MM-dd HH:mm:ssZ"
bool IsUniversalSortable(std::string_view t) {
    // Each d stands for one digit and every other character must match itself. Only the shape is
    // compared, not whether the month or hour exists.
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:ddZ";
    // The loop indexes both strings with the same i, so the lengths must agree first.
    if (t.size() != shape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (shape[i] == 'd' ? (t[i] < '0' || t[i] > '9') : t[i] != shape[i]) return false;
    }
    return true;
}

std::string Names(const NameValues& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs)
        out += (out.empty() ? "" : ",") + name;
    return "[" + out + "]";
}

}  // namespace

// Columns {a, b} with one row {1, 2} give "a\tb\n1\t2", with no line break at the end. Cells are
// not escaped, so a tab or line break inside one would read as a separator.
std::string ReplyText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? "\t" : "") + cells[i];
        return text;
    };
    std::string text = line(columns);
    for (const auto& row : rows)
        text += "\n" + line(row);
    return text;
}

// The settings are copied before the body overwrites them. The loopback server is a member and
// already listening by then, so BaseUrl() has its final port.
FakeGameServer::FakeGameServer() : savedSettings_(Korvalde::Content::Settings::Current()) {
    auto& settings = Korvalde::Content::Settings::Current();
    settings.GameServerAddress = BaseUrl();
    settings.TimeServerAddress = BaseUrl() + "timestamp.php";
    // Every answer closes its connection: a client that reuses a connection the server then drops sends the
    // request again, and an idle kept connection holds up the server's stop.
    auto closing = [this](ScriptedResponse response) {
        response.headers.emplace_back("Connection", "close");
        std::lock_guard lock(mutex_);
        // The longer wait wins and the two are not added: a response with 50 ms under a general
        // delay of 200 ms waits 200 ms.
        response.delay = std::max(response.delay, delay_);
        return response;
    };
    server_.SetHandler("/v3.php", [this, closing](const RecordedRequest& r) { return closing(ServeGame(r)); });
    server_.SetHandler("/timestamp.php", [this, closing](const RecordedRequest& r) { return closing(ServeTime(r)); });
}

void FakeGameServer::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

FakeGameServer::~FakeGameServer() {
    Korvalde::Content::Settings::Current() = savedSettings_;
}

std::string FakeGameServer::BaseUrl() const {
    return server_.BaseUrl() + "/";
}

void FakeGameServer::On(const std::string& function, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[function] = std::move(reply);
}

void FakeGameServer::On(const std::string& function, std::string body) {
    // The body is held by the script itself, so it can be sent for any number of calls.
    On(function, [body = std::move(body)](const GameServerCall&) { return ScriptedResponse{.body = body}; });
}

void FakeGameServer::Once(const std::string& function, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    once_[function].push_back(std::move(response));
}

void FakeGameServer::OnTime(std::function<ScriptedResponse()> reply) {
    std::lock_guard lock(mutex_);
    timeReply_ = std::move(reply);
}

std::vector<GameServerCall> FakeGameServer::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<GameServerCall> FakeGameServer::Calls(std::string_view function) const {
    std::vector<GameServerCall> out;
    // Works on the copy made by the other overload, which takes the lock itself. Holding the mutex
    // here as well would deadlock, as it is not recursive.
    for (auto& call : Calls())
        if (call.Function() == function) out.push_back(call);
    return out;
}

size_t FakeGameServer::TimeRequestCount() const {
    std::lock_guard lock(mutex_);
    return timeRequests_;
}

std::vector<std::string> FakeGameServer::Violations() const {
    std::lock_guard lock(mutex_);
    return violations_;
}

// Takes the mutex, so callers must not hold it.
ScriptedResponse FakeGameServer::Reject(const std::string& why) {
    std::lock_guard lock(mutex_);
    violations_.push_back(why);
    return {.status = 400, .body = why};
}

ScriptedResponse FakeGameServer::ServeGame(const RecordedRequest& request) {
    GameServerCall received;
    received.method = request.method;
    std::string statement;
    if (request.method == "GET") {
        // The size is tested first, which keeps the indexing within bounds. The order counts as
        // well: time before req is rejected.
        if (request.query.size() != 2 || request.query[0].first != "req" || request.query[1].first != "time")
            return Reject("GET query parameters " + Names(request.query) + ", [req,time] expected");
        if (!request.form.empty() || !request.body.empty()) return Reject("GET with a body");
        statement = request.query[0].second;
        received.time = request.query[1].second;
    } else if (request.method == "POST") {
        // The leading "&" shows only in the raw query, because parsing skips the empty piece
        // before it and leaves time as the one pair.
        if (!request.rawQuery.starts_with("&") || request.query.size() != 1 || request.query[0].first != "time")
            return Reject("POST query \"" + request.rawQuery + "\", \"&time=...\" expected");
        if (request.form.size() != 1 || request.form[0].first != "req")
            return Reject("POST form fields " + Names(request.form) + ", [req] expected");
        statement = request.form[0].second;
        received.time = request.query[0].second;
    } else {
        return Reject("method " + request.method);
    }
    if (!IsUniversalSortable(received.time)) return Reject("time parameter \"" + received.time + "\"");
    try {
        received.call = tbserver::SqlCall::Parse(statement);
    } catch (const tbserver::SqlSyntaxError& e) {
        return Reject(std::string(e.what()) + " in \"" + statement + "\"");
    }

    Reply reply;
    std::optional<ScriptedResponse> once;
    {
        std::lock_guard lock(mutex_);
        // Recorded before an answer is looked up, so a call that ends in 404 is listed too, while
        // a rejected request never gets this far.
        calls_.push_back(received);
        // A used-up list stays in the map, so finding the function is not enough and the list must
        // also hold something.
        if (auto it = once_.find(received.Function()); it != once_.end() && !it->second.empty()) {
            once = std::move(it->second.front());
            it->second.erase(it->second.begin());
        } else if (auto r = replies_.find(received.Function()); r != replies_.end()) {
            reply = r->second;
        }
    }
    if (once) return *once;
    // Runs on a copy and without the lock, so a script may call methods of this object that lock,
    // and may even be replaced while it runs.
    if (reply) return reply(received);
    return {.status = 404, .body = "no script for " + received.Function()};
}

ScriptedResponse FakeGameServer::ServeTime(const RecordedRequest& request) {
    std::function<ScriptedResponse()> reply;
    {
        std::lock_guard lock(mutex_);
        // Counts each request that arrives, including those rejected below.
        ++timeRequests_;
        reply = timeReply_;
    }
    if (request.method != "GET" || !request.query.empty()) return Reject("time server request " + request.method);
    if (reply) return reply();
    return {.status = 404, .body = "no time script"};
}

}  // namespace testsupport
