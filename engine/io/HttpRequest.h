#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::io {

class Http;

// The outcome of a finished request. A network error (refused or dropped connection, time-out, body over the cap,
// abort) carries no response: status 0 and an empty text. An answer with an error status (404, 500) is an answer,
// not a network error: its status and body are reported.
struct HttpResult {
    bool isNetworkError = false;
    std::string error;
    long status = 0;
    std::string text;
};

// One request, shared by the Http that runs it and whoever asked for it; either may let go first. Main thread only.
//
// Its completion belongs to an owner, since it usually calls into the object that asked: an engine object (the
// completion is dropped once the object is destroyed) or a Subscription handle (dropped with the handle). Either
// way the request itself runs on to its end and its result stays readable through the request.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return done_; }
    // Meaningful once IsDone() is true.
    const HttpResult& Result() const { return result_; }
    const std::string& Url() const { return url_; }

    // Sets the completion, replacing any earlier one: it runs inside the Http::Pump that finishes the request, so set
    // it before the next pump (right after making the request). It is not run when its owner is destroyed by then.
    void OnDone(const Ref<Object>& owner, Callback callback);
    // For an owner that is not an engine object: the completion is dropped when the returned handle goes.
    [[nodiscard]] Subscription OnDone(Callback callback);

    // Ends a running request at once as the network error "Request aborted" and frees its transfer. The completion
    // callback is dropped, also when the request has finished but its callback has not run yet: whoever aborts no
    // longer wants to hear about it. Safe to call at any time, also after the Http is gone.
    void Abort();

private:
    friend class Http;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    // Marks the request finished as a network error with the given text.
    void Fail(std::string error);
    // The completion, taken out for its one call; none when it was dropped or its owner is gone.
    Callback TakeCompletion();

    std::string url_;
    Callback onDone_;
    Ref<Object> callbackOwner_;
    bool ownedByObject_ = false;
    uint32_t completionId_ = 0;  // tells a Subscription whether the completion is still the one it holds
    HttpResult result_;
    bool done_ = false;
    // Set while the request is in flight, so that Abort() can reach its transfer.
    Http* owner_ = nullptr;
};

// A routine can wait for a request: `co_await request;` resumes in the frame after it is done.
inline WaitAwaiter operator co_await(const std::shared_ptr<HttpRequest>& request) {
    auto r = request;
    return WaitUntil([r] { return !r || r->IsDone(); });
}

}  // namespace engine::io
