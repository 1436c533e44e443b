/*
 * Runs the Http client against a loopback server inside the test process, so no outside network is
 * needed. A request makes progress while its client is pumped, either by RunUntilDone or by the
 * PumpUntil loop, and its result is then read from the request or handed to an OnDone callback.
 * The returned Subscription has to stay alive for that callback to run. The tests cover encoding,
 * redirects, failures, time-outs, aborts, the lifetime of requests and clients, and the limit on
 * body size.
 */
#include "engine/io/Http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "LoopbackServer.h"
#include "engine/core/Log.h"

namespace {

using engine::io::Http;
using engine::io::HttpFields;
using engine::io::HttpRequest;
using engine::io::HttpResult;
using testsupport::LoopbackServer;
using testsupport::NameValues;
using testsupport::ScriptedResponse;
using namespace std::chrono_literals;

// Everything a statement may carry that a careless encoder would break.
const std::string kTrickyValue = "a&b#c+d%e'f\"g h\ni\r\nПривет=?/";

// Pumps until the condition holds and returns false once maxSeconds have passed. The condition is
// tested before the deadline, so one that already holds returns true without a single Pump, and
// one that turns true during the last sleep still counts.
bool PumpUntil(Http& http, const std::function<bool()>& condition, double maxSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        http.Pump();
        // Yields to the server's side between pumps instead of spinning on the CPU.
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class HttpTest : public ::testing::Test {
protected:
    // The request must belong to the client passed in, as that is the one being run. A plain
    // EXPECT is used because ASSERT cannot return from a function with a result; after a time-out
    // the test is marked failed and goes on.
    HttpResult Finish(const std::shared_ptr<HttpRequest>& request, Http& client) {
        EXPECT_TRUE(client.RunUntilDone(request, 10.0)) << request->Url();
        return request->Result();
    }
    HttpResult Finish(const std::shared_ptr<HttpRequest>& request) { return Finish(request, http); }

    // Declared first so that it outlives the client's connections.
    LoopbackServer server;
    Http http;
};

TEST(HttpEncodingTest, EscapeQueryValueKeepsOnlyUnreservedCharacters) {
    // Escaping works on bytes, not characters: é is two bytes in UTF-8 and becomes %C3%A9. The
    // last case passes its length explicitly, because a NUL would otherwise end the text before
    // the 0xFF.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"&#+%'\"", "%26%23%2B%25%27%22"},
        {"\r\n\t", "%0D%0A%09"},
        {"/?=:", "%2F%3F%3D%3A"},
        {"Жé", "%D0%96%C3%A9"},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Http::EscapeQueryValue(text), expected) << text;
}

TEST(HttpEncodingTest, BuildQueryKeepsOrderAndEscapesNamesAndValues) {
    EXPECT_EQ(Http::BuildQuery({}), "");
    // A space becomes %20 rather than a plus sign, in names as well as values, and a field with an
    // empty value keeps its equals sign.
    EXPECT_EQ(Http::BuildQuery({{"req", "a&b"}, {"time", "2024-01-02 03:04:05Z"}, {"x y", ""}}),
              "req=a%26b&time=2024-01-02%2003%3A04%3A05Z&x%20y=");
}

TEST_F(HttpTest, GetDeliversQueryValuesUnchangedAndReturnsTheBody) {
    const std::string body = "id\tname\n1\tЖук\n";
    server.Enqueue("/v3.php", {.body = body});
    const std::string url = server.Url("/v3.php") + "?" + Http::BuildQuery({{"req", kTrickyValue}, {"time", "x y"}});

    const HttpResult result = Finish(http.Get(url, 5));

    EXPECT_FALSE(result.isNetworkError) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, body);
    const auto requests = server.Requests();
    // Stops the test here if the count is wrong, so that requests[0] below is a valid element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/v3.php");
    // The server's decoded view must equal the original text, so an error in escaping shows up
    // here even if the request itself went through.
    EXPECT_EQ(requests[0].query, (NameValues{{"req", kTrickyValue}, {"time", "x y"}}));
}

TEST_F(HttpTest, PostFormSendsAnEncodedFormBody) {
    // Echoes the raw body, which lets the client's result show the exact encoded bytes as well as
    // the server's parsed form.
    server.SetHandler("/v3.php", [](const auto& request) { return ScriptedResponse{.body = "got " + request.body}; });
    const HttpFields fields = {{"req", kTrickyValue}, {"empty", ""}};

    // The query starts with an empty parameter on purpose: the URL must be sent as given, while
    // the server's parsed list holds only the time field.
    const HttpResult result = Finish(http.PostForm(server.Url("/v3.php?&time=now"), fields, 5));

    EXPECT_FALSE(result.isNetworkError) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, "got " + Http::BuildQuery(fields));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // The field with an empty value must arrive too, not be dropped.
    EXPECT_EQ(requests[0].form, NameValues(fields.begin(), fields.end()));
    EXPECT_EQ(requests[0].rawQuery, "&time=now");
    EXPECT_EQ(requests[0].query, (NameValues{{"time", "now"}}));
}

TEST_F(HttpTest, ErrorStatusIsAnAnswerWithItsBody) {
    for (const int status : {404, 500}) {
        server.Enqueue("/v3.php", {.status = status, .body = "server says " + std::to_string(status)});
        const HttpResult result = Finish(http.Get(server.Url("/v3.php"), 5));
        // isNetworkError means that no usable answer came. A 404 or 500 is an answer, so the flag
        // stays false, the error text stays empty and the body is kept.
        EXPECT_FALSE(result.isNetworkError) << status;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.text, "server says " + std::to_string(status));
    }
}

TEST_F(HttpTest, FollowsRedirects) {
    server.Enqueue("/old", {.status = 302, .headers = {{"Location", "/new"}}});
    server.Enqueue("/new", {.body = "moved"});

    const HttpResult result = Finish(http.Get(server.Url("/old"), 5));

    EXPECT_FALSE(result.isNetworkError) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, "moved");
    // One request for the redirect and one for its target.
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(HttpTest, FailuresWithoutAnAnswerAreNetworkErrorsWithNoResponse) {
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    server.SetHandler("/drop", [](const auto&) { return ScriptedResponse{.closeWithoutResponse = true}; });
    // Redirects to itself, so the transfer can end only when the client gives up following. A
    // handler is used because the path is asked for repeatedly.
    server.SetHandler("/loop", [](const auto&) {
        return ScriptedResponse{.status = 302, .headers = {{"Location", "/loop"}}};
    });

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/v3.php"},
        {"connection closed without a response", server.Url("/drop")},
        {"endless redirects", server.Url("/loop")},
        {"protocol other than http", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x"},
        {"malformed address", "http://[127.0.0.1/"},
    };
    // Each failure must look the same to a caller: flag set, some error text, status 0 and no
    // body. That includes the redirect loop, although the server did send 302 answers there.
    for (const auto& [label, url] : cases) {
        const HttpResult result = Finish(http.Get(url, 5));
        EXPECT_TRUE(result.isNetworkError) << label;
        EXPECT_NE(result.error, "") << label;
        EXPECT_EQ(result.status, 0) << label;
        EXPECT_EQ(result.text, "") << label;
    }
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST_F(HttpTest, TimeoutEndsTheWholeTransferAtTheWholeSecond) {
    // The answer is due after 3 s and the limit is 1 s, so the time-out has to come first.
    server.Enqueue("/slow", {.body = "too late", .delay = 3s});
    const auto start = std::chrono::steady_clock::now();

    const HttpResult result = Finish(http.Get(server.Url("/slow"), 1));

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.isNetworkError);
    EXPECT_EQ(result.error, "Request timeout");
    EXPECT_EQ(result.status, 0);
    // Wide bounds: only "not early" and "well before the answer would have come" matter.
    EXPECT_GE(elapsed.count(), 0.9);
    EXPECT_LT(elapsed.count(), 2.8);
    // The server is destroyed with its delayed answer still pending.
}

TEST_F(HttpTest, CallbackRunsInsidePumpOnTheCallingThread) {
    server.Enqueue("/v3.php", {.body = "done"});
    std::optional<HttpResult> seen;
    std::thread::id callbackThread;

    const auto request = http.Get(server.Url("/v3.php"), 5);
    // Registering after Get cannot miss the completion, because callbacks run only from inside a
    // pump and none has happened yet. The checks below confirm that nothing has run so far.
    const engine::Subscription done = request->OnDone([&](const HttpResult& result) {
        seen = result;
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_FALSE(seen.has_value());
    EXPECT_FALSE(request->IsDone());

    ASSERT_TRUE(http.RunUntilDone(request, 10.0));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "done");
    // Callbacks arrive on the pumping thread, so they can touch the caller's state without locks.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(request->Result().text, "done");
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
    server.Enqueue("/first", {.body = "1"});
    server.Enqueue("/second", {.body = "2"});
    std::shared_ptr<HttpRequest> second;

    const auto first = http.Get(server.Url("/first"), 5);
    // Starts a transfer from within a completion, so the client's set of transfers grows while it
    // is still delivering results.
    const engine::Subscription done =
        first->OnDone([&](const HttpResult&) { second = http.Get(server.Url("/second"), 5); });

    ASSERT_TRUE(http.RunUntilDone(first, 10.0));
    // The callback has run by the time RunUntilDone returns, so the second request must exist.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Finish(second).text, "2");
}

TEST_F(HttpTest, ThrowingCallbackIsLoggedAndSparesTheOthers) {
    server.SetHandler("/v3.php", [](const auto&) { return ScriptedResponse{.body = "ok"}; });
    engine::LogCapture log;
    int calledAfterThrow = 0;

    const auto throwing = http.Get(server.Url("/v3.php"), 5);
    const auto other = http.Get(server.Url("/v3.php"), 5);
    const engine::Subscription throws =
        throwing->OnDone([](const HttpResult&) { throw std::runtime_error("broken handler"); });
    const engine::Subscription counts = other->OnDone([&](const HttpResult&) { ++calledAfterThrow; });

    // Waits for both, since either may finish first. The exception must neither leave Pump, which
    // would end this test, nor keep the other callback from running.
    ASSERT_TRUE(PumpUntil(http, [&] { return throwing->IsDone() && other->IsDone(); }));
    EXPECT_EQ(calledAfterThrow, 1);
    EXPECT_TRUE(log.ContainsSubstring("broken handler"));
}

TEST_F(HttpTest, DroppedHandleStillCompletesAndIsFreed) {
    server.Enqueue("/v3.php", {.body = "still here"});
    std::optional<HttpResult> seen;

    // Watches the request's lifetime without prolonging it.
    std::weak_ptr<HttpRequest> weak;
    // Declared outside the block so that the callback stays registered after the request handle is
    // gone.
    engine::Subscription done;
    {
        const auto request = http.Get(server.Url("/v3.php"), 5);
        done = request->OnDone([&](const HttpResult& r) { seen = r; });
        weak = request;
    }

    ASSERT_TRUE(PumpUntil(http, [&] { return seen.has_value(); }));
    EXPECT_EQ(seen->text, "still here");
    // The client keeps a running request alive and lets go of it once it is done. The
    // subscription, still held here, must not own it either.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST_F(HttpTest, AbortEndsARunningRequestWithoutItsCallback) {
    server.Enqueue("/slow", {.body = "never read", .delay = 3s});
    bool called = false;
    const auto request = http.Get(server.Url("/slow"), 0);
    const engine::Subscription done = request->OnDone([&](const HttpResult&) { called = true; });
    // Waits until the server has seen the request, so that Abort meets a transfer that is really
    // under way.
    ASSERT_TRUE(PumpUntil(http, [&] { return server.RequestCount() == 1; }));

    request->Abort();

    // Abort takes effect at once: the result is set and the transfer is gone without another Pump.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Result().isNetworkError);
    EXPECT_EQ(request->Result().error, "Request aborted");
    EXPECT_EQ(http.ActiveCount(), 0u);
    // Aborting a finished request must change nothing, and the pumps after it must not bring a
    // late callback.
    request->Abort();
    for (int i = 0; i < 5; ++i)
        http.Pump();
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, DestroyingTheClientAbortsWhatIsStillRunning) {
    server.Enqueue("/slow", {.body = "never read", .delay = 3s});
    bool called = false;
    std::shared_ptr<HttpRequest> request;
    engine::Subscription done;
    {
        Http client;
        request = client.Get(server.Url("/slow"), 0);
        done = request->OnDone([&](const HttpResult&) { called = true; });
        ASSERT_TRUE(PumpUntil(client, [&] { return server.RequestCount() == 1; }));
    }
    // The request object outlives its client, and its result can still be read.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().error, "Request aborted");
    EXPECT_FALSE(called);
    // The client no longer exists, so this call must not reach back into it.
    request->Abort();
}

TEST_F(HttpTest, AQuitGraceLetsWhatWasSentReachThePeerWithoutCallingBack) {
    // 100 ms lies well within the grace of one second set below, while the 5 s of the other path
    // lie well beyond it.
    server.SetHandler("/save", [](const auto&) { return ScriptedResponse{.body = "ok", .delay = 100ms}; });
    server.Enqueue("/stuck", {.body = "never read", .delay = 5s});
    bool called = false;
    std::shared_ptr<HttpRequest> saved, stuck;
    std::vector<engine::Subscription> done;
    {
        Http client;
        client.SetQuitGrace(1.0);
        // Never pumped: the client goes right after the request was made, as at the end of a run.
        saved = client.PostForm(server.Url("/save"), {{"req", kTrickyValue}}, 10);
        stuck = client.Get(server.Url("/stuck"), 0);
        done.push_back(saved->OnDone([&](const HttpResult&) { called = true; }));
        done.push_back(stuck->OnDone([&](const HttpResult&) { called = true; }));
    }
    // The client's destructor carried this request to its real answer. The other was cut off when
    // the grace ran out and reports an abort; neither called back, although both subscriptions are
    // still held.
    ASSERT_TRUE(saved->IsDone());
    EXPECT_EQ(saved->Result().status, 200);
    EXPECT_EQ(saved->Result().text, "ok");
    ASSERT_TRUE(stuck->IsDone());
    EXPECT_EQ(stuck->Result().error, "Request aborted");
    EXPECT_FALSE(called);
    const auto requests = server.Requests();
    // Both paths may have reached the server in either order, so the saved one is looked up by its
    // path.
    const auto save = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/save"; });
    ASSERT_NE(save, requests.end());
    EXPECT_EQ(save->Form("req"), kTrickyValue);
}

TEST_F(HttpTest, HundredRequestsOfEveryOutcomeLeaveNoTransferBehind) {
    server.SetHandler("/ok", [](const auto&) { return ScriptedResponse{.body = "ok"}; });
    server.SetHandler("/fail", [](const auto&) { return ScriptedResponse{.status = 500, .body = "fail"}; });
    server.SetHandler("/drop", [](const auto&) { return ScriptedResponse{.closeWithoutResponse = true}; });
    enum class Kind { Ok, Fail, Drop, Abort };
    constexpr int kBatches = 10;
    constexpr int kPerBatch = 10;

    int callbacks = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        std::vector<std::pair<Kind, std::shared_ptr<HttpRequest>>> running;
        std::vector<engine::Subscription> completions;
        for (int i = 0; i < kPerBatch; ++i) {
            // Numbers the requests 0 to 99 across the batches and cycles through the four kinds,
            // which gives 25 of each. Batch 1 starts at 10 % 4 = 2, a Drop, so the mix shifts
            // between batches.
            const auto kind = static_cast<Kind>((batch * kPerBatch + i) % 4);
            const char* path = kind == Kind::Fail ? "/fail" : kind == Kind::Drop ? "/drop" : "/ok";
            running.emplace_back(kind, http.Get(server.Url(path), 10));
            completions.push_back(running.back().second->OnDone([&](const HttpResult&) { ++callbacks; }));
            // Aborted before any pump in this batch, unlike the abort tests above, which wait for
            // the server first.
            if (kind == Kind::Abort) running.back().second->Abort();
        }
        // All ten were started before this loop, so finishing one also moves the others along. A
        // request that is already done returns its stored result.
        for (const auto& [kind, request] : running) {
            const HttpResult result = Finish(request);
            switch (kind) {
                case Kind::Ok:
                    EXPECT_EQ(result.text, "ok");
                    break;
                case Kind::Fail:
                    EXPECT_EQ(result.status, 500);
                    break;
                case Kind::Drop:
                    EXPECT_TRUE(result.isNetworkError);
                    break;
                case Kind::Abort:
                    EXPECT_EQ(result.error, "Request aborted");
                    break;
            }
        }
    }
    EXPECT_EQ(http.ActiveCount(), 0u);
    // Aborted requests do not call back and the others do so exactly once: 100 * 3 / 4 = 75.
    EXPECT_EQ(callbacks, kBatches * kPerBatch * 3 / 4);
}

TEST_F(HttpTest, BodyOverTheCapIsANetworkError) {
    constexpr std::size_t kCap = 1024;
    Http capped(kCap);
    struct Case {
        std::size_t size;
        bool chunked;
        bool fits;
    };
    // Tests the exact limit and one byte more with a declared length, then the limit and 4097
    // bytes in chunks. A chunked answer does not announce its size, so there the limit has to be
    // enforced as the data comes in.
    for (const Case& c : {Case{kCap, false, true}, Case{kCap + 1, false, false}, Case{kCap, true, true},
                          Case{4 * kCap + 1, true, false}}) {
        server.Enqueue("/big", {.body = std::string(c.size, 'x'), .chunked = c.chunked});
        // The second argument matters: the request belongs to the capped client, not to the
        // fixture's own.
        const HttpResult result = Finish(capped.Get(server.Url("/big"), 5), capped);
        const std::string label = std::to_string(c.size) + (c.chunked ? " chunked" : " with length");
        if (c.fits) {
            EXPECT_FALSE(result.isNetworkError) << label << ": " << result.error;
            EXPECT_EQ(result.text.size(), c.size) << label;
        } else {
            EXPECT_TRUE(result.isNetworkError) << label;
            EXPECT_EQ(result.error, "Response body exceeds the limit of 1024 bytes") << label;
            // The part received before the limit was hit is not handed out.
            EXPECT_EQ(result.text, "") << label;
        }
    }
    EXPECT_EQ(capped.ActiveCount(), 0u);
}

}  // namespace
