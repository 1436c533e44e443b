/*
 * Checks the identities that bots can take and how a tank's brain takes one on. The first case
 * reads the shared identity list as it stands after a reset. The other two place a catalogue tank
 * with a brain on it, bind it with Init and read the result back through the tank the brain
 * drives.
 */
#include "SetupFixture.h"

#include "game/battle/world/tank/TankController.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

using Faction = DestroybleObject::Faction;

class SetupBotsTest : public testsupport::SetupTest {};

TEST_F(SetupBotsTest, TheBuiltInIdentitiesAreEnoughVariedProfilesLoadedOnce) {
    TankDuelistNames& names = TankDuelistNames::Instant();
    EXPECT_EQ(&TankDuelistNames::Instant(), &names) << "a second read is the same object";
    const auto& entries = names.FakePlayerParams;
    ASSERT_GE(entries.size(), 12u) << "as many as the largest mission has bots, and more";
    std::set<std::string> seen;
    std::set<int32_t> levels;
    size_t clans = 0;
    for (const PlayerParams& entry : entries) {
        EXPECT_FALSE(entry.Name.empty());
        seen.insert(entry.Name);
        levels.insert(entry.Level);
        clans += entry.ClanName.empty() ? 0 : 1;
        EXPECT_FALSE(entry.Region.empty()) << entry.Name;
        // A region passes only if every character is a lower-case letter, so a capital, digit or
        // dash fails it. all_of is also true for an empty string, which is why emptiness is
        // checked separately.
        EXPECT_TRUE(std::all_of(entry.Region.begin(), entry.Region.end(), [](char c) { return std::islower(c); }))
            << entry.Region;
        EXPECT_EQ(entry.EquipedCards.size(), 3u) << entry.Name;
    }
    EXPECT_EQ(seen.size(), entries.size()) << "no name twice";
    EXPECT_GT(levels.size(), 5u);
    // The two bounds together demand a mix: at least one entry has a clan and at least one has
    // none.
    EXPECT_GT(clans, 0u);
    EXPECT_LT(clans, entries.size());
}

TEST_F(SetupBotsTest, ABotIsBoundOnceToItsIdentityAndSide) {
    TankDuelist* bot = PlacedBot(0);
    PlayerParams identity;
    identity.Name = "IronWolf";
    identity.ClanName = "Steel Pack";
    identity.TankID = 0;
    bot->Init(identity, {1, 0, 2, 0, 0, 0}, nullptr, nullptr, true, Faction::Enemy);
    // This second call differs in name, technologies, flag and side. The values read below must
    // all still be those of the first call.
    PlayerParams other;
    other.Name = "Someone";
    bot->Init(other, {}, nullptr, nullptr, false, Faction::Friend);

    MapActiveObject* tank = bot->mapActiveObject();
    EXPECT_EQ(tank->Name, "IronWolf");
    EXPECT_EQ(tank->ClanName, "Steel Pack");
    EXPECT_EQ(tank->PlayerParams, identity);
    EXPECT_EQ(tank->Type, DestroybleObject::ObjectType::Vechicle);
    EXPECT_EQ(tank->faction(), Faction::Enemy);
    EXPECT_EQ(bot->technologies(), (std::vector<int32_t>{1, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(bot->Difficulty()) << "a default record stands in for none";
}

TEST_F(SetupBotsTest, AReInitialisedBotLivesAndStandsStill) {
    TankDuelist* bot = PlacedBot(0);
    bot->Init(PlayerParams{}, {}, nullptr, nullptr, false, Faction::None);
    bot->ReInit();
    // The cast is unchecked, so it relies on the catalogue tank carrying a TankController.
    auto* tank = static_cast<TankController*>(bot->mapActiveObject());
    EXPECT_TRUE(tank->isBot);
    EXPECT_TRUE(tank->isActive());
    EXPECT_FLOAT_EQ(tank->health(), 1.0f);
    EXPECT_EQ(bot->MoveDirection(), engine::Vector2(0.0f));
    // Standing comes from the held start, not from a map without paths; when it ends is the brain scene's test.
    EXPECT_TRUE(bot->Stopped());
}

}  // namespace
