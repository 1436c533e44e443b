#include "EngineFixture.h"
#include "LoopbackServer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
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

}  // namespace
