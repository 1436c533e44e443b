/*
 * Runs single start-up steps directly: the advertising set-up, the naming of a new player and the
 * cipher check. The fixture opens test preferences and registers the core templates before each
 * test, and resets the preferences afterwards, so that a stored session count starts from nothing.
 */
#include "EngineFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "game/content/CoreTemplates.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/services/KorvaldePlugin.h"
#include "game/startup/FirstLevelLoad.h"

namespace {

class StartUpStepsTest : public testsupport::EngineTest {
protected:
    StartUpStepsTest() {
        Korvalde::SavePrefs::StartForTests();
        Korvalde::Content::RegisterCoreTemplates(Res());
    }
    ~StartUpStepsTest() override { Korvalde::SavePrefs::ResetForTests(); }
};

TEST_F(StartUpStepsTest, AdvertisingSetUpMakesOnePluginAndCountsEverySession) {
    StaticData::InitAd();
    StaticData::InitAd();
    // A second set-up reuses the plugin, while the session count and the logged event go up with
    // each call.
    EXPECT_EQ(engine::FindObjectsOfType<Korvalde::KorvaldePlugin>(true).size(), 1u);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("SessionCount", 0, false), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Analytics: session start event sent"), 2u);
}

TEST_F(StartUpStepsTest, ANewPlayerIsNamedWhenTheStateIsReadBeforeAnyBattleShowsTheName) {
    StaticData::PlayerParams = PlayerParams();
    StaticData::NameNewPlayer();
    const std::string name = StaticData::PlayerParams.Name;
    EXPECT_GE(name.size(), 3u);
    EXPECT_FALSE(StaticData::PlayerParams.Region.empty());
    StaticData::NameNewPlayer();
    EXPECT_EQ(StaticData::PlayerParams.Name, name) << "a name is kept";
    // The profile is static and outlives the fixture, so the generated name is cleared for later
    // tests.
    StaticData::PlayerParams = PlayerParams();
}

TEST_F(StartUpStepsTest, CipherRoundTripLogsTheNumberBack) {
    FirstLevelLoad::Test(1234567890123);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "result:1234567890123"));
}

}  // namespace
