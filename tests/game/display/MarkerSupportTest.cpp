/*
 * Checks which tanks get a bracket, a health bar or neither, and how these markers are scaled,
 * coloured, faded and reused. A test places tanks and runs frames, in which the support takes
 * markers from its two pools of nine, then looks them up by tank. A tank that drops out of sight
 * gives its markers back while they still fade, whereas a new Init puts them back hidden at once.
 * The locked cursor is separate: it follows the service's current target and needs an Init of its
 * own.
 */
#include "MarkerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/WeaponCursorObject.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/core/tables/MissionData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Faction = DestroybleObject::Faction;
using FightUI::AutotargetSupport;
using testsupport::MarkedTank;

class MarkerSupportTest : public testsupport::MarkerTest {
protected:
    void SetUp() override { WireMarkers(); }

    // Only looks up a binding and runs no frame, so run Frames after a change to the scene before
    // asking.
    bool HasBracket(const MapActiveObject* target) const { return support->BracketOf(target) != nullptr; }
    bool HasBar(const MapActiveObject* target) const { return support->HealthBarOf(target) != nullptr; }
};

TEST_F(MarkerSupportTest, AVisibleEnemyAt250MetresGetsBothMarkersScaledWithTheDistanceReadAtFullSize) {
    MarkedTank* enemy = Ahead(250.0f, 0.0f, Faction::Enemy);
    Frames();
    auto* bracket = support->BracketOf(enemy);
    auto* bar = support->HealthBarOf(enemy);
    ASSERT_NE(bracket, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bracket->Active && bracket->GetNode()->ActiveSelf());
    EXPECT_TRUE(bar->Active && bar->GetNode()->ActiveSelf());
    // The scale falls by 0.0006 per metre: 1 - 0.0006 * 250 = 0.85.
    EXPECT_NEAR(bracket->GetNode()->LocalScale().x, 0.85f, 1e-5f);
    EXPECT_NEAR(bracket->GetNode()->LocalScale().z, 0.85f, 1e-5f);
    EXPECT_NEAR(bar->GetNode()->LocalScale().y, 0.85f, 1e-5f);
    EXPECT_EQ(bracket->Distance->GetText(), "250 m");
    // The text node undoes the scale of its parent, here with 1 / 0.85, about 1.18, so the product
    // is 1.
    EXPECT_NEAR(bracket->Distance->GetNode()->LocalScale().x * bracket->GetNode()->LocalScale().x, 1.0f, 1e-5f)
        << "the text keeps its size";
    const engine::Vector2 onDisplay = hub->GetScreenPosition(enemy->center());
    EXPECT_EQ(engine::ui::RectTransform::Of(*bracket->GetNode()).AnchoredPosition(), onDisplay);
    EXPECT_EQ(engine::ui::RectTransform::Of(*bar->GetNode()).AnchoredPosition(), onDisplay);
    // Each pool starts with nine, so eight left means that the enemy took one marker and the
    // player none.
    EXPECT_EQ(support->TargetElements.size(), 8u) << "a bound marker leaves its pool";
    EXPECT_EQ(support->HealthBars.size(), 8u);
}

// The scales follow 1 - 0.0006 * distance, as in 1 - 0.0006 * 150.4 = 0.90976. The text is
// rounded, not cut: 280.6 reads 281 m.
TEST_F(MarkerSupportTest, TheBracketShrinksWithDistanceBetweenItsBounds) {
    struct Case {
        float distance, scale;
        const char* text;
    } cases[] = {{10.0f, 0.994f, "10 m"}, {150.4f, 0.90976f, "150 m"}, {280.6f, 0.83164f, "281 m"}};
    for (const Case& c : cases) {
        MarkedTank* enemy = Ahead(c.distance, 0.0f, Faction::Enemy);
        Frames();
        auto* bracket = support->BracketOf(enemy);
        ASSERT_NE(bracket, nullptr) << c.distance;
        EXPECT_NEAR(bracket->GetNode()->LocalScale().x, c.scale, 1e-4f) << c.distance;
        EXPECT_EQ(bracket->Distance->GetText(), c.text);
        enemy->Hide();
        Frames();
    }
}

// A bracket needs the cone and, for an enemy, a clear sight line; a friend in the cone keeps both
// markers behind a wall. A bar needs no cone when the tank is in sight, so at 60 degrees it shows
// alone. Beyond the 300 m set in WireMarkers, as at 320 m, or behind the player, there is neither.
TEST_F(MarkerSupportTest, WhoGetsWhichMarker) {
    struct Case {
        const char* what;
        float distance, degrees;
        Faction faction;
        bool behindWall, bracket, bar;
    } cases[] = {
        {"visible enemy in the cone", 120.0f, 0.0f, Faction::Enemy, false, true, true},
        {"visible friend in the cone", 120.0f, 0.0f, Faction::Friend, false, true, true},
        {"friend behind a wall in the cone", 120.0f, 0.0f, Faction::Friend, true, true, true},
        {"enemy behind a wall in the cone", 120.0f, 0.0f, Faction::Enemy, true, false, false},
        {"visible enemy outside the cone", 100.0f, 60.0f, Faction::Enemy, false, false, true},
        {"visible friend outside the cone", 100.0f, 60.0f, Faction::Friend, false, false, true},
        {"enemy beyond the targeting distance", 320.0f, 0.0f, Faction::Enemy, false, false, false},
        {"enemy behind the player", 50.0f, 180.0f, Faction::Enemy, false, false, false},
    };
    for (const Case& c : cases) {
        engine::Node* wall = c.behindWall ? Wall(60.0f) : nullptr;
        MarkedTank* tank = Ahead(c.distance, c.degrees, c.faction);
        Frames();
        EXPECT_EQ(HasBracket(tank), c.bracket) << c.what;
        EXPECT_EQ(HasBar(tank), c.bar) << c.what;
        engine::Destroy(tank->GetNode());
        if (wall) engine::Destroy(wall);
        WorldController::TankDuelistMapActiveList.clear();
        // Each case has to start with full pools, as a marker left bound would spoil the counts of
        // the cases after it.
        Frames(2);
        EXPECT_EQ(support->TargetElements.size(), 9u) << c.what << ": markers go back to their pools";
        EXPECT_EQ(support->HealthBars.size(), 9u) << c.what;
    }
}

TEST_F(MarkerSupportTest, AnEnemyThatGoesOutOfSightLosesBothMarkersWhichFadeOutAndReturn) {
    MarkedTank* enemy = Ahead(150.0f, 0.0f, Faction::Enemy);
    Frames();
    auto* bracket = support->BracketOf(enemy);
    auto* bar = support->HealthBarOf(enemy);
    ASSERT_TRUE(bracket && bar);
    // 1.2 s outlasts the fade in; the pieces of a bracket end at alpha 0.9, not 1.
    Rt().RunFor(1.2f);
    EXPECT_FLOAT_EQ(bracket->Cursors.front()->GetColor().a, 0.9f) << "faded in";

    Wall(60.0f);
    Frames();
    EXPECT_FALSE(HasBracket(enemy));
    EXPECT_FALSE(HasBar(enemy));
    EXPECT_FALSE(bracket->Active);
    EXPECT_FALSE(bar->Active);
    EXPECT_TRUE(bracket->GetNode()->ActiveSelf()) << "still fading";
    EXPECT_EQ(support->TargetElements.back().Get(), bracket) << "back at the end of the pool";
    EXPECT_EQ(support->HealthBars.back().Get(), bar);
    // 0.7 s lies between the two fade times, 0.5 s for the bracket and 1 s for the bar; the
    // further 0.5 s makes 1.2 s, past both.
    Rt().RunFor(0.7f);
    EXPECT_FALSE(bracket->GetNode()->ActiveSelf()) << "a bracket fades out in half a second";
    EXPECT_TRUE(bar->GetNode()->ActiveSelf()) << "a plate in one";
    Rt().RunFor(0.5f);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
}

TEST_F(MarkerSupportTest, FriendsAndEnemiesWearTheirColours) {
    MarkedTank* enemy = Ahead(100.0f, -5.0f, Faction::Enemy);
    MarkedTank* friendly = Ahead(100.0f, 5.0f, Faction::Friend);
    Rt().RunFor(1.2f);
    auto* enemyBracket = support->BracketOf(enemy);
    auto* friendBracket = support->BracketOf(friendly);
    ASSERT_TRUE(enemyBracket && friendBracket);
    // Compares red, green and blue but not alpha, which belongs to the fade and ends at 0.9 on a
    // bracket.
    const auto expectHue = [](const engine::Color& shown, const engine::Color& wanted, const char* what) {
        EXPECT_NEAR(shown.r, wanted.r, 1e-5f) << what;
        EXPECT_NEAR(shown.g, wanted.g, 1e-5f) << what;
        EXPECT_NEAR(shown.b, wanted.b, 1e-5f) << what;
    };
    expectHue(enemyBracket->Cursors.front()->GetColor(), enemyBracket->EnemyColor, "enemy bracket");
    expectHue(enemyBracket->Distance->GetColor(), enemyBracket->EnemyColor, "enemy distance");
    expectHue(friendBracket->Cursors.back()->GetColor(), friendBracket->FriendColor, "friend bracket");
    auto* enemyBar = support->HealthBarOf(enemy);
    auto* friendBar = support->HealthBarOf(friendly);
    expectHue(enemyBar->Bar->GetColor(), enemyBar->EnemyColor, "enemy bar");
    expectHue(friendBar->Name->GetColor(), friendBar->FriendColor, "friend name");
    EXPECT_NEAR(friendBar->Flag->GetColor().r, 1.0f, 1e-5f) << "the flag keeps its own colours";
}

TEST_F(MarkerSupportTest, WithThePoolsEmptyTheNextTargetWaitsForAFreedMarker) {
    std::vector<MarkedTank*> enemies;
    // The ten tanks stand 8 m apart, from x = -36 to x = 36. Their boxes are 3 m wide, which
    // leaves gaps of 5 m, so none covers another and ten targets compete for nine markers.
    for (int i = 0; i < 10; ++i)
        enemies.push_back(
            Tank({-36.0f + 8.0f * static_cast<float>(i), 1.0f, 200.0f}, Faction::Enemy, "Bot" + std::to_string(i)));
    Frames();
    const auto marked = [&] {
        return std::count_if(enemies.begin(), enemies.end(), [&](MarkedTank* t) { return HasBracket(t); });
    };
    EXPECT_EQ(marked(), 9);
    EXPECT_FALSE(HasBracket(enemies.back())) << "the pools are the limit";
    EXPECT_FALSE(HasBar(enemies.back()));
    EXPECT_TRUE(support->TargetElements.empty());
    Frames(3);
    EXPECT_EQ(marked(), 9) << "no marker is made or taken twice";

    // The hidden tank's marker is freed in the first run of frames and the waiting tank is checked
    // after the second, so the test does not ask for both in the same frame.
    enemies.front()->Hide();
    Frames();
    EXPECT_FALSE(HasBracket(enemies.front()));
    Frames();
    EXPECT_TRUE(HasBracket(enemies.back())) << "the freed marker goes to the waiting target";
    EXPECT_TRUE(HasBar(enemies.back()));
}

TEST_F(MarkerSupportTest, ALevelStartPutsEveryBoundMarkerBackHidden) {
    MarkedTank* enemy = Ahead(100.0f, 0.0f, Faction::Enemy);
    Frames();
    auto* bracket = support->BracketOf(enemy);
    ASSERT_NE(bracket, nullptr);
    // Init runs while markers are bound. It has to unbind them and refill the pools before another
    // frame runs, and hide them without the usual fade, or markers of the last level would linger.
    support->Init(service, nullptr);
    EXPECT_EQ(support->BracketOf(enemy), nullptr);
    EXPECT_EQ(support->TargetElements.size(), 9u);
    EXPECT_EQ(support->HealthBars.size(), 9u);
    EXPECT_FALSE(bracket->GetNode()->ActiveSelf());
    Frames();
    EXPECT_NE(support->BracketOf(enemy), nullptr) << "and the next frame marks again";
}

TEST_F(MarkerSupportTest, MarkersFadedOutAtALevelStartStillShowAfterIt) {
    MarkedTank* enemy = Ahead(100.0f, 0.0f, Faction::Enemy);
    Rt().RunFor(1.2f);
    enemy->Hide();
    // Long enough for both fades, so Init meets markers that are already transparent. If it took
    // that alpha as their full one, they would be bound again but stay invisible.
    Rt().RunFor(1.2f);
    support->Init(service, nullptr);
    enemy->Init();
    Rt().RunFor(1.2f);
    auto* bracket = support->BracketOf(enemy);
    auto* bar = support->HealthBarOf(enemy);
    ASSERT_TRUE(bracket && bar);
    EXPECT_FLOAT_EQ(bracket->Cursors.front()->GetColor().a, 0.9f);
    EXPECT_GT(bracket->Distance->GetColor().a, 0.99f);
    EXPECT_GT(bar->Bar->GetColor().a, 0.99f);
}

TEST_F(MarkerSupportTest, TheLockedCursorStaysHiddenUnlessSomethingInitialisesIt) {
    auto* locked = support->TargetLocker.Get();
    ASSERT_NE(locked, nullptr);
    MarkedTank* enemy = Ahead(100.0f, 0.0f, Faction::Enemy);
    // The target is set by hand to show that it is not enough: the support's Init in SetUp leaves
    // this cursor uninitialised.
    service->PlayerCurrentTarget = enemy;
    Frames(3);
    EXPECT_FALSE(locked->Shown());
    for (const auto& piece : locked->Cursors)
        EXPECT_FALSE(piece->GetNode()->ActiveInHierarchy());

    locked->Init(service, hub, nullptr);
    Frames();
    EXPECT_TRUE(locked->Shown());
    EXPECT_TRUE(locked->Cursors.front()->GetNode()->ActiveInHierarchy());
    // The same rule as for the brackets: 1 - 0.0006 * 100 = 0.94.
    EXPECT_NEAR(locked->GetNode()->LocalScale().x, 0.94f, 1e-4f);
    enemy->Hide();
    Frames();
    EXPECT_FALSE(locked->Shown()) << "the service dropped its target";
    EXPECT_FALSE(locked->Cursors.front()->GetNode()->ActiveInHierarchy());
}

TEST_F(MarkerSupportTest, ThePoolsCoverTheLargestMissionAndEveryWeaponPlaceHasACursor) {
    float participants = 0.0f;
    for (const Mission& mission : MissionData::Missions())
        participants = std::max(participants, mission.Value);
    // Guards the checks below: with an empty table the count would stay 0 and even empty pools
    // would pass.
    ASSERT_GT(participants, 1.0f);
    // One less than the participants, as the player gets no marker.
    EXPECT_GE(static_cast<float>(support->TargetElements.size()), participants - 1.0f);
    EXPECT_GE(static_cast<float>(support->HealthBars.size()), participants - 1.0f);
    ASSERT_NE(hub->WeaponCursorParent.Get(), nullptr);
    EXPECT_GE(hub->WeaponCursorParent->GetComponentsInChildren<FightUI::WeaponCursorObject>(true).size(), 3u);
    ASSERT_NE(hub->TargetDamage.Get(), nullptr);
    EXPECT_GE(hub->TargetDamage->GetNode()->ChildCount(), 2u);
}

}  // namespace
