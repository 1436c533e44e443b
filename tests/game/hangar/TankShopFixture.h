#pragma once

#include "EngineFixture.h"
#include "GameDataFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/io/Base64.h"
#include "engine/io/NrbfReader.h"
#include "engine/render/Screen.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "engine/ui/Text.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/content/ShopTemplates.h"
#include "game/content/TankTemplates.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace shoptest {

// GameDataTest's reset of every table and of the player state, for a fixture that runs its own runtimes.
struct GameState : testsupport::GameDataTest {
    using testsupport::GameDataTest::ResetGameState;
};

inline const engine::text::DateTime kStart(2030, 6, 1, 12, 0, 0, engine::text::DateTimeKind::Utc);

// A hangar without its scene: a runtime over a copy of the assets with the shop, tank and interface templates, an
// empty store, a portrait screen, the game clock where the test puts it, and the player past the tutorial with
// silver and crystals. Restart ends the runtime and starts another over the same preference file, as a new process
// on the same device would, and loads the player state from what the file holds.
class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        engine::Log::SetLevel(engine::LogLevel::Off);
        std::filesystem::copy(testsupport::SourceDir() / "assets", dir_ / "assets",
                              std::filesystem::copy_options::recursive);
        Start(std::nullopt);
        SetStep(13);
        StaticData::Load();
        PlayerInfo::Init();
        PlayerInfo::Set(PlayerInfo::Param::Money, 1000.0f);
        PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 10.0f);
        StaticData::PlayerParams.Level = 5;
        StaticData::PlayerParams.TankID = StaticData::StarterTankID;
        StaticData::Save();
    }
    ~ShopTest() override {
        GameState::ResetGameState();
        Korvalde::SavePrefs::ResetForTests();
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Restart() {
        Korvalde::SavePrefs::Save();
        Stop();
        const std::string saved = engine::Prefs(dir_ / "prefs.sqlite").GetString("SavePrefsData");
        Start(engine::io::NrbfReader::Read(engine::io::Base64::Decode(saved)).AsMap());
        StaticData::Load();
        PlayerInfo::Init();
    }

    // Writes "<assets>/<name>.json" before its table is first read.
    void WriteAsset(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "assets" / (name + ".json"), std::ios::binary | std::ios::trunc) << json;
    }

    static void SetStep(int32_t step) { Korvalde::SavePrefs::SetInt("HungarTutorial", step, false); }
    // The game clock, that many seconds after the start.
    void SetClock(double seconds) {
        clockTicks_ = kStart.Ticks() + static_cast<int64_t>(seconds * engine::text::TimeSpan::TicksPerSecond);
    }
    void Frames(int n = 1) { runtime_->RunFrames(n); }
    void RunFor(float seconds) { runtime_->RunFor(seconds); }
    engine::Runtime& Rt() { return *runtime_; }
    engine::Resources& Res() { return *runtime_->FindService<engine::Resources>(); }

    // A navigation controller, so that screens open as in the hangar.
    Korvalde::UI::ScreenController* AddScreenController() {
        return engine::Node::Create("ScreenController")->AddComponent<Korvalde::UI::ScreenController>();
    }
    static bool ShopWindowIsCurrent() {
        return dynamic_cast<ShopWindow*>(Korvalde::UI::ScreenController::GetCurrentScreen()) != nullptr;
    }
    static std::string PopupTitle() {
        PopupWindow* popup = PopupWindow::instance.Get();
        return popup && popup->isActive() && popup->HeadText ? popup->HeadText->GetText() : std::string();
    }
    static const std::vector<std::string>& Sounds() { return Korvalde::SoundManager::RequestsForTests(); }

    engine::LogCapture log;

private:
    void Start(std::optional<engine::io::NrbfMap> store) {
        runtime_ = std::make_unique<engine::Runtime>();
        engine::Screen::SetResolution(1080, 1920, true);
        auto& resources = runtime_->AddService(std::make_unique<engine::Resources>(dir_ / "assets"));
        runtime_->AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
        GameState::ResetGameState();
        CamouflageList::ResetForTests();
        DecalsList::ResetForTests();
        if (store) Korvalde::SavePrefs::StartForTests(std::move(*store));
        engine::text::DateTime::SetUtcNowSource([this] { return clockTicks_; });
        Korvalde::SoundManager::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
        Korvalde::UI::RegisterInterfaceTemplates(*runtime_);
        Korvalde::Content::RegisterTankTemplates(resources);
        Korvalde::Content::RegisterShopTemplates(resources);
    }
    void Stop() {
        if (!runtime_) return;
        Korvalde::UI::ScreenController::ResetForTests();
        runtime_->Quit();
        runtime_.reset();
    }

    std::filesystem::path dir_ = testsupport::MakeTempDir("tankbattle-shops");
    std::unique_ptr<engine::Runtime> runtime_;
    int64_t clockTicks_ = kStart.Ticks();
};

}  // namespace shoptest
