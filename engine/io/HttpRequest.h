#pragma once

#include "engine/core/Routine.h"

#include <functional>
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
class HttpRequest {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return done_; }
    // Meaningful once IsDone() is true.
    const HttpResult& Result() const { return result_; }
    const std::string& Url() const { return url_; }

    // Ends a running request at once as the network error "Request aborted" and frees its transfer. The completion
    // callback is dropped, also when the request has finished but its callback has not run yet: whoever aborts no
    // longer wants to hear about it. Safe to call at any time, also after the Http is gone.
    void Abort();

private:
    friend class Http;
    HttpRequest(std::string url, Callback onDone);

    // Marks the request finished as a network error with the given text.
    void Fail(std::string error);

    std::string url_;
    Callback onDone_;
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
