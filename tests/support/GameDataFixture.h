#pragma once

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// A runtime over a copy of the repository's assets, with an empty save store, and every static table and the
// player state back at their start. Tests may replace an asset before its table is first used.
class GameDataTest : public ::testing::Test {
protected:
    GameDataTest();
    ~GameDataTest() override;

    engine::Runtime& Rt() { return *runtime_; }
    engine::Prefs& Prefs() { return *prefs_; }
    void Frames(int n = 1) { runtime_->RunFrames(n); }

    // Writes "<assets>/<name>.json".
    void WriteAsset(const std::string& name, const std::string& json);
    // Every table, the player state and the store back at their start (the engine preference store stays).
    static void ResetGameState();

    engine::LogCapture log;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Prefs* prefs_ = nullptr;
};

}  // namespace testsupport
