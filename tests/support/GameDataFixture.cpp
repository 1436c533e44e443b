/*
 * Gives each test a private copy of the assets, a fresh runtime and game state put back to its
 * start. The tables, player data and tutorial flags are static and outlive a single test, so
 * ResetGameState runs both before and after each one. A new static table needs its own line there,
 * or its contents leak into the next test.
 */
#include "GameDataFixture.h"

#include "EngineFixture.h"
#include "engine/text/DateTime.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/tables/LevelUpRewardsList.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/RankList.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/services/purchasing/Purchaser.h"
#include "game/shared/CountryFlagsList.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/PolygonTutorial.h"

#include <fstream>

namespace testsupport {

GameDataTest::GameDataTest() : dir_(MakeTempDir("tankbattle-gamedata")) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    // Copied rather than used in place, because WriteAsset overwrites files and must not touch the
    // repository.
    std::filesystem::copy(SourceDir() / "assets", dir_ / "assets", std::filesystem::copy_options::recursive);
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->AddService(std::make_unique<engine::Resources>(dir_ / "assets"));
    prefs_ = &runtime_->AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
    ResetGameState();
}

GameDataTest::~GameDataTest() {
    // Restarts the save store as part of its work, so the store's own final reset has to follow
    // it. Both happen while the runtime still exists.
    ResetGameState();
    Korvalde::SavePrefs::ResetForTests();
    runtime_.reset();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(dir_, ec);
}

void GameDataTest::WriteAsset(const std::string& name, const std::string& json) {
    const auto file = dir_ / "assets" / (name + ".json");
    // A name may contain folders, as in "a/b", and these need not exist yet.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the method returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
}

void GameDataTest::ResetGameState() {
    Timer::StopAll();
    // An empty source takes the place of any clock that a test has installed.
    engine::text::DateTime::SetUtcNowSource({});
    Korvalde::SavePrefs::StartForTests();
    SynchronizedTime::ResetForTests();
    Localizator::ResetForTests();
    PlayerInfo::ResetForTests();
    PlayerStatsCounter::ResetForTests();
    TankParamsList::ResetForTests();
    TechnologiesList::ResetForTests();
    LeagueList::ResetForTests();
    RankList::ResetForTests();
    LevelUpRewardsList::ResetForTests();
    MissionData::ResetForTests();
    BotDifficulty::ResetForTests();
    StaticData::ResetForTests();
    // The flags keep their sprites, whose pictures are read from this test's copy of the assets when first drawn.
    CountryFlagsList::ResetForTests();
    // Static members without a reset function of their own are put back one by one.
    HungarTutorial::instantiate.Reset();
    HungarTutorial::isActive = false;
    HungarTutorial::State = HungarTutorial::TutorialState::Default;
    HungarController::instance.Reset();
    HungarController::_adCounter = 0;
    PolygonTutorial::isActive = false;
    Korvalde::Purchasing::Purchaser::ResetForTests();
    ShopWindowPurchasesList::ResetForTests();
    SalePopup::ResetForTests();
}

}  // namespace testsupport
