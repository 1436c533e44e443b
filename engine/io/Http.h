#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/HttpRequest.h"

namespace engine::io {

// Name/value pairs, sent in the order given.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// The engine's web client: GET and form POST requests that run side by side without ever blocking the caller.
// Nothing happens between calls of Pump(): the runtime pumps once per frame, and every completion callback runs
// inside Pump() on the calling (main) thread. Requests belong to the Http and to their handles, not to any scene
// object, so a handle that is dropped still completes; destroying the Http aborts whatever is still running
// (after the quit grace, when one is set).
// Main thread only.
class Http : public EngineService {
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr long kMaxRedirects = 5;

    explicit Http(std::size_t maxBodyBytes = kDefaultMaxBodyBytes);

    // The current runtime's client, made on first use and pumped at the start of every frame's update phase.
    static Http& Get();
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // timeoutSeconds bounds the whole transfer, connecting included; 0 (or below) means no time-out. A request that
    // cannot even be set up throws std::runtime_error; every other failure arrives as a network error in the result.
    // The request may be awaited by a routine, polled, or given a completion (HttpRequest::OnDone); the overloads
    // with an owner set the completion at once.
    std::shared_ptr<HttpRequest> Get(std::string_view url, int timeoutSeconds);
    std::shared_ptr<HttpRequest> Get(std::string_view url, int timeoutSeconds, const Ref<Object>& owner,
                                     HttpRequest::Callback onDone);
    // The fields go in the body as application/x-www-form-urlencoded, encoded by BuildQuery.
    std::shared_ptr<HttpRequest> PostForm(std::string_view url, const HttpFields& fields, int timeoutSeconds);
    std::shared_ptr<HttpRequest> PostForm(std::string_view url, const HttpFields& fields, int timeoutSeconds,
                                          const Ref<Object>& owner, HttpRequest::Callback onDone);

    // Moves every transfer on as far as it can without waiting, then finishes the completed ones and runs their
    // callbacks. An exception thrown by a callback is logged and goes no further.
    void Pump();

    // For tools and tests: pumps until the request is done or maxSeconds of real time have passed, waiting a few
    // milliseconds for network activity between pumps. True when the request is done.
    bool RunUntilDone(const std::shared_ptr<HttpRequest>& request, double maxSeconds);

    // How long, in real seconds, requests still in flight when the client goes may run on, without their
    // completions, before they are cut off (0, the default: cut off at once). The program sets it so that what a
    // scene sends as it ends, a save among it, still reaches the server when the player quits.
    void SetQuitGrace(double seconds) { quitGraceSeconds_ = seconds; }

    // Requests in flight, each holding one transfer.
    std::size_t ActiveCount() const { return transfers_.size(); }
    std::size_t MaxBodyBytes() const { return maxBodyBytes_; }

    // Percent-encodes every byte except A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex), so that any UTF-8 text,
    // with & # + % quotes blanks or line breaks, reaches the server as it was.
    static std::string EscapeQueryValue(std::string_view text);
    // "name=value&name=value" in the given order, names and values escaped as above.
    static std::string BuildQuery(const HttpFields& fields);

private:
    friend class HttpRequest;
    struct Transfer;

    std::shared_ptr<HttpRequest> Start(std::string_view url, std::optional<std::string> formBody, int timeoutSeconds);
    // Moves every transfer on without waiting and notes the ones that ended (they hold the clock no more); their
    // results and callbacks wait for Pump().
    void Progress();
    // The runtime's wait for a held frame: waits for network activity until `due` at the latest, and moves on.
    void AwaitProgress(WallClockPacer::Clock::time_point due);
    void Finish(Transfer& transfer, int code);
    // Takes the transfer off the multi handle and frees it.
    void Release(const HttpRequest& request);
    void Cancel(HttpRequest& request);
    void FinishInFlight();

    std::size_t maxBodyBytes_;
    double quitGraceSeconds_ = 0.0;
    // libcurl's multi handle (CURLM*), kept opaque so that game code never sees the library.
    void* multi_ = nullptr;
    std::unordered_map<const HttpRequest*, std::unique_ptr<Transfer>> transfers_;
    Subscription pumpHook_;
    Subscription waitHook_;
    // Orders the transfers that ended between pumps as libcurl reported them.
    long long endedCount_ = 0;
};

}  // namespace engine::io
