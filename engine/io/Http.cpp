#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"

namespace engine::io {
namespace {

constexpr int kPollMilliseconds = 5;

// libcurl wants one global initialisation before any handle exists; a function-local static makes it happen once,
// thread-safely, whoever creates the first Http.
void EnsureCurlReady() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("Http: libcurl unavailable: ") + curl_easy_strerror(code));
}

template <typename Value>
void SetOption(CURL* easy, CURLoption option, Value value) {
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("Http: cannot set up request: ") + curl_easy_strerror(code));
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

// Everything libcurl needs for one request, alive from Start() until the request finishes or is aborted.
struct Http::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl reads the POST body from this buffer without copying it.
    std::string requestBody;
    std::string responseBody;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The virtual clock keeps to real time while the transfer runs, so its time-out means real seconds of game.
    Subscription wallClockHold;
    // Set once libcurl reports the transfer ended (its result code), in the order it did.
    std::optional<CURLcode> outcome;
    long long endedAt = 0;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // The cap is checked here as well as through CURLOPT_MAXFILESIZE_LARGE, because a chunked answer announces no
    // length in advance.
    static size_t WriteBody(char* data, size_t size, size_t count, void* userData) {
        auto* self = static_cast<Transfer*>(userData);
        const size_t bytes = size * count;
        if (bytes > self->maxBodyBytes - self->responseBody.size()) {
            self->bodyTooLarge = true;
            return 0;  // anything short of `bytes` makes libcurl end the transfer with a write error
        }
        self->responseBody.append(data, bytes);
        return bytes;
    }
};

Http::Http(std::size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {
    EnsureCurlReady();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw std::runtime_error("Http: cannot create the transfer set");
}

Http& Http::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* http = rt.FindService<Http>()) return *http;
    Http& http = rt.AddService(std::make_unique<Http>());
    http.pumpHook_ = rt.AddHook(FrameStage::NetworkPump, [&http] { http.Pump(); });
    http.waitHook_ =
        rt.WaitForWallClockWith([&http](WallClockPacer::Clock::time_point due) { http.AwaitProgress(due); });
    return http;
}

Http::~Http() {
    FinishInFlight();
    std::vector<std::shared_ptr<HttpRequest>> running;
    running.reserve(transfers_.size());
    for (auto& [request, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->easy);
        running.push_back(transfer->request);
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
    // Handles may outlive us: leave them finished, with no callback that could reach a torn-down owner.
    for (auto& request : running) {
        request->onDone_ = nullptr;
        request->Fail("Request aborted");
    }
}

std::shared_ptr<HttpRequest> Http::Get(std::string_view url, int timeoutSeconds) {
    return Start(url, std::nullopt, timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::Get(std::string_view url, int timeoutSeconds, const Ref<Object>& owner,
                                       HttpRequest::Callback onDone) {
    auto request = Get(url, timeoutSeconds);
    request->OnDone(owner, std::move(onDone));
    return request;
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string_view url, const HttpFields& fields, int timeoutSeconds) {
    return Start(url, BuildQuery(fields), timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string_view url, const HttpFields& fields, int timeoutSeconds,
                                            const Ref<Object>& owner, HttpRequest::Callback onDone) {
    auto request = PostForm(url, fields, timeoutSeconds);
    request->OnDone(owner, std::move(onDone));
    return request;
}

std::shared_ptr<HttpRequest> Http::Start(std::string_view url, std::optional<std::string> formBody,
                                         int timeoutSeconds) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest(std::string(url)));
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBodyBytes = maxBodyBytes_;
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) throw std::runtime_error("Http: cannot create a transfer");

    CURL* easy = transfer->easy;
    SetOption(easy, CURLOPT_URL, request->Url().c_str());
    SetOption(easy, CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    SetOption(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    SetOption(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
    SetOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    // libcurl may otherwise time out name look-ups with SIGALRM, which is unsafe beside the engine's other threads.
    SetOption(easy, CURLOPT_NOSIGNAL, 1L);
    // A form post may leave in two writes; with Nagle's algorithm the second waits for the server's delayed
    // acknowledgement, some 40 ms a request. Stated rather than left to the library's build defaults.
    SetOption(easy, CURLOPT_TCP_NODELAY, 1L);
    if (timeoutSeconds > 0) SetOption(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    SetOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Stated rather than left to the library's build defaults: https always checks the peer and the host name.
    SetOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    if (formBody) {
        transfer->requestBody = std::move(*formBody);
        // An empty "Expect:" keeps libcurl from waiting on a 100-continue that small game servers never send.
        for (const char* line : {"Content-Type: application/x-www-form-urlencoded", "Expect:"}) {
            curl_slist* extended = curl_slist_append(transfer->headers, line);
            if (extended == nullptr) throw std::runtime_error("Http: cannot set up request headers");
            transfer->headers = extended;
        }
        SetOption(easy, CURLOPT_HTTPHEADER, transfer->headers);
        SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
        SetOption(easy, CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
    }

    const CURLMcode added = curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK)
        throw std::runtime_error(std::string("Http: cannot start request: ") + curl_multi_strerror(added));
    request->owner_ = this;
    if (Runtime* rt = Runtime::TryCurrent()) transfer->wallClockHold = rt->HoldToWallClock();
    transfers_.emplace(request.get(), std::move(transfer));
    return request;
}

void Http::Progress() {
    if (transfers_.empty()) return;
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi_, &running);
    if (performed != CURLM_OK) Log::Error(std::string("Http: ") + curl_multi_strerror(performed));
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &pending)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* transfer = reinterpret_cast<Transfer*>(privateData);
        transfer->outcome = message->data.result;
        transfer->endedAt = endedCount_++;
        transfer->wallClockHold.Reset();
    }
}

void Http::AwaitProgress(WallClockPacer::Clock::time_point due) {
    using namespace std::chrono;
    const bool running =
        std::any_of(transfers_.begin(), transfers_.end(), [](const auto& entry) { return !entry.second->outcome; });
    const auto left = ceil<milliseconds>(due - WallClockPacer::Clock::now());
    if (!running || left.count() <= 1) {
        std::this_thread::sleep_until(due);
        return;
    }
    // libcurl shortens the wait to its own next deadline (a connect or transfer time-out) by itself.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), INT_MAX)), nullptr);
    Progress();
}

void Http::Pump() {
    if (transfers_.empty()) return;
    Progress();

    // Bookkeeping first, callbacks after: a callback may start or abort requests, which must not disturb the
    // finishing of the others.
    std::vector<Transfer*> ended;
    for (auto& [request, transfer] : transfers_)
        if (transfer->outcome) ended.push_back(transfer.get());
    std::sort(ended.begin(), ended.end(), [](const Transfer* a, const Transfer* b) { return a->endedAt < b->endedAt; });
    std::vector<std::shared_ptr<HttpRequest>> finished;
    finished.reserve(ended.size());
    for (Transfer* transfer : ended) {
        Finish(*transfer, *transfer->outcome);
        finished.push_back(transfer->request);
        Release(*transfer->request);
    }

    for (const auto& request : finished) {
        // Taken out before the call: an abort by an earlier callback has already cleared it, and dropping it after
        // the call breaks any cycle through a callback that holds its own handle.
        HttpRequest::Callback onDone = request->TakeCompletion();
        if (!onDone) continue;
        try {
            onDone(request->result_);
        } catch (const std::exception& e) {
            Log::Error("Http: completion callback for " + request->Url() + " threw: " + e.what());
        } catch (...) {
            Log::Error("Http: completion callback for " + request->Url() + " threw");
        }
    }
}

void Http::Finish(Transfer& transfer, int code) {
    HttpRequest& request = *transfer.request;
    const auto result = static_cast<CURLcode>(code);
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        request.result_ = HttpResult{
            .isNetworkError = false, .error = {}, .status = status, .text = std::move(transfer.responseBody)};
        request.done_ = true;
        request.owner_ = nullptr;
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        request.Fail("Request timeout");
    } else if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && transfer.bodyTooLarge)) {
        request.Fail("Response body exceeds the limit of " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (transfer.errorBuffer[0] != '\0') {
        request.Fail(transfer.errorBuffer);
    } else {
        request.Fail(curl_easy_strerror(result));
    }
}

void Http::Release(const HttpRequest& request) {
    const auto found = transfers_.find(&request);
    if (found == transfers_.end()) return;
    curl_multi_remove_handle(multi_, found->second->easy);
    transfers_.erase(found);
}

void Http::Cancel(HttpRequest& request) {
    // The transfer may hold the last reference to the request: keep it alive past the release.
    const auto found = transfers_.find(&request);
    const std::shared_ptr<HttpRequest> keep = found != transfers_.end() ? found->second->request : nullptr;
    Release(request);
    request.Fail("Request aborted");
}

void Http::FinishInFlight() {
    if (quitGraceSeconds_ <= 0.0 || transfers_.empty()) return;
    // Whoever asked is gone by now: the transfers run on only so that the peer receives what was sent.
    for (auto& [request, transfer] : transfers_)
        transfer->request->onDone_ = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(quitGraceSeconds_);
    while (!transfers_.empty() && std::chrono::steady_clock::now() < deadline) {
        Pump();
        if (!transfers_.empty()) curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
    }
    if (!transfers_.empty())
        Log::Warning("Http: " + std::to_string(transfers_.size()) +
                     " request(s) still running at the end were cut off");
}

bool Http::RunUntilDone(const std::shared_ptr<HttpRequest>& request, double maxSeconds) {
    if (!request) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (true) {
        Pump();
        if (request->IsDone()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

std::string Http::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string Http::BuildQuery(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += EscapeQueryValue(name);
        out += '=';
        out += EscapeQueryValue(value);
    }
    return out;
}

}  // namespace engine::io
