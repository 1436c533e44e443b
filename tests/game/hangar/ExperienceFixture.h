#pragma once

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/text/DateTime.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TimeSpan.h"
#include "game/content/HangarStatusTemplates.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/LevelUpRewardsList.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/RankList.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/ScreenController.h"
#include "game/tutorials/HungarTutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace hangarstatus {

// The hangar's status parts over the repository's assets and templates, in English, on a game clock the test sets.
// The runtime is the fixture's own, so that a test can quit it and start another process over the same store.
class StatusTest : public ::testing::Test {
protected:
    StatusTest() {
        engine::Log::SetLevel(engine::LogLevel::Off);
        StartProcess();
    }
    ~StatusTest() override {
        Reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Ends the running process as a quit does (the store file is written) and starts a new one over the same file:
    // every static state starts afresh, the store loads from the file.
    void StartProcess() {
        if (runtime_) {
            runtime_->Quit();
            runtime_.reset();
        }
        Reset();
        runtime_ = std::make_unique<engine::Runtime>();
        auto& resources =
            runtime_->AddService(std::make_unique<engine::Resources>(testsupport::SourceDir() / "assets"));
        runtime_->AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
        engine::Screen::SetResolution(1080, 1920, true);
        engine::DeviceInfo info = engine::Device::ReadHost();
        info.systemLanguage = engine::SystemLanguage::English;
        engine::Device::SetInfo(info);
        Korvalde::Content::RegisterHangarStatusTemplates(resources);
        Korvalde::UI::RegisterInterfaceTemplates(*runtime_);
        engine::text::DateTime::SetUtcNowSource([this] { return now.Ticks(); });
        auto* loader = engine::Node::Create("Loader")->AddComponent<Host>();
        bool loaded = false;
        loader->StartRoutine(Korvalde::SavePrefs::Load([&] { loaded = true; }, false));
        Rt().RunFrames(3);
        EXPECT_TRUE(loaded);
        engine::DestroyImmediate(loader->GetNode());
        PlayerInfo::Init();
        StaticData::Load();
    }

    engine::Runtime& Rt() { return *runtime_; }
    void Frames(int n = 1) { runtime_->RunFrames(n); }
    // Moves the game clock on (no frame runs).
    void Pass(double seconds) { now = now.AddSeconds(seconds); }

    const std::vector<std::string>& Sounds() { return Korvalde::SoundManager::RequestsForTests(); }

    // The game clock: the device's UTC time while the clock component is not running.
    engine::text::DateTime now = engine::text::DateTime::FromUnixSeconds(1'800'000'000);

private:
    class Host : public engine::Component {};

    static void Reset() {
        Timer::StopAll();
        engine::text::DateTime::SetUtcNowSource({});
        Korvalde::SavePrefs::ResetForTests();
        SynchronizedTime::ResetForTests();
        Localizator::ResetForTests();
        PlayerInfo::ResetForTests();
        PlayerStatsCounter::ResetForTests();
        TankParamsList::ResetForTests();
        TechnologiesList::ResetForTests();
        RankList::ResetForTests();
        LevelUpRewardsList::ResetForTests();
        MissionData::ResetForTests();
        StaticData::ResetForTests();
        HungarTutorial::instantiate.Reset();
        Korvalde::SoundManager::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
        ExperienceWindow::ResetForTests();
    }

    std::filesystem::path dir_ = testsupport::MakeTempDir("tankbattle-hangarstatus");
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace hangarstatus
