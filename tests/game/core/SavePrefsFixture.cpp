/*
 * Gives store tests an engine runtime of their own over a temporary folder, with fixed keys and a
 * fixed device identifier. Each StartRuntime ends the running runtime and opens a new one over the
 * same prefs.sqlite, so data carries over as between two launches. The destructor undoes the
 * global changes and removes the folder.
 */
#include "SavePrefsFixture.h"

#include "engine/io/Base64.h"
#include "engine/io/NrbfReader.h"
#include "engine/platform/Device.h"
#include "game/core/store/SavePrefs.h"

#include <fstream>

namespace savetest {

SavePrefsTest::SavePrefsTest() {
    engine::Log::SetLevel(engine::LogLevel::Off);
    // The keys have to be set before StartRuntime, because that call also starts the store.
    auto& s = Korvalde::Content::Settings::Current();
    s.StoreKey = kStoreKey;
    s.E_Key = kEKey;
    s.LegacySalt = "saltsaltsalt123";
    s.LegacyKey = {1, 2, 3, 4, 5, 6, 7, 8};
    s.LegacyIv = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
    StartRuntime(testsupport::SourceDir() / "assets");
}

SavePrefsTest::~SavePrefsTest() {
    // The store is reset while the runtime still exists. The folder goes last, since the runtime's
    // preference file lies in it.
    Korvalde::SavePrefs::ResetForTests();
    runtime_.reset();
    Korvalde::Content::Settings::Current() = saved_;
    // With an error code a failed removal is ignored; the throwing form could end the test program
    // from this destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void SavePrefsTest::StopRuntime() {
    if (!runtime_) return;
    runtime_->Quit();
    runtime_.reset();
}

void SavePrefsTest::StartRuntime(const std::filesystem::path& assets) {
    StopRuntime();
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->AddService(std::make_unique<engine::Resources>(assets));
    // A plain pointer to a service the runtime owns: it is replaced at each start, so a reference
    // from Prefs() must not be kept across one.
    prefs_ = &runtime_->AddService(std::make_unique<engine::Prefs>(dir / "prefs.sqlite"));
    // Only the first start writes the identifier; later ones find it in the same file.
    if (!prefs_->HasKey(engine::Device::UniqueIdentifierKey))
        prefs_->SetString(engine::Device::UniqueIdentifierKey, kDeviceId);
    Korvalde::SavePrefs::StartForTests();
}

std::filesystem::path SavePrefsTest::AssetsWith(const std::string& name, const std::string& json) {
    const auto assets = dir / "assets";
    const auto file = assets / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
    return assets;
}

engine::io::NrbfMap SavePrefsTest::PersistedMap() {
    // Saves first, so that the decoded text includes changes made in memory.
    Korvalde::SavePrefs::Save();
    const std::string text = Prefs().GetString("SavePrefsData");
    return engine::io::NrbfReader::Read(engine::io::Base64::Decode(text)).AsMap();
}

const engine::io::NrbfValue* SavePrefsTest::Entry(const engine::io::NrbfMap& map, const std::string& key) {
    return map.Find(engine::io::NrbfValue::String(key));
}

}  // namespace savetest
