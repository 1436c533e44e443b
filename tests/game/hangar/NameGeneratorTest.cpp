/*
 * Checks the names proposed to new players and the region proposed along with them. A name joins a
 * random line from each of two text files with a number, and all of its randomness comes from the
 * engine's seeded generator, so a seed fixes the result. The region is derived in steps from the
 * device language, the flags that exist and the language of the game. The tests write or remove
 * the text files first and then call the code that reads them.
 */
#include "ProfileFixture.h"
#include "engine/core/Random.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/profile/NameGenerator.h"
#include "game/hangar/profile/PlayerNameWindow.h"

#include <regex>
#include <set>

namespace profiletest {
namespace {

using NameGeneratorTest = ProfileTest;

TEST_F(NameGeneratorTest, ASeedGivesTheSameNameAndNamesAreAFirstPartASecondPartAndANumber) {
    // The tab and the carriage return are there to be stripped: the second line has to come out as
    // "Beta", or the pattern below would not match.
    WriteText("FirstNames", "Alpha\nBe\tta\r");
    WriteText("SecondNames", "Wolf");
    engine::Random::InitState(7);
    const std::string first = NameGenerator::GetName();
    engine::Random::InitState(7);
    EXPECT_EQ(NameGenerator::GetName(), first);

    const std::regex shape("(Alpha|Beta)Wolf([0-9]{2}|[0-9]{4})");
    std::set<std::string> firstParts;
    bool twoDigits = false, year = false;
    // Two hundred seeds are enough to meet both first parts and both kinds of number, while every
    // name is still held to the pattern.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        const std::string name = NameGenerator::GetName();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, shape)) << name;
        // Four characters tell the two parts apart, "Alph" and "Beta", so the set must end with
        // two entries.
        firstParts.insert(name.substr(0, 4));
        const std::string number = match[2];
        if (number.size() == 2) twoDigits = true;
        if (number.size() == 4) {
            year = true;
            EXPECT_GE(std::stoi(number), 1919);
            EXPECT_LE(std::stoi(number), 2018);
        }
    }
    EXPECT_EQ(firstParts.size(), 2u);
    EXPECT_TRUE(twoDigits);
    EXPECT_TRUE(year);
}

TEST_F(NameGeneratorTest, AMissingNamesFileLeavesItsPartOut) {
    RemoveText("FirstNames");
    WriteText("SecondNames", "Wolf");
    engine::Random::InitState(3);
    EXPECT_TRUE(std::regex_match(NameGenerator::GetName(), std::regex("Wolf[0-9]{2,4}")));
    RemoveText("SecondNames");
    // With both files gone the name is the number alone, still of two or four digits.
    EXPECT_TRUE(std::regex_match(NameGenerator::GetName(), std::regex("[0-9]{2}|[0-9]{4}")));
}

TEST_F(NameGeneratorTest, ARegionIsProposedFromTheDeviceLanguageWithFallbacks) {
    // Each line holds a language, a tab and a region code. "NL" shows that codes are lowered, and
    // "xx" stands for a code without a flag.
    WriteText("CountryFlags/country_language", "German\tde\nDutch\tNL\nGreek\txx\nRussian\tru\n");
    const struct {
        engine::SystemLanguage device;
        engine::SystemLanguage game;
        std::string expected;
    } cases[] = {
        {engine::SystemLanguage::German, engine::SystemLanguage::English, "de"},
        {engine::SystemLanguage::Dutch, engine::SystemLanguage::English, "nl"},
        // No mapping: the "us" proposal, whose flag exists.
        {engine::SystemLanguage::Arabic, engine::SystemLanguage::Russian, "us"},
        // A mapping to a flag that does not exist: by the game's language.
        {engine::SystemLanguage::Greek, engine::SystemLanguage::English, "us"},
        {engine::SystemLanguage::Greek, engine::SystemLanguage::Russian, "ru"},
    };
    for (const auto& c : cases) {
        SetDevice(c.device, 1024);
        Localizator::SwitchLanguage(c.game);
        // A region already set is kept, so it has to be emptied for each case. The "fi" check
        // after the loop relies on that same rule.
        StaticData::PlayerParams.Region.clear();
        PlayerNameWindow::CheckPlayerRegion();
        EXPECT_EQ(StaticData::PlayerParams.Region, c.expected) << engine::SystemLanguageName(c.device);
    }
    StaticData::PlayerParams.Region = "fi";
    PlayerNameWindow::CheckPlayerRegion();
    EXPECT_EQ(StaticData::PlayerParams.Region, "fi");
}

TEST_F(NameGeneratorTest, WithoutACountryFileEveryDeviceGetsUs) {
    RemoveText("CountryFlags/country_language");
    SetDevice(engine::SystemLanguage::Russian, 1024);
    PlayerNameWindow::CheckPlayerRegion();
    EXPECT_EQ(StaticData::PlayerParams.Region, "us");
}

TEST_F(NameGeneratorTest, WithoutAUsFlagTheGameLanguageDecides) {
    // Before the flag table is first read: only a Russian flag.
    std::ofstream(engine::Resources::Get().AssetsDir() / "textures.json", std::ios::trunc)
        << R"({"CountryFlags/ru": {}})";
    // With no mapping and no "us" flag the game's language is the last resort: it gives "us"
    // before the switch to Russian and "ru" after it.
    RemoveText("CountryFlags/country_language");
    PlayerNameWindow::CheckPlayerRegion();
    EXPECT_EQ(StaticData::PlayerParams.Region, "us");
    Localizator::SwitchLanguage(engine::SystemLanguage::Russian);
    StaticData::PlayerParams.Region.clear();
    PlayerNameWindow::CheckPlayerRegion();
    EXPECT_EQ(StaticData::PlayerParams.Region, "ru");
}

}  // namespace
}  // namespace profiletest
