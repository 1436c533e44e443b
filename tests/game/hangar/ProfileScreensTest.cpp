/*
 * Checks the two views of a player's profile: the own-profile window, fed from local player state
 * and statistics counters, and the popup, fed from a snapshot passed to it. Both derive the same
 * kinds of text, such as experience towards the next level, accuracy in percent and kills per
 * death, so the inputs are picked to hit rounding and division by zero. The window needs a running
 * screen controller and state set before it is shown, while the popup is opened by a static call
 * alone.
 */
#include "ProfileFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/profile/PlayerInfoPopup.h"
#include "game/hangar/profile/PlayerInfoWindow.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/shared/NameTextField.h"

namespace profiletest {
namespace {

using Korvalde::UI::ScreenController;
using Stat = PlayerStatsCounter::StatType;

using ProfileScreensTest = ProfileTest;

TEST_F(ProfileScreensTest, TheOwnProfileShowsTheProfileAndTheLifetimeStatistics) {
    StaticData::PlayerParams.Name = "Keeper";
    StaticData::PlayerParams.Region = "de";
    StaticData::PlayerParams.Level = 3;
    StaticData::PlayerParams.TankID = 0;
    // This value is already the progress within the level, so it appears unchanged as the 50 in
    // "50/need"; the popup, in contrast, starts from a lifetime total.
    PlayerInfo::Set(PlayerInfo::Param::Experience, 50.0f);
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 7);
    PlayerStatsCounter::AddStat(Stat::DeathMatchStart, 4);
    PlayerStatsCounter::AddStat(Stat::DeathMatchWon, 2);
    StartController();
    ScreenController::Show<PlayerInfoWindow>();
    Frames(40);
    auto* window = dynamic_cast<PlayerInfoWindow*>(ScreenController::GetCurrentScreen());
    ASSERT_NE(window, nullptr);
    // A level 3 player works towards level 4, so the cost is asked for the next level and not the
    // current one.
    const int need = static_cast<int>(Constants::ExpToLevel(4));

    EXPECT_EQ(window->PlayerName->text(), "Keeper");
    EXPECT_EQ(window->PlayerFlag->GetSprite(), CountryFlagsList::GetFlag("de"));
    EXPECT_EQ(window->RankName->GetText(), "Corporal");
    EXPECT_EQ(window->LevelText->GetText(), "Lv. 3");
    EXPECT_EQ(window->ExpText->GetText(), "50/" + std::to_string(need));
    EXPECT_EQ(window->ExpLeft->GetText(), std::to_string(need - 50));
    EXPECT_FLOAT_EQ(window->ExpFill->FillAmount(), 50.0f / static_cast<float>(need));
    EXPECT_EQ(window->Kills->GetText(), "7");
    EXPECT_EQ(window->Deaths->GetText(), "0");
    EXPECT_EQ(window->Fights->GetText(), "4");
    EXPECT_EQ(window->Wins->GetText(), "2");
    // Nothing fired and no deaths.
    EXPECT_EQ(window->Accus->GetText(), "0%");
    // With 7 kills and no deaths the ratio cannot be divided out and reads 0.0, not 7.0.
    EXPECT_EQ(window->Effecs->GetText(), "0.0");
    EXPECT_EQ(window->TankName->GetText(), "Scout");

    PlayerStatsCounter::AddStat(Stat::Death, 2);
    PlayerStatsCounter::AddStat(Stat::BulletShot, 8);
    PlayerStatsCounter::AddStat(Stat::BulletHit, 3);
    // Showing the window again is what brings the changed counters into its texts. Now 3 hits of 8
    // shots are 37.5%, rounded to 38%, and 7 kills over 2 deaths give 3.5.
    window->Show(Korvalde::UI::ScreenArgs{});
    EXPECT_EQ(window->Accus->GetText(), "38%");
    EXPECT_EQ(window->Effecs->GetText(), "3.5");

    window->ShowNameChangeWindow();
    Frames(40);
    EXPECT_NE(dynamic_cast<PlayerNameWindow*>(ScreenController::GetCurrentScreen()), nullptr);
}

TEST_F(ProfileScreensTest, AnotherPlayersProfileIsShownFromTheServersSnapshot) {
    DataBaseManager::PlayerSnapshot player;
    player.PlayerParams.Name = "<b>Rival</b>";
    player.PlayerParams.Region = "fr";
    player.PlayerParams.Level = 3;
    player.PlayerParams.TankID = 1;
    // The snapshot holds experience over all levels. The popup takes off what level 3 took in
    // total, which leaves the 40 shown below.
    player.Experience = static_cast<int32_t>(Constants::AllExpToLevel(3)) + 40;
    player.Kills = 9;
    player.Deaths = 0;
    player.GameStart = 12;
    player.GameWon = 5;
    player.Accuracy = 0.254;
    PlayerInfoPopup::ShowStatic(player);
    PlayerInfoPopup* popup = PlayerInfoPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetNode()->ActiveInHierarchy());

    // Markup from the server is shown as it is.
    EXPECT_EQ(popup->playerName->TextComponent()->GetText(), "<b>Rival</b>");
    // Rich text has to be off, or the tags in the name would be read as formatting instead of
    // being displayed.
    EXPECT_FALSE(popup->playerName->TextComponent()->SupportRichText());
    EXPECT_EQ(popup->playerFlag->GetSprite(), CountryFlagsList::GetFlag("fr"));
    EXPECT_EQ(popup->expText->GetText(), "40/" + std::to_string(static_cast<int>(Constants::ExpToLevel(4))));
    EXPECT_EQ(popup->kills->GetText(), "9");
    EXPECT_EQ(popup->fights->GetText(), "12");
    EXPECT_EQ(popup->wins->GetText(), "5");
    EXPECT_EQ(popup->accus->GetText(), "25%");
    EXPECT_EQ(popup->effecs->GetText(), "0.0");
    EXPECT_EQ(popup->tankName->GetText(), "Ranger");

    // One popup serves every player.
    player.Deaths = 4;
    PlayerInfoPopup::ShowStatic(player);
    EXPECT_EQ(PlayerInfoPopup::Instance(), popup);
    // 9 / 4 is 2.25, shown as 2.3: the half is rounded up. Plain printf-style formatting commonly
    // rounds this exact tie to even and would print 2.2.
    EXPECT_EQ(popup->effecs->GetText(), "2.3");
    popup->Hide();
    // Hiding takes some frames to finish, so the popup's state is read only after them.
    Frames(40);
    EXPECT_FALSE(popup->GetNode()->ActiveInHierarchy());
}

}  // namespace
}  // namespace profiletest
