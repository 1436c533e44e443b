#pragma once

#include "FakeGameServer.h"
#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hangarflow {

// What a returning player's store holds when the game starts.
struct ReturningPlayer {
    int32_t level = 5;
    float money = 1000.0f;
    float crystals = 20.0f;
    float fuel = 5.0f;
    float experience = 0.0f;
    // When the last unit of fuel was counted, in seconds before the game clock's start; none: never.
    std::optional<int64_t> lastFuelSecondsAgo;
};

// The game as a player meets it: the real start-up against a fake game server and time server on the loopback,
// the game's own content and scenes, a phone screen, and a finger that taps what lies on top at a widget's centre.
// The player has no player id (the sign-in fails), so every per-player request answers at once with nothing.
class HangarFlowScenarioTest : public testsupport::GameDataTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // The game clock's start, from the time server and the device alike: 2026-12-28 00:00:00 UTC.
    static constexpr int64_t kServerTime = 1798416000;

    HangarFlowScenarioTest();
    ~HangarFlowScenarioTest() override;

    // Writes the store as the device keeps it between runs and forgets every value in memory, so that the start-up
    // reads it back as it would after a restart.
    void StoreOnDevice(const ReturningPlayer& player);
    // Opens the first scene and runs the start-up until the hangar is up and its loading overlay has gone.
    bool StartUpToTheHangar();
    // Reads the store back from the device into fresh state, as the next run of the game would.
    void LoadStoreAgain();

    void Frame() { Rt().Tick(kFrame); }
    // Frames until `done` holds, for at most `seconds` of the virtual clock; `done` is asked once per frame, so it
    // may act (a tap) and report whether it did.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (float t = 0.0f;; t += kFrame) {
            if (done()) return true;
            if (t >= seconds) return false;
            Frame();
        }
    }

    // The first node of that name, active in the hierarchy, in the loaded scenes (under `root` when given).
    static engine::Node* FindShown(std::string_view name, engine::Node* root = nullptr);
    // True when the node is active and its rectangle's centre hits it (or a child) first: a player sees it there.
    // With `owner`, the first hit there may be anything of the owner's (a text over its panel, say).
    static bool OnTop(engine::Node* node, engine::Node* owner = nullptr);
    // A finger down and up at the centre of the node's rectangle; false, with nothing touched, when the node is not
    // active or another widget lies over its centre.
    static bool Tap(engine::Node* node);
    static bool Tap(std::string_view name, engine::Node* root = nullptr) { return Tap(FindShown(name, root)); }
    // Taps the node as soon as it can be tapped, within `seconds`.
    bool TapWhenShown(std::string_view name, float seconds, engine::Node* root = nullptr);

    testsupport::FakeGameServer server;
};

}  // namespace hangarflow
