#pragma once

#include "LoopbackServer.h"
#include "game/core/settings/Settings.h"
#include "server/wire/SqlCall.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One game-server request as the fake server read it.
struct GameServerCall {
    std::string method;
    tbserver::SqlCall call;
    // The "time" parameter, decoded.
    std::string time;

    const std::string& Function() const { return call.function; }
    const tbserver::SqlLiteral& Arg(size_t index) const { return call.args.at(index); }
};

// A fake game server ("/v3.php") and time server ("/timestamp.php") on one loopback port, scripted per test.
// While it lives, the build's settings point both addresses at it (restored when it goes).
//
// Every game-server request is checked strictly: a GET carries exactly the query parameters "req" and "time" in
// that order; a POST carries a query that begins with "&" and holds only "time", and a form body holding only
// "req"; "time" is a "u" date ("2026-12-27 11:22:47Z"); the statement parses in the game's grammar. A request that
// fails a check is answered with status 400 and recorded in Violations(). A call of a function that has no script
// is answered 404.
//
// Scripts run on the server's own threads: keep them to their arguments and to thread-safe state.
class FakeGameServer {
public:
    using Reply = std::function<ScriptedResponse(const GameServerCall&)>;

    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // "http://127.0.0.1:PORT/"
    std::string BaseUrl() const;

    // Answers every call of the function; replaces an earlier script for it.
    void On(const std::string& function, Reply reply);
    // Answers with status 200 and this body.
    void On(const std::string& function, std::string body);
    // Answers the next call of the function (before any script of On), once.
    void Once(const std::string& function, ScriptedResponse response);

    // Every answer, of both servers, waits at least this long (a slow network); none by default.
    void SetDelay(std::chrono::milliseconds delay);

    // Answers the time server's GETs; unscripted it answers 404.
    void OnTime(std::function<ScriptedResponse()> reply);

    // Accepted game-server calls in arrival order, all or those of one function.
    std::vector<GameServerCall> Calls() const;
    std::vector<GameServerCall> Calls(std::string_view function) const;
    size_t TimeRequestCount() const;
    std::vector<std::string> Violations() const;

    LoopbackServer& Loopback() { return server_; }

private:
    ScriptedResponse ServeGame(const RecordedRequest& request);
    ScriptedResponse ServeTime(const RecordedRequest& request);
    ScriptedResponse Reject(const std::string& why);

    Korvalde::Content::Settings savedSettings_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::vector<ScriptedResponse>> once_;
    std::function<ScriptedResponse()> timeReply_;
    std::vector<GameServerCall> calls_;
    std::vector<std::string> violations_;
    size_t timeRequests_ = 0;
    std::chrono::milliseconds delay_{0};
    // Last, so that it stops (and no handler runs) before the state above goes.
    LoopbackServer server_;
};

// The reply text of a function: a header line, then one line per row, cells joined by tabs.
std::string ReplyText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows = {});

}  // namespace testsupport
