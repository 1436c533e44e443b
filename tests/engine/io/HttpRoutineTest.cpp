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
