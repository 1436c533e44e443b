/*
 * Checks the battle clock with its final countdown, the start banner, the online light, the hull
 * indicator and the score counter. Some tests hand a time straight to TimerUpdate, so each text
 * follows from one known number, while others start the match clock and let time run. Panel() and
 * Display() build the display on first use, and a test that never calls them runs without a panel.
 * Ticks are counted from the requests the sound manager recorded, so the counts add up over a
 * whole test.
 */
#include "TopFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/TankRotationIndicator.h"
#include "game/battle/display/UpperIndicatorScore.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/content/ScoreboardTemplates.h"

#include <vector>

namespace testsupport {
namespace {

class TopPanelTest : public TopDisplayTest {};

TEST_F(TopPanelTest, TheClockShowsWholeMinutesAndSecondsWithAColonBlinkingOnTheFraction) {
    struct Case {
        float left;
        const char* minutes;
        const char* separator;
        const char* seconds;
    };
    TopPanel& panel = Panel();
    // 125.3 s is 2 * 60 + 5.3, hence "2" and "05". The colon is blank for the fractions .3 and .0
    // and drawn for .9 and .6. Seconds are padded to two digits, minutes are not.
    for (const Case& c : {Case{125.3f, "2", " ", "05"}, Case{59.9f, "0", ":", "59"}, Case{11.0f, "0", " ", "11"},
                          Case{600.6f, "10", ":", "00"}}) {
        SCOPED_TRACE(c.left);
        panel.TimerUpdate(c.left);
        EXPECT_EQ(panel.TimerMinutes->GetText(), c.minutes);
        EXPECT_EQ(panel.TimerSeporate->GetText(), c.separator);
        EXPECT_EQ(panel.TimerSeconds->GetText(), c.seconds);
    }
    // 11.0 was among the inputs and is the first value outside the countdown, so neither the mode
    // nor a tick may have started.
    EXPECT_FALSE(panel.EndTimerStarted());
    EXPECT_TRUE(Shown(panel.TimerMinutes->GetNode()));
    EXPECT_EQ(Ticks(), 0u);
}

TEST_F(TopPanelTest, BelowElevenSecondsOneTickAndOnePopPerWholeSecondAndTheLastNumberStays) {
    struct Step {
        float left;
        const char* number;
        size_t ticks;
    };
    TopPanel& panel = Panel();
    TopPanel::StartTimer(30.0f, {});
    // The last column is the running total. The three times within second 10 share one tick, and
    // the leap from 9.98 to 1.0 adds just one, so skipped seconds are not made up for.
    const Step steps[] = {
        {10.95f, "10", 1},
        {10.5f, "10", 1},
        {10.02f, "10", 1},
        {9.98f, "9", 2},
        {1.0f, "1", 3},
        // The clock's last update may land just below zero.
        {-0.01f, "0", 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.left);
        panel.TimerUpdate(s.left);
        EXPECT_EQ(panel.endText->GetText(), s.number);
        EXPECT_EQ(Ticks(), s.ticks);
    }
    EXPECT_TRUE(panel.EndTimerStarted());
    EXPECT_FALSE(Shown(panel.TimerMinutes->GetNode()));
    EXPECT_FALSE(Shown(panel.TimerSeconds->GetNode()));
    EXPECT_FALSE(Shown(panel.TimerSeporate->GetNode()));
    EXPECT_TRUE(Shown(panel.endText->GetNode()));
    // An ordinary number has shrunk to nothing after one second, so 1.5 s is long enough to show
    // that the 0 does not.
    Rt().RunFor(1.5f);
    EXPECT_FLOAT_EQ(panel.endText->GetNode()->LocalScale().x, 1.0f) << "the final 0 stays at full size";

    // A restart gives the clock back; one during the 10 counts its own 10 again.
    TopPanel::StartTimer(30.0f, {});
    EXPECT_TRUE(Shown(panel.TimerMinutes->GetNode()));
    EXPECT_FALSE(Shown(panel.endText->GetNode()));
    panel.TimerUpdate(10.5f);
    TopPanel::StartTimer(30.0f, {});
    panel.TimerUpdate(10.9f);
    EXPECT_TRUE(Shown(panel.endText->GetNode()));
    // Four ticks from the steps above, one for 10.5 and one for 10.9. The last two show the same
    // number, but the restart between them makes the second count again.
    EXPECT_EQ(Ticks(), 6u);
}

TEST_F(TopPanelTest, TheCountdownNumberPopsOnGameTime) {
    TopPanel& panel = Panel();
    TopPanel::StartTimer(30.0f, {});
    panel.TimerUpdate(5.5f);
    engine::Node* number = panel.endText->GetNode();
    // The number starts from nothing, and with game time stopped next it has to stay there however
    // much real time passes.
    EXPECT_FLOAT_EQ(number->LocalScale().x, 0.0f);
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(1.0f);
    EXPECT_FLOAT_EQ(number->LocalScale().x, 0.0f) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);
    // Growing takes 0.3 s and the hold lasts until 0.6 s, so 0.45 s lies in the hold. The next 0.2
    // s lead to 0.65 s, inside the shrinking, and the final 0.35 s complete the full second.
    Rt().RunFor(0.45f);
    EXPECT_FLOAT_EQ(number->LocalScale().x, 1.0f) << "grown in 0.3 s and held";
    Rt().RunFor(0.2f);
    EXPECT_GT(number->LocalScale().x, 0.0f);
    EXPECT_LT(number->LocalScale().x, 1.0f) << "shrinking after a hold of 0.3 s";
    Rt().RunFor(0.35f);
    EXPECT_FLOAT_EQ(number->LocalScale().x, 0.0f);
}

TEST_F(TopPanelTest, TheClockBelongsToTheMatchAndRunsWithoutAPanel) {
    int ends = 0;
    // Panel() is not called here, so the clock has no display to drive it or to be written to.
    TopPanel::StartTimer(2.0f, [&] { ++ends; });
    Rt().RunFor(1.0f);
    EXPECT_NEAR(TopPanel::TimeLeft(), 1.0f, 0.05f);
    // 2.2 s have passed on a clock of 2 s: the callback has run once, and the time left rests at 0
    // instead of going negative.
    Rt().RunFor(1.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(TopPanel::TimeLeft(), 0.0f);
}

TEST_F(TopPanelTest, TheBannerReadsTheRoundedUpTimeLeftAndStartsFromTheSamePlaceEachTime) {
    TopPanel& panel = Panel();
    engine::Node* banner = panel.startText->GetNode();
    const engine::Vector3 home = banner->LocalPosition();
    TopPanel::ShowBattleStart();
    EXPECT_EQ(panel.startText->GetText(), "Battle!\n0:00") << "no clock runs";
    TopPanel::StartTimer(120.0f, {});
    // 119.5 s are left, which the banner rounds up to 2:00, whereas cutting off the fraction would
    // give 1:59.
    Rt().RunFor(0.5f);
    TopPanel::ShowBattleStart();
    EXPECT_EQ(panel.startText->GetText(), "Battle!\n2:00");
    Rt().RunFor(1.5f);
    EXPECT_NE(banner->LocalPosition(), home) << "on its way to the middle";
    // Shown again in the middle of its flight, the banner must drop the old movement and begin
    // from home at scale 0; otherwise each repeat would start a little further on.
    TopPanel::ShowBattleStart();
    EXPECT_EQ(banner->LocalPosition(), home);
    EXPECT_FLOAT_EQ(banner->LocalScale().x, 0.0f);
    EXPECT_TRUE(Shown(banner));
    Rt().RunFor(2.0f);
    EXPECT_FALSE(Shown(banner));
    // The same must hold after a flight that ran to its end and hid the banner.
    TopPanel::ShowBattleStart();
    EXPECT_EQ(banner->LocalPosition(), home);
}

TEST_F(TopPanelTest, TheOnlineIndicatorFollowsEveryPingWhileThePanelLives) {
    TopPanel& panel = Panel();
    // Before the first ping has answered, the light shows offline.
    EXPECT_EQ(panel.onlineStatus->GetColor(), panel.offlineStatusColor);
    DataBasePing::OnCheck.Invoke(true);
    EXPECT_EQ(panel.onlineStatus->GetColor(), panel.onlineStatusColor);
    DataBasePing::OnCheck.Invoke(false);
    EXPECT_EQ(panel.onlineStatus->GetColor(), panel.offlineStatusColor);

    // The ping event is static and outlives the panel, so a handler left behind would be called on
    // a destroyed object. There is no value to compare after that; the last ping just has to
    // return.
    engine::Destroy(panel.GetNode());
    Frames(1);
    EXPECT_FALSE(TopPanel::instance);
    // A ping after the panel has gone reaches nothing.
    DataBasePing::OnCheck.Invoke(true);
}

TEST_F(TopPanelTest, TheHullPictureTurnsAgainstTheTurretOnceInitialised) {
    engine::Node* root = engine::ui::RectTransform::Create("RotationIndicator")->GetNode();
    // The node is kept inactive until TankBody is assigned, so the component does not wake up
    // without its picture.
    root->SetActive(false);
    auto* indicator = root->AddComponent<TankRotationIndicator>();
    indicator->TankBody = engine::ui::RectTransform::Create("TankBody", root)->GetNode();
    root->SetActive(true);
    engine::Node* turret = engine::Node::Create("Turret");
    turret->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    Frames(1);
    EXPECT_EQ(indicator->TankBody->LocalEulerAngles(), engine::Vec3::Zero) << "nothing before Init";

    indicator->Init(turret);
    EXPECT_FALSE(root->ActiveSelf()) << "hidden at once";
    indicator->Show();
    Frames(1);
    // A turret at 30 degrees turns the hull picture by -30, which reads back as 360 - 30 = 330.
    EXPECT_NEAR(indicator->TankBody->LocalEulerAngles().z, 330.0f, 1e-3f);
}

// Adds nothing to MapActiveObject; it lets a test put an entry on the scoreboard without building
// a whole tank.
class ScoreParticipant final : public MapActiveObject {};

// The scoreboard and PlayerMachine are static and not covered by TopDisplayTest::Reset, so the
// destructor clears them before their participants can be mistaken for those of a later test.
class TopScoreTest : public TopDisplayTest {
protected:
    TopScoreTest() { Korvalde::Content::RegisterScoreboardTemplates(engine::Resources::Get()); }
    ~TopScoreTest() override {
        DeathmatchStatistics::stats.clear();
        DeathmatchStatistics::statsKeys.clear();
        WorldController::PlayerMachine = nullptr;
    }

    // Name and type are filled in while the node is inactive, so they are in place when the object
    // wakes.
    MapActiveObject* Participant(const std::string& name, DestroybleObject::ObjectType type) {
        engine::Node* node = engine::Node::Create(name);
        node->SetActive(false);
        auto* object = node->AddComponent<ScoreParticipant>();
        object->Name = name;
        object->Type = type;
        node->SetActive(true);
        return object;
    }
};

TEST_F(TopScoreTest, TheCounterShowsThePlayersScoreAndFollowsIt) {
    UpperIndicatorScore& score = *Display().UpperIndicatorScore;
    EXPECT_EQ(score.Key, PlayerInfo::Param::Experience);
    MapActiveObject* player = Participant("Player", DestroybleObject::ObjectType::CurrentPlayer);
    MapActiveObject* bot = Participant("Bot", DestroybleObject::ObjectType::Vechicle);
    WorldController::PlayerMachine = player;
    DeathmatchStatistics::Init({player, bot}, nullptr);
    DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, 20.0f);

    // Other parts may listen to the same event, so the test compares with the count found here
    // instead of expecting exactly one.
    const size_t others = DeathmatchStatistics::OnParamChanged.ListenerCount();
    score.Init();
    EXPECT_FLOAT_EQ(score.CurrentValue(), 20.0f) << "the present score at once";
    EXPECT_EQ(DeathmatchStatistics::OnParamChanged.ListenerCount(), others + 1);
    DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, 30.0f);
    // Neither the bot's 500 nor the player's kill may reach the counter: 20 + 30 = 50 is all that
    // counts.
    DeathmatchStatistics::AddValue(bot, DeathmatchStatistics::StatParamType::Score, 500.0f);
    DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Kill, 1.0f);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(score.CurrentValue(), 50.0f);

    // The next level start binds it again; it still follows, from the present score.
    score.Init();
    EXPECT_EQ(DeathmatchStatistics::OnParamChanged.ListenerCount(), others + 1) << "it listens once";
    DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, 10.0f);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(score.CurrentValue(), 60.0f);
}

}  // namespace
}  // namespace testsupport
