/*
 * Gives engine tests a runtime with asset and preference services, a temporary folder made on
 * first use, and a frame loop that leaves real time for a network peer.
 */
#include "EngineFixture.h"

#include "engine/data/Prefs.h"

#include <chrono>
#include <random>
#include <thread>

namespace testsupport {

bool FramesWithPeer(engine::Runtime& runtime, const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
        if (done()) return true;
        runtime.Tick(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last tick may be the one that fulfilled the condition, so it is asked once more.
    return done();
}

std::filesystem::path SourceDir() {
    return TB_SOURCE_DIR;
}

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

EngineTest::EngineTest() {
    engine::Log::SetLevel(engine::LogLevel::Off);
    runtime_ = std::make_unique<engine::Runtime>();
    resources_ = &runtime_->AddService(std::make_unique<engine::Resources>(SourceDir() / "assets"));
    prefs_ = &runtime_->AddService(std::make_unique<engine::Prefs>(TempDir() / "prefs.sqlite"));
}

EngineTest::~EngineTest() {
    // The preferences service keeps its database in the temporary folder, so the runtime that owns
    // it goes before the folder is removed.
    runtime_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

const std::filesystem::path& EngineTest::TempDir() {
    if (tempDir_.empty()) tempDir_ = MakeTempDir("tankbattle-test");
    return tempDir_;
}

}  // namespace testsupport
