/*
 * Exercises the tank table from look-ups by ID and strength, through merging a tab-separated text
 * into the records, to the encrypted copy kept in the preferences. The fixture writes a small JSON
 * asset first, and the shared list reads that asset and the preferences when it is first used. A
 * test that needs a fresh load therefore calls ResetForTests, arranges the preferences or the
 * asset, and only then touches the list. Merging is all or nothing: a text that fails on one row
 * leaves records, version and cache as they were.
 */
#include "game/core/tables/TankParamsList.h"

#include "GameDataFixture.h"
#include "engine/core/Find.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/core/common/Utils.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Korvalde::SavePrefs;
using Stat = TankStat::StatType;
using Param = PlayerInfo::Param;

// Four tanks of strengths 10, 40, 40 and 60 in two classes; "B" has no Defence stat.
constexpr const char* kCatalogue = R"({
  "Version": "3",
  "TankStats": [{"Type": "Damage", "Value": 2}, {"Type": "Health", "Value": 300}],
  "TankClasses": [{"Name": "light"}, {"Name": "medium"}, {"Name": "heavy"}],
  "TankParams": [
    {"Name": "A", "ID": 0, "Class": 0, "Strenght": 10,
     "Params": [{"Type": "Damage", "Value": 1}, {"Type": "Health", "Value": 100}, {"Type": "Defence", "Value": 0.1}]},
    {"Name": "B", "ID": 1, "Class": 1, "Strenght": 40, "Params": [{"Type": "Damage", "Value": 1.2}],
     "Price": {"Type": "Money", "Value": 500}, "UpgradePrices": [{"Type": "Money", "Value": 100}],
     "UpgradeTimes": [30]},
    {"Name": "C", "ID": 2, "Class": 1, "Strenght": 40},
    {"Name": "D", "ID": 3, "Class": 2, "Strenght": 60.9}
  ]
})";

class TankParamsListTest : public testsupport::GameDataTest {
protected:
    // The asset has to exist before the list is first used, so it is written here, ahead of the
    // test body.
    TankParamsListTest() { WriteAsset("TankParamsList", kCatalogue); }

    // Indexes by position, which equals the ID only because the records stand in ID order. Unlike
    // GetTank, a bad index throws, so a lost record cannot pass for tank A.
    static const TankParams& Tank(int32_t id) {
        return TankParamsList::Instant().TankParams.at(static_cast<size_t>(id));
    }
    // Takes the first entry of the type. -1 stands for an absent stat, which works because no tank
    // here is given a stat of -1.
    static float StatOf(const TankParams& tank, Stat type) {
        for (const TankStat& s : tank.Params)
            if (s.Type == type) return s.Value;
        return -1;
    }
    // Either entry counts, so false shows that neither was stored. The version sits under its
    // plain key, the records under the SHA1 of their name.
    bool CacheWritten() {
        return Prefs().HasKey(TankParamsList::VersionPrefsKey) ||
               Prefs().HasKey(SavePrefs::SHA1(TankParamsList::RecordsPrefsName));
    }
    // The records as the cache keeps them.
    static std::string CachedForm(const std::vector<TankParams>& tanks) {
        // The order matters: the load has to undo hex, encryption and serialization from the
        // outside in, so another order would read as a corrupt cache.
        return SavePrefs::ConvertToHex(SavePrefs::EncryptByRijndael(SavePrefs::SerializeToBytes(tanks)));
    }
};

TEST_F(TankParamsListTest, LookUpsFallBackToTheFirstTank) {
    EXPECT_EQ(TankParamsList::GetTank(2).Name, "C");
    EXPECT_EQ(TankParamsList::GetTank(99).Name, "A");
    EXPECT_EQ(TankParamsList::GetTank(-1).Name, "A");
    // A repeated miss on the same ID. The count below stays at 1, so the warning is given once per
    // ID and not once per call.
    TankParamsList::GetTank(99);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "TankParamsList: no tank has the ID 99, the first tank is used"),
              1u);

    struct Case {
        float strenght;
        const char* expected;
    };
    // Ties keep the earlier tank; nothing fitting gives tank 0.
    const Case cases[] = {{50, "B"}, {40, "B"}, {39.9f, "A"}, {5, "A"}, {60.9f, "D"}, {1000, "D"}};
    // The strongest tank not above the limit wins. For 50 the tanks A, B and C fit, B and C tie at
    // 40 and B stands earlier; for 39.9 only A with 10 fits. For 5 nothing fits, and A comes back
    // although it needs 10.
    for (const Case& c : cases)
        EXPECT_EQ(TankParamsList::GetTankByStrenght(c.strenght).Name, c.expected) << c.strenght;

    std::vector<std::string> names;
    // Both bounds are inclusive: 40 lets in B and C, and 60.9 lets in D. The result keeps the
    // table order.
    for (const TankParams* t : TankParamsList::GetTanksByStrenght(40, 60.9f))
        names.push_back(t->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_TRUE(TankParamsList::GetTanksByStrenght(41, 60).empty());
}

TEST_F(TankParamsListTest, StrengthOfABuild) {
    // The first technology of the shipped catalogue has 5 levels in every class.
    EXPECT_EQ(TankParamsList::GetMaxTankStrenght(1), 40.0f + 5 * 5);
    // 60.9 is cut to 60 before the levels are added: 60 + (1 + 2 + 0 + 4) = 67.
    EXPECT_EQ(Utils::CalcTankStrenght(3, {1, 2, 0, 4}), 60 + 7) << "Strenght cut toward zero";
    EXPECT_EQ(Utils::CalcTankStrenght(99, {}), 10) << "an unknown tank counts as tank 0";
}

TEST_F(TankParamsListTest, StatDisplayEntriesByType) {
    // These entries come from the catalogue's own TankStats block, not from a tank: Health is 300
    // here while tank A has 100. A missing type yields a usable entry of value 1 and a log line
    // instead of a failure.
    EXPECT_EQ(TankParamsList::GetTankStat(Stat::Health).Value, 300.0f);
    EXPECT_EQ(TankParamsList::GetTankStat(Stat::Speed).Value, 1.0f) << "a type the asset lacks";
    EXPECT_TRUE(log.ContainsSubstring("no display entry for the stat Speed"));
}

TEST_F(TankParamsListTest, TheDownloadHostGoesAtTheEndOfTheFirstFrame) {
    TankParamsList::Instant();
    // The first load creates this node. With nothing downloaded it still hands over an empty text
    // at the end of the frame, which is refused, so the version stays 3.
    ASSERT_NE(engine::FindNode("loadObject"), nullptr);
    Frames(1);
    EXPECT_EQ(engine::FindNode("loadObject"), nullptr);
    EXPECT_FALSE(CacheWritten()) << "the empty text fails the version test";
    EXPECT_EQ(TankParamsList::Instant().Version, "3");
}

TEST_F(TankParamsListTest, TheCachedCopyReplacesTheRecordsOnlyWhenItIsNewer) {
    // Copies, so the edits below leave the shared records alone. With two tanks instead of four,
    // the table size tells whether the cache or the asset was used.
    std::vector<TankParams> newer = {TankParamsList::GetTank(0), TankParamsList::GetTank(1)};
    newer[1].Strenght = 77;
    std::vector<TankParams> shuffled = newer;
    // Swaps only the IDs. The records still decrypt and read well, but an ID no longer equals its
    // index, which look-ups such as Tank rely on.
    shuffled[0].ID = 1;
    shuffled[1].ID = 0;
    const std::string records = CachedForm(newer);

    struct Case {
        const char* name;
        std::function<void(engine::Prefs&)> store;
        size_t tanks;
        float strenghtOfB;
        const char* version;
        bool logged;
    };
    const std::string recordsKey = SavePrefs::SHA1(TankParamsList::RecordsPrefsName);
    // Version and records are judged together. A stored 5 beats the asset's 3 and is taken over
    // even when no records are stored; 2.5 is older, so its readable records are passed over
    // without a log line. If the records or the version entry cannot be read, the asset's version
    // and tanks both stay and the failure is logged.
    const Case cases[] = {
        {"no cache", [](engine::Prefs&) {}, 4, 40, "3", false},
        {"newer version without records", [](engine::Prefs& p) { p.SetString("TankParamsListVersion", "5"); }, 4, 40,
         "5", false},
        {"newer version with records",
         [&](engine::Prefs& p) {
             p.SetString("TankParamsListVersion", "5");
             p.SetString(recordsKey, records);
         },
         2, 77, "5", false},
        {"older version with records",
         [&](engine::Prefs& p) {
             p.SetString("TankParamsListVersion", "2.5");
             p.SetString(recordsKey, records);
         },
         4, 40, "3", false},
        {"corrupt records",
         [&](engine::Prefs& p) {
             p.SetString("TankParamsListVersion", "5");
             // Well-formed hex, so the failure comes from the four bytes it decodes to and not
             // from the hex step.
             p.SetString(recordsKey, "00ff00ff");
         },
         4, 40, "3", true},
        {"records out of ID order",
         [&](engine::Prefs& p) {
             p.SetString("TankParamsListVersion", "5");
             p.SetString(recordsKey, CachedForm(shuffled));
         },
         4, 40, "3", true},
        {"version entry of another kind", [](engine::Prefs& p) { p.SetInt("TankParamsListVersion", 9); }, 4, 40, "3",
         true},
    };
    for (const Case& c : cases) {
        // Instant does the load, so the preferences must be emptied, the list reset and the new
        // entries stored before it. Clearing the log keeps a message of the previous case from
        // counting for this one.
        Prefs().DeleteAll();
        TankParamsList::ResetForTests();
        log.Clear();
        c.store(Prefs());
        TankParamsList& list = TankParamsList::Instant();
        EXPECT_EQ(list.TankParams.size(), c.tanks) << c.name;
        EXPECT_EQ(TankParamsList::GetTank(1).Strenght, c.strenghtOfB) << c.name;
        EXPECT_EQ(list.Version, c.version) << c.name;
        EXPECT_EQ(log.ContainsSubstring("TankParamsList: the cached tank table cannot be read"), c.logged) << c.name;
    }
}

// A name row picks the tank that the following rows change, until another known name comes.
// Numbers take a decimal comma, except in the version cell, and a carriage return at the end of a
// row does no harm to them.
TEST_F(TankParamsListTest, TableRowsChangeTheNamedTanks) {
    // Keys are compared lower-cased; rows above the version row count too.
    TankParamsList::Parser(
        "name\tB\n"
        "УРОН, МНОЖ\t1,5\n"
        "version\t4\r\n"
        "price\tcrystal\t30\n"
        "requirements\tleague\t2\n"
        "class\t2,7\n"
        "strenght\t55\r\n"
        "coins\t12\n"
        "experience\t0,5\n"
        "цена улучшений\tm1000\tк5\tx7\tc10\t\tm9\n"
        "доставка улучшений\t60\t120,5\t300\t\r\n"
        "базовая броня, ед\t25\n"
        "unique price multiplier\t1,25\n"
        "unknown row\tx\n"
        "\tno key\n"
        "name\tA\n"
        "прочность, ед\t150\n"
        "базовая броня, ед\t30\n"
        "скорость\t2\n"
        "name\tnobody\n"
        "мобильность\t3\n");
    const TankParams& b = Tank(1);
    EXPECT_EQ(StatOf(b, Stat::Damage), 1.5f);
    EXPECT_EQ(b.Price, (Price{Param::PremiumMoney, 30}));
    EXPECT_EQ(b.Requirements, (RequirementType{RequirementType::ReqType::League, 2}));
    // The cell "2,7" is read as 2.7 and cut to 2, the last valid index of the three classes.
    EXPECT_EQ(b.Class, 2);
    EXPECT_EQ(b.Strenght, 55.0f);
    EXPECT_EQ(b.Coins, 12.0f);
    EXPECT_EQ(b.Experience, 0.5f);
    // The letter before the amount picks the currency: m gives Money, к and c give PremiumMoney.
    // m9 stands behind the empty cell and is not read.
    EXPECT_EQ(b.UpgradePrices,
              (std::vector<Price>{{Param::Money, 1000}, {Param::PremiumMoney, 5}, {Param::PremiumMoney, 10}}))
        << "x7 is skipped, the empty cell ends the list";
    // The last cell holds only a carriage return and ends the list like an empty one, so no fourth
    // time of 0 appears.
    EXPECT_EQ(b.UpgradeTimes, (std::vector<float>{60, 120.5f, 300}));
    // The table gives armour in percent: 25 becomes 0.25. B had no Defence entry, so one is added,
    // while the Speed row for A below adds none.
    EXPECT_EQ(StatOf(b, Stat::Defence), 0.25f) << "appended";
    EXPECT_EQ(b.UniquePriceMultiplier, 1.25f);

    const TankParams& a = Tank(0);
    EXPECT_EQ(StatOf(a, Stat::Health), 150.0f);
    EXPECT_EQ(StatOf(a, Stat::Defence), 0.3f) << "replaced";
    EXPECT_EQ(StatOf(a, Stat::Speed), -1.0f) << "a stat the tank lacks stays absent";
    EXPECT_EQ(StatOf(a, Stat::Mobility), -1.0f) << "A stays current after an unknown name";
    // Still Damage, Health and Defence: replacing a value must not add a second entry of its type.
    EXPECT_EQ(a.Params.size(), 3u);

    EXPECT_EQ(TankParamsList::Instant().Version, "4\r") << "the version cell as it stands";
}

TEST_F(TankParamsListTest, ATextThatFailsChangesNothingAndCachesNothing) {
    // The text with "lots" shows why rows cannot be applied as they are read: A's 99 is valid, but
    // B's row fails after it, and A must still be 10.
    const char* cases[] = {
        "",
        "name\tA\nstrenght\t99\n",                                       // no version row
        "version\t2\nname\tA\nstrenght\t99\n",                           // older than the records
        "version\t\nname\tA\nstrenght\t99\n",                            // empty version cell
        "version\t\r\nname\tA\nstrenght\t99\n",                          // a lone carriage return
        "version\nname\tA\nstrenght\t99\n",                              // no version cell
        "version\t4,5\nname\tA\nstrenght\t99\n",                         // the version is read without the comma rule
        "version\t9\nstrenght\t99\n",                                    // a row before any tank was named
        "version\t9\nname\tnobody\nstrenght\t99\n",                      // still none named
        "version\t9\nname\tA\nstrenght\t99\nname\tB\nstrenght\tlots\n",  // a later row fails: A keeps its value
        "version\t9\nname\tA\nstrenght\n",                               // a missing cell
        "version\t9\nname\tA\nprice\tmoney\n",                           //
        "version\t9\nname\tA\nцена улучшений\tm\n",                      // a price without an amount
        "version\t9\nname\tA\nclass\t3\n",                               // a class outside the class table
        "version\t9\nname\tA\nclass\t-1\n",                              //
        "version\t9\nname\tA\nstrenght\tinf\n",                          //
    };
    for (const char* text : cases) {
        TankParamsList::ResetForTests();
        Prefs().DeleteAll();
        TankParamsList::Instant();
        // Lets the load's own empty text arrive and be refused first, so what is checked below
        // results from the Parser call alone.
        Frames(1);
        TankParamsList::Parser(text);
        EXPECT_EQ(Tank(0).Strenght, 10.0f) << text;
        EXPECT_EQ(Tank(0).Class, 0) << text;
        EXPECT_TRUE(Tank(0).UpgradePrices.empty()) << text;
        EXPECT_EQ(TankParamsList::Instant().Version, "3") << text;
        EXPECT_FALSE(CacheWritten()) << text;
    }
}

TEST_F(TankParamsListTest, AParsedTableIsCachedForTheNextRun) {
    // Held across the Parser call: code elsewhere may keep such a pointer, so a merge must not
    // replace the vector's elements.
    const TankParams* shared = &Tank(1);
    // Version 3 equals the loaded version. An equal version is accepted by Parser, whereas the
    // cache has to be strictly newer.
    TankParamsList::Parser("version\t3\nname\tB\nstrenght\t44\nцена улучшений\tм150\tк2\n");
    EXPECT_EQ(&Tank(1), shared) << "records are changed in place";
    EXPECT_EQ(shared->Strenght, 44.0f);
    EXPECT_EQ(Prefs().GetString(TankParamsList::VersionPrefsKey), "3");

    // Acts as a restart: the loaded list is dropped while the stored records stay, so the next
    // Tank call loads again.
    TankParamsList::ResetForTests();
    // The asset's own version must be below the cached one for the copy to be used.
    WriteAsset("TankParamsList", std::string(kCatalogue).replace(std::string(kCatalogue).find("\"3\""), 3, "\"1\""));
    Prefs().SetString(TankParamsList::VersionPrefsKey, "3");
    // The rewritten asset still says 40, so 44 can only come from the cache.
    EXPECT_EQ(Tank(1).Strenght, 44.0f);
    EXPECT_EQ(Tank(1).UpgradePrices, (std::vector<Price>{{Param::Money, 150}, {Param::PremiumMoney, 2}}));
    // The text had no row for the times; the asset's 30 went into the cache with the rest of the
    // record.
    EXPECT_EQ(Tank(1).UpgradeTimes, (std::vector<float>{30}));
    EXPECT_EQ(TankParamsList::Instant().Version, "3");
}

}  // namespace
