#include "EngineFixture.h"
#include "LoopbackServer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/io/Http.h"

#include <chrono>
#include <thread>

using namespace engine;

namespace {

struct Fetcher : Component {
    std::string got;
    bool networkError = true;
    Routine Fetch(std::string url) {
        auto request = io::Http::Get().Get(url, 2);
        co_await request;
        got = request->Result().text;
        networkError = request->Result().isNetworkError;
    }
};

class HttpRoutineTest : public testsupport::EngineTest {
protected:
    // Frames on the virtual clock, with a little real time for the loopback peer to answer.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    testsupport::LoopbackServer server;
};

TEST_F(HttpRoutineTest, ARoutineAwaitsARequestPumpedByTheFrameLoop) {
    server.Enqueue("/v3.php", {.status = 200, .body = "a\tb\n1\t2"});
    Node* n = Node::Create("fetcher");
    KeepAcrossLoads(n);
    auto* f = n->AddComponent<Fetcher>();
    Rt().Scenes().RegisterScene("Other", [](Scene& s) { s.CreateNode("x"); });
    auto h = f->StartRoutine(f->Fetch(server.Url("/v3.php")));
    SceneManager::LoadScene("Other");  // the request outlives the scene it started in
    FramesUntil([&] { return !h.IsRunning(); });
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(f->networkError);
    EXPECT_EQ(f->got, "a\tb\n1\t2");
    EXPECT_EQ(io::Http::Get().ActiveCount(), 0u);
}

// A completion belongs to its owner: once the owner is destroyed (or the handle dropped) it is never called, while
// the request itself still runs to its end.
TEST_F(HttpRoutineTest, ACompletionDiesWithItsOwnerTheRequestRunsOn) {
    server.SetHandler("/v3.php", [](const auto&) { return testsupport::ScriptedResponse{.body = "ok"}; });
    Node* owner = Node::Create("owner");
    auto* fetcher = owner->AddComponent<Fetcher>();
    Node* keeper = Node::Create("keeper");
    int ownedCalls = 0, keptCalls = 0, handleCalls = 0;
    auto& http = io::Http::Get();
    auto owned = http.Get(server.Url("/v3.php"), 5, fetcher, [&](const io::HttpResult&) { ++ownedCalls; });
    auto kept =
        http.PostForm(server.Url("/v3.php"), {{"req", "x"}}, 5, keeper, [&](const io::HttpResult&) { ++keptCalls; });
    auto dropped = http.Get(server.Url("/v3.php"), 5);
    {
        const Subscription handle = dropped->OnDone([&](const io::HttpResult&) { ++handleCalls; });
    }
    Destroy(owner);
    Frames(1);
    FramesUntil([&] { return owned->IsDone() && kept->IsDone() && dropped->IsDone(); });
    EXPECT_TRUE(owned->IsDone());
    EXPECT_EQ(owned->Result().text, "ok") << "the request ran to its end";
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(handleCalls, 0);
    EXPECT_EQ(keptCalls, 1);
}

}  // namespace

namespace {

// Game time keeps to real time while a request is in flight: a reply 200 ms away arrives within half a second of
// game time, and a 1 s time-out ends a silent request after about a second of game time, as on a device.
TEST_F(HttpRoutineTest, GameTimeKeepsToRealTimeWhileARequestIsInFlight) {
    struct Case {
        const char* what;
        std::chrono::milliseconds delay;
        float gameSeconds;
        bool done, networkError;
    } cases[] = {
        {"reply after 200 ms, half a second of game time", std::chrono::milliseconds(200), 0.5f, true, false},
        {"silent server, before the time-out", std::chrono::milliseconds(5000), 0.5f, false, false},
        {"silent server, after the time-out", std::chrono::milliseconds(5000), 1.6f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LoopbackServer slow;
        slow.Enqueue("/slow", {.status = 200, .body = "late", .delay = c.delay});
        auto request = io::Http::Get().Get(slow.Url("/slow"), 1);
        Rt().RunFor(c.gameSeconds);
        EXPECT_EQ(request->IsDone(), c.done);
        if (!c.done) continue;
        EXPECT_EQ(request->Result().isNetworkError, c.networkError);
        if (!c.networkError) {
            EXPECT_EQ(request->Result().text, "late");
        }
    }
}

// A request that ends while a frame waits for the wall clock (a refused connection ends almost at once) stops the
// wait there: a long frame neither sleeps its whole length nor needs a further frame to see the refusal.
TEST_F(HttpRoutineTest, ARefusedRequestHoldsTheClockNoLongerThanItRuns) {
    int closedPort = 0;
    {
        testsupport::LoopbackServer gone;
        closedPort = gone.Port();
    }
    auto request = io::Http::Get().Get("http://127.0.0.1:" + std::to_string(closedPort) + "/v3.php", 5);
    const auto start = std::chrono::steady_clock::now();
    Rt().Tick(5.0f);  // held to the wall clock, this frame could wait five real seconds
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Result().isNetworkError);
    EXPECT_LT(waited, 5.0) << "the frame slept on after the refusal";
    EXPECT_EQ(io::Http::Get().ActiveCount(), 0u);
}

}  // namespace
