/*
 * Checks how a tab-separated table changes the levels of the technologies and how the result is
 * cached. A class row picks the tank class, 0 without one; the key of a stat row picks the kind of
 * technology, and its cells go to the levels in turn. After the rows, unset level requirements are
 * filled by counting on. The list is a shared instance that loads on first use, so tests write the
 * asset or the preferences before touching it. A text with one bad row changes and caches nothing.
 */
#include "game/core/tables/TechnologiesList.h"

#include "GameDataFixture.h"
#include "game/core/store/SavePrefs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Korvalde::SavePrefs;
using Stat = TankStat::StatType;
using Level = Technology::TechnologyLevel;

// A gun with one level in class 0 and two in class 1 (requirements 2 and unset), and protection with two levels in
// class 0. No tracks.
constexpr const char* kCatalogue = R"({
  "Version": "2",
  "Technologies": [
    {"Name": "gun", "ID": 0, "TechnoType": "Gun", "TankClass": [
      {"Levels": [{"TankStats": [{"Type": "Damage", "Value": 0.05}], "Requirement": {"Type": "Level", "Value": 1}}]},
      {"Levels": [{"Requirement": {"Type": "Level", "Value": 2}}, {}]}]},
    {"Name": "shield", "ID": 1, "TechnoType": "Defence", "TankClass": [{"Levels": [{}, {}]}]}
  ]
})";

class TechnologiesListTest : public testsupport::GameDataTest {
protected:
    TechnologiesListTest() { WriteAsset("TechnologiesList", kCatalogue); }

    // Returns a reference into the shared list, so it must not be kept across ResetForTests. A
    // technology or class that does not exist throws.
    static std::vector<Level>& Levels(size_t tech, size_t tankClass) {
        return TechnologiesList::Instance().Technologies.at(tech).TankClass.at(tankClass).Levels;
    }
    // entry is the position inside a level's TankStats, not a stat type. Each level gives one
    // value, -1 if it lacks that entry, so a comparison also checks the number of levels.
    static std::vector<float> Stats(size_t tech, size_t tankClass, size_t entry) {
        std::vector<float> values;
        for (const Level& level : Levels(tech, tankClass))
            values.push_back(entry < level.TankStats.size() ? level.TankStats[entry].Value : -1.0f);
        return values;
    }
    // A level whose requirement is unset shows up as 0, the value the fill looks for.
    static std::vector<float> Requirements(size_t tech, size_t tankClass) {
        std::vector<float> values;
        for (const Level& level : Levels(tech, tankClass))
            values.push_back(level.Requirement.Value);
        return values;
    }
    bool CacheWritten() {
        return Prefs().HasKey(TechnologiesList::VersionPrefsKey) ||
               Prefs().HasKey(SavePrefs::SHA1(TechnologiesList::RecordsPrefsName));
    }
};

TEST_F(TechnologiesListTest, AStatRowGrowsTheLevelListToItsLastValue) {
    // Class 1 starts with two levels and the last value other than 0 stands in the fourth cell, so
    // two levels are added and the trailing zeros dropped. The version equals the catalogue's and
    // is still accepted.
    TechnologiesList::Parser("version\t2\nclass\t1\nурон, ед\t1,1\t1,2\t0\t1,35\t0\t0\n");
    // Damage cells are multipliers stored as their gain, 1,1 as about 0.1, but a 0 stays 0 and
    // does not become -1. The expected values repeat the subtraction because 1.1f - 1.0f is not
    // exactly 0.1f and the comparison is exact.
    EXPECT_EQ(Stats(0, 1, 0), (std::vector<float>{1.1f - 1.0f, 1.2f - 1.0f, 0.0f, 1.35f - 1.0f}));
    for (const Level& level : Levels(0, 1))
        EXPECT_EQ(level.TankStats.at(0).Type, Stat::Damage);
    // The added levels need level 0 until the fill counts on from the set level before them.
    EXPECT_EQ(Requirements(0, 1), (std::vector<float>{2, 3, 4, 5}));
    EXPECT_EQ(Stats(0, 0, 0), (std::vector<float>{0.05f})) << "class 0 is untouched";
    EXPECT_EQ(TechnologiesList::Instance().Version, "2");
}

TEST_F(TechnologiesListTest, ProtectionTakesItsSpeedLossAsTheSecondStat) {
    // Protection is given in percent, so 5 becomes 0.05, while the speed loss is stored as it
    // stands. The third loss has no level to go to and is dropped. Its stat is Speed, yet the row
    // acts on the Defence technology.
    TechnologiesList::Parser("version\t3\nзащита\t5\t10\nснижение скорости\t-0,02\t-0,04\t-0,06\n");
    EXPECT_EQ(Stats(1, 0, 0), (std::vector<float>{0.05f, 0.1f}));
    EXPECT_EQ(Stats(1, 0, 1), (std::vector<float>{-0.02f, -0.04f})) << "no growth for the second stat";
    EXPECT_EQ(Levels(1, 0)[0].TankStats[0].Type, Stat::Defence);
    EXPECT_EQ(Levels(1, 0)[0].TankStats[1].Type, Stat::Speed);
}

TEST_F(TechnologiesListTest, EveryStatRowKeyActsOnItsKind) {
    // Replaces the fixture's asset, which works only because nothing has loaded the list yet. One
    // technology per kind, each with one bare level, makes a row that hits the wrong kind visible.
    WriteAsset("TechnologiesList", R"({"Version": "0", "Technologies": [
        {"ID": 0, "TechnoType": "Armor", "TankClass": [{"Levels": [{}]}]},
        {"ID": 1, "TechnoType": "Gun", "TankClass": [{"Levels": [{}]}]},
        {"ID": 2, "TechnoType": "Engine", "TankClass": [{"Levels": [{}]}]},
        {"ID": 3, "TechnoType": "Tower", "TankClass": [{"Levels": [{}]}]},
        {"ID": 4, "TechnoType": "Track", "TankClass": [{"Levels": [{}]}]},
        {"ID": 5, "TechnoType": "Defence", "TankClass": [{"Levels": [{}]}]}]})");
    // Three conversions are at work: health is taken as it stands, the multipliers lose 1 (0,75
    // gives -0.25) and protection is divided by 100. Had the row with the Cyrillic letter counted,
    // the reload value would be -0.5.
    TechnologiesList::Parser(
        "version\t1\n"
        "прочность, ед\t20\n"
        "урон, ед\t1,5\n"
        "скорость\t1,25\n"
        "перезарядка, c\t0,75\n"  // Latin c
        "перезарядка, с\t0,5\n"   // Cyrillic с: no such key
        "МОБИЛЬНОСТЬ\t1,5\n"
        "защита\t20\n");
    struct Case {
        size_t tech;
        Stat stat;
        float value;
    };
    const Case cases[] = {{0, Stat::Health, 20},         {1, Stat::Damage, 0.5f},   {2, Stat::Speed, 0.25f},
                          {3, Stat::ShootSpeed, -0.25f}, {4, Stat::Mobility, 0.5f}, {5, Stat::Defence, 0.2f}};
    for (const Case& c : cases) {
        const auto& stats = Levels(c.tech, 0).at(0).TankStats;
        // Exactly one stat shows that no other row touched this technology, and the assert keeps
        // the next lines from indexing an empty vector.
        ASSERT_EQ(stats.size(), 1u) << c.tech;
        EXPECT_EQ(stats[0].Type, c.stat) << c.tech;
        EXPECT_FLOAT_EQ(stats[0].Value, c.value) << c.tech;
    }
}

TEST_F(TechnologiesListTest, RequirementFillCountsOnFromTheLastSetLevel) {
    struct Case {
        std::vector<float> before, after;
    };
    // In the first case the zeros after 3 become 3 + 1 = 4 and 4 + 1 = 5, the set 7 stays, and the
    // last one becomes 8. In the last case -1 is neither filled nor counted on from, so the 0
    // behind it stays too.
    const Case cases[] = {
        {{3, 0, 0, 7, 0}, {3, 4, 5, 7, 8}},
        {{0, 0, 2}, {0, 0, 2}},  // nothing set before
        {{1}, {1}},
        {{5, -1, 0}, {5, -1, 0}},
    };
    for (const Case& c : cases) {
        // A list of its own, so the fill runs on these levels alone and the shared instance is not
        // involved.
        TechnologiesList list;
        Technology tech;
        tech.TankClass.resize(1);
        for (float r : c.before)
            tech.TankClass[0].Levels.push_back(Level{{}, RequirementType{RequirementType::ReqType::Level, r}});
        list.Technologies.push_back(tech);
        list.CheckRequirementLevel();
        std::vector<float> after;
        for (const Level& level : list.Technologies[0].TankClass[0].Levels)
            after.push_back(level.Requirement.Value);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(TechnologiesListTest, RowValuesAndLookUps) {
    // The first cell is the key and is skipped. Empty cells and a lone carriage return give 0, so
    // later values keep their level; blanks around a number are ignored.
    EXPECT_EQ(TechnologiesList::GetFloatValuesFromRow({"key", "", "\r", "1,5", " 2 \r"}),
              (std::vector<float>{0, 0, 1.5f, 2}));
    EXPECT_TRUE(TechnologiesList::GetFloatValuesFromRow({"key"}).empty());
    // A lone space is not an empty cell: it throws instead of giving 0.
    EXPECT_THROW(TechnologiesList::GetFloatValuesFromRow({"key", " "}), std::runtime_error);

    ASSERT_NE(TechnologiesList::GetTechnology(Technology::Type::Defence), nullptr);
    EXPECT_EQ(TechnologiesList::GetTechnology(Technology::Type::Defence)->ID, 1);
    // A missing kind gives null and no fallback entry, so callers have to test the result.
    EXPECT_EQ(TechnologiesList::GetTechnology(Technology::Type::Track), nullptr);
}

TEST_F(TechnologiesListTest, ATextThatFailsChangesNothingAndCachesNothing) {
    // In the third text the damage row alone would have grown class 0 to two levels before the
    // mobility row fails; the level count of 1 below shows that it was not kept.
    const char* cases[] = {
        "урон, ед\t1,5\n",                                   // no version row
        "version\t1\nурон, ед\t1,5\n",                       // older than the catalogue
        "version\t3\nурон, ед\t1,5\t1,5\nмобильность\t2\n",  // a kind the catalogue lacks, after a good row
        "version\t3\nclass\t5\nурон, ед\t1,5\n",             // a class the technology lacks
        "version\t3\nclass\t1,0\nурон, ед\t1,5\n",           // the class is read without the comma rule
        "version\t3\nclass\t-1\nснижение скорости\t1\n",
        "version\t3\nурон, ед\t1,5\tx\n",
    };
    for (const char* text : cases) {
        TechnologiesList::ResetForTests();
        Prefs().DeleteAll();
        TechnologiesList::Parser(text);
        EXPECT_EQ(Levels(0, 0).size(), 1u) << text;
        EXPECT_EQ(Stats(0, 0, 0), (std::vector<float>{0.05f})) << text;
        // The 0 also shows that the requirement fill did not run on the kept records, as it would
        // have made it 3.
        EXPECT_EQ(Requirements(0, 1), (std::vector<float>{2, 0})) << text;
        EXPECT_EQ(TechnologiesList::Instance().Version, "2") << text;
        EXPECT_FALSE(CacheWritten()) << text;
    }
}

TEST_F(TechnologiesListTest, AParsedTableIsCachedForTheNextRun) {
    TechnologiesList::Parser("version\t7\nclass\t1\nурон, ед\t1,1\t1,2\t1,3\n");
    ASSERT_EQ(Prefs().GetString(TechnologiesList::VersionPrefsKey), "7");
    TechnologiesList::ResetForTests();
    // The asset has two levels here, so three can only come from the cache. The stored version 7
    // is newer than the asset's 2, which is why this asset needs no rewriting.
    EXPECT_EQ(Levels(0, 1).size(), 3u);
    EXPECT_EQ(Requirements(0, 1), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(TechnologiesList::Instance().Version, "7");

    // A corrupt copy leaves the asset's records and version, with a log line.
    TechnologiesList::ResetForTests();
    // The version entry still says 7, so the load does go on to the records and fails there.
    // Taking over the 7 with the asset's records would mislabel them, so the version must stay 2.
    Prefs().SetString(SavePrefs::SHA1(TechnologiesList::RecordsPrefsName), "not hex at all");
    EXPECT_EQ(Levels(0, 1).size(), 2u);
    EXPECT_EQ(TechnologiesList::Instance().Version, "2");
    EXPECT_TRUE(log.ContainsSubstring("TechnologiesList: the cached technology table cannot be read"));
}

}  // namespace
