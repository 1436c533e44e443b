/*
 * Checks how CountryFlagsList finds flag sprites, joins them with the country names file and picks
 * a country for a device language. The set of flags comes from the sprites; the text files add
 * names and the language mapping, so tests replace or remove those files and check that the list
 * survives.
 */
#include "ProfileFixture.h"

namespace profiletest {
namespace {

using FlagTableTest = ProfileTest;

// The lookup is case-sensitive and takes the short name, not the sprite's path: "us" finds
// CountryFlags/us, while "US" and "CountryFlags/us" find nothing.
TEST_F(FlagTableTest, FlagsAreFoundByTheirExactName) {
    const struct {
        const char* name;
        const char* sprite;  // none: no flag
    } cases[] = {
        {"us", "CountryFlags/us"}, {"ru", "CountryFlags/ru"},    {"aicontrol", "aiControlFlag"},
        {"US", nullptr},           {"AIControl", nullptr},       {"", nullptr},
        {"zz", nullptr},           {"CountryFlags/us", nullptr},
    };
    for (const auto& c : cases) {
        const auto flag = CountryFlagsList::GetFlag(c.name);
        if (c.sprite) {
            ASSERT_NE(flag, nullptr) << c.name;
            EXPECT_EQ(flag->name, c.sprite);
        } else {
            EXPECT_EQ(flag, nullptr) << c.name;
        }
    }
}

TEST_F(FlagTableTest, EveryFlagSpriteIsListedWithItsNamesInLoadOrder) {
    const auto& flags = CountryFlagsList::GetAllFlags();
    ASSERT_EQ(flags.size(), 23u);
    // Strictly ascending names prove both the order and that no name occurs twice.
    for (size_t i = 1; i < flags.size(); ++i)
        EXPECT_LT(flags[i - 1].Name, flags[i].Name);
    // The names file writes some flag names in capitals; they are compared in lower case.
    const auto* gb = CountryFlagsList::GetFlagInfo("gb");
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(gb->EnName, "United Kingdom");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("de")->RuName, "Германия");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("GB"), nullptr);
    // The computer player's flag can be fetched by GetFlag but has no entry among the countries.
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("aicontrol"), nullptr);
}

TEST_F(FlagTableTest, ShortRowsAndUnknownFlagsOfTheNamesFileAreSkipped) {
    // The "us" row has two fields and is dropped, so that flag keeps empty names. "RU" matches ru
    // after lowering, and its line's carriage return must not end up in the Russian name. "zz" has
    // no sprite and adds no entry.
    WriteText("CountryFlags/countries_loc", "us\tOnly English\nRU\tRussia\tРоссия\r\nzz\tNowhere\tНигде\n\n");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("us")->EnName, "");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("ru")->EnName, "Russia");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("ru")->RuName, "Россия");
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("zz"), nullptr);
}

TEST_F(FlagTableTest, ADeviceLanguageGivesItsCountryOrUs) {
    // Arabic and Unknown show the fallback to "us".
    const struct {
        engine::SystemLanguage language;
        const char* country;
    } cases[] = {
        {engine::SystemLanguage::Russian, "ru"}, {engine::SystemLanguage::English, "us"},
        {engine::SystemLanguage::German, "de"},  {engine::SystemLanguage::ChineseTraditional, "cn"},
        {engine::SystemLanguage::Arabic, "us"},  {engine::SystemLanguage::Unknown, "us"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountryFlagsList::GetCountryByLang(c.language), c.country) << engine::SystemLanguageName(c.language);
}

TEST_F(FlagTableTest, MissingNameAndCountryFilesLeaveNamesEmptyAndProposeUs) {
    // Without the files the 23 flags remain, but Russian no longer leads to "ru".
    RemoveText("CountryFlags/countries_loc");
    RemoveText("CountryFlags/country_language");
    EXPECT_EQ(CountryFlagsList::GetAllFlags().size(), 23u);
    EXPECT_EQ(CountryFlagsList::GetFlagInfo("ru")->EnName, "");
    EXPECT_EQ(CountryFlagsList::GetCountryByLang(engine::SystemLanguage::Russian), "us");
}

}  // namespace
}  // namespace profiletest
