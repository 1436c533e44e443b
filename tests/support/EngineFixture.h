#pragma once

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace testsupport {

// A fresh runtime per test, with resources over the repository's assets, on the virtual clock.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Runtime& Rt() { return *runtime_; }
    engine::Resources& Res() { return *resources_; }
    engine::Prefs& Prefs() { return *prefs_; }
    void Frames(int n = 1) { runtime_->RunFrames(n); }

    // A temporary folder that lives as long as the test.
    const std::filesystem::path& TempDir();

    engine::LogCapture log;

private:
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Resources* resources_ = nullptr;
    engine::Prefs* prefs_ = nullptr;
    std::filesystem::path tempDir_;
};

// Frames of `runtime`'s virtual clock at 30 a second, with a moment of real time between them for a loopback peer,
// for `seconds` of game time or until `done` holds. True when it held.
bool FramesWithPeer(engine::Runtime& runtime, const std::function<bool()>& done, float seconds = 10.0f);

std::filesystem::path SourceDir();
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace testsupport
