#pragma once

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/io/NrbfValue.h"
#include "game/core/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace savetest {

// The store's keys and device identity fixed for these tests, so that names and ciphertexts are known answers.
inline constexpr const char* kStoreKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
inline constexpr const char* kEKey = "0f0e0d0c0b0a09080706050403020100";
inline constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

// A runtime of our own (so that a test can end it and start another over the same preference file, as a new
// process would), with resources over a chosen asset folder and the store started empty.
class SavePrefsTest : public ::testing::Test {
protected:
    SavePrefsTest();
    ~SavePrefsTest() override;

    // Ends the running runtime (saving the engine store as a quit does) and starts a new one.
    void StartRuntime(const std::filesystem::path& assets);
    void StopRuntime();
    // Writes an asset file into a temporary asset folder and returns the folder.
    std::filesystem::path AssetsWith(const std::string& name, const std::string& json);

    engine::Prefs& Prefs() { return *prefs_; }
    // The store map as Save persists it.
    engine::io::NrbfMap PersistedMap();
    const engine::io::NrbfValue* Entry(const engine::io::NrbfMap& map, const std::string& key);

    std::filesystem::path dir = testsupport::MakeTempDir("tankbattle-savepref");
    engine::LogCapture log;

private:
    Korvalde::Content::Settings saved_ = Korvalde::Content::Settings::Current();
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Prefs* prefs_ = nullptr;
};

}  // namespace savetest
