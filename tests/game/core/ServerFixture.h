#pragma once

#include "EngineFixture.h"
#include "FakeGameServer.h"

#include <functional>
#include <string>

namespace servertest {

// A fresh runtime, an empty store and a fake game and time server that the build's settings point at; every static
// of the server connection, the ping, the sign-in and the clock as at the start of a run.
class ServerTest : public testsupport::EngineTest {
protected:
    ServerTest();
    ~ServerTest() override;

    // Frames on the virtual clock, with a little real time between them for the loopback peer, until `done` holds
    // (at most about 10 seconds of real time). True when it held.
    bool FramesUntil(const std::function<bool()>& done, float frameSeconds = 1.0f / 60.0f);
    // Until no request is in flight or waiting.
    bool UntilQueueEmpty();

    // Passes the version check and signs in as `id` through the fake server, so that per-player requests go out.
    void SignIn(const std::string& id = "player7f3a");

    testsupport::FakeGameServer server;
};

}  // namespace servertest
