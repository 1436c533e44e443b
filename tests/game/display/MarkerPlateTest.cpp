/*
 * Checks the health plates that the marker display binds to tanks: their texts and flag, the skull
 * that marks the player's killer, and the bar and position of a plate. SetUp wires the markers, a
 * test places tanks and sets their fields, and PlateOf runs frames so that the support can bind a
 * plate before it is read. The skull is a single image that moves between plates, so the tests
 * also follow where it hangs and which plate may give it back.
 */
#include "MarkerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/shared/NameTextField.h"

#include <gtest/gtest.h>

namespace {

using Faction = DestroybleObject::Faction;
using testsupport::MarkedTank;

class MarkerPlateTest : public testsupport::MarkerTest {
protected:
    void SetUp() override { WireMarkers(); }

    // Runs frames before the lookup, since a plate is bound during a frame and not when the tank
    // is made. Set the tank's name, clan and profile first, and check the result for null.
    FightUI::EnemyHealthBar* PlateOf(MapActiveObject* target) {
        Frames();
        return support->HealthBarOf(target);
    }
};

TEST_F(MarkerPlateTest, ThePlateShowsTheNameTheClanInBracketsAndTheFlagOfAProfile) {
    struct Case {
        const char* what;
        const char* clan;
        bool profile;
        const char* clanLine;
    } cases[] = {
        {"a pilot with a clan and a profile", "Wolves", true, "<Wolves>"},
        {"a pilot without a clan", "", true, ""},
        {"a bot without a profile", "", false, ""},
    };
    for (const Case& c : cases) {
        MarkedTank* tank = Ahead(100.0f, 0.0f, Faction::Enemy, "Ace");
        tank->ClanName = c.clan;
        if (c.profile) {
            PlayerParams profile;
            profile.Region = "RU";
            tank->PlayerParams = profile;
        }
        FightUI::EnemyHealthBar* plate = PlateOf(tank);
        ASSERT_NE(plate, nullptr) << c.what;
        EXPECT_EQ(plate->NameText->text(), "Ace") << c.what;
        EXPECT_EQ(plate->Name->GetText(), "Ace") << c.what;
        EXPECT_EQ(plate->ClanName->GetText(), c.clanLine) << c.what;
        EXPECT_EQ(plate->Flag->GetNode()->ActiveSelf(), c.profile) << c.what;
        engine::Destroy(tank->GetNode());
        // Emptied by hand, as destroying the node does not take its entry out. The player was made
        // without a box and was never listed.
        WorldController::TankDuelistMapActiveList.clear();
        Frames(2);
    }
}

TEST_F(MarkerPlateTest, NamesFromOtherPlayersAreShownAsTypedAndCut) {
    MarkedTank* tank = Ahead(100.0f, 0.0f, Faction::Enemy, "<color=red>Boss</color> and a much longer tail");
    tank->ClanName = "<b>Clan</b> with a long long name";
    FightUI::EnemyHealthBar* plate = PlateOf(tank);
    ASSERT_NE(plate, nullptr);
    // The cut keeps 24 characters: 11 for the opening tag, 4 for Boss, 8 for the closing tag and 1
    // for the space.
    EXPECT_EQ(plate->Name->GetText(), "<color=red>Boss</color> ");
    EXPECT_EQ(plate->Name->VisibleText(), "<color=red>Boss</color> ") << "no markup is read";
    // The clan is cut to 20 characters before the brackets go round it, so the line is 22 long and
    // keeps its closing bracket.
    EXPECT_EQ(plate->ClanName->GetText(), "<<b>Clan</b> with a l>");
    EXPECT_EQ(plate->ClanName->VisibleText(), plate->ClanName->GetText());
    EXPECT_EQ(plate->Name->GetText().size(), FightUI::EnemyHealthBar::MaxNameLength);
}

TEST_F(MarkerPlateTest, TheKillersPlateCarriesTheSkullBesideItsFlagUntilItHides) {
    MarkedTank* killer = Ahead(100.0f, -5.0f, Faction::Enemy, "Killer");
    MarkedTank* other = Ahead(100.0f, 5.0f, Faction::Enemy, "Other");
    FightMedalsCounter::Init({player, killer, other});
    FightMedalsCounter::AddKill(killer, player);
    engine::ui::Image* skull = support->Skull.Get();
    ASSERT_NE(skull, nullptr);
    // Read before the first frame, because binding the plate moves the skull to another parent.
    engine::Node* home = skull->GetNode()->Parent();

    FightUI::EnemyHealthBar* plate = PlateOf(killer);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->HoldsSkull());
    EXPECT_EQ(skull->GetNode()->Parent(), plate->Flag->GetNode()->Parent()) << "beside the flag";
    EXPECT_TRUE(skull->GetNode()->ActiveSelf());
    EXPECT_FALSE(support->HealthBarOf(other)->HoldsSkull());
    Rt().RunFor(1.2f);
    EXPECT_FLOAT_EQ(skull->GetColor().a, 1.0f) << "faded in with the plate";

    Wall(60.0f);
    Frames();
    EXPECT_EQ(skull->GetNode()->Parent(), home) << "back at its place";
    EXPECT_FALSE(skull->GetNode()->ActiveSelf()) << "at once";
    EXPECT_FALSE(plate->HoldsSkull());
}

TEST_F(MarkerPlateTest, OnlyThePlateThatHoldsTheSkullReleasesIt) {
    MarkedTank* first = Ahead(100.0f, -5.0f, Faction::Enemy, "First");
    MarkedTank* second = Ahead(150.0f, 5.0f, Faction::Enemy, "Second");
    FightMedalsCounter::Init({player, first, second});
    FightMedalsCounter::AddKill(first, player);
    FightUI::EnemyHealthBar* firstPlate = PlateOf(first);
    ASSERT_TRUE(firstPlate && firstPlate->HoldsSkull());

    // The second kills the player while it was out of sight; it comes back into view and takes the skull.
    FightMedalsCounter::AddKill(second, player);
    // Hiding frees the second tank's plate, so that Init and the frames in PlateOf bind one anew,
    // and the skull moves with that binding.
    second->Hide();
    Frames();
    second->Init();
    FightUI::EnemyHealthBar* secondPlate = PlateOf(second);
    ASSERT_TRUE(secondPlate && secondPlate->HoldsSkull());
    EXPECT_FALSE(firstPlate->HoldsSkull());

    // The first plate no longer holds the skull; if its hide released it regardless, the second
    // plate would lose it.
    first->Hide();
    Frames();
    EXPECT_TRUE(secondPlate->HoldsSkull()) << "the first plate's hide leaves the skull where it is";
    EXPECT_TRUE(support->Skull->GetNode()->ActiveSelf());
}

TEST_F(MarkerPlateTest, ThePlateFollowsHealthAndKeepsFollowingItsTargetWhileItFades) {
    MarkedTank* tank = Ahead(100.0f, 0.0f, Faction::Enemy);
    FightUI::EnemyHealthBar* plate = PlateOf(tank);
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(plate->Bar->FillAmount(), 1.0f);
    // 40 of 100 health is lost, so the bar shows 60 / 100 = 0.6.
    tank->Hit(40.0f, tank->center(), engine::Vec3::Forward, nullptr, Weapon::WeaponType::Machingun, false);
    Frames();
    EXPECT_FLOAT_EQ(plate->Bar->FillAmount(), 0.6f);

    Wall(60.0f);
    Frames();
    ASSERT_FALSE(plate->Active);
    // The tank is still behind the wall, so no new plate is bound: the position checked below
    // comes from the released plate.
    tank->GetNode()->SetPosition({5.0f, 1.0f, 100.0f});
    Frames();
    EXPECT_EQ(engine::ui::RectTransform::Of(*plate->GetNode()).AnchoredPosition(),
              hub->GetScreenPosition(tank->center()));
}

}  // namespace
