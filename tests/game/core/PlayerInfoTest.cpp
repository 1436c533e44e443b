/*
 * Checks the player's amounts, such as money and fuel, and the requirements that compare with the
 * player's level and league. PlayerInfo::Init takes each amount from the save store or from the
 * new player's defaults; after that Add changes it, stores it and reports it through
 * OnParamChanged. Init also removes listeners, so Listen() has to be called after it. The
 * requirement tests use the global profile in StaticData instead, and take their texts from the
 * Localizator.
 */
#include "game/core/player/PlayerInfo.h"

#include "GameDataFixture.h"
#include "engine/platform/Device.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/Price.h"
#include "game/core/player/RequirementType.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/player/StaticData.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Korvalde::SavePrefs;
using Param = PlayerInfo::Param;

class PlayerInfoTest : public testsupport::GameDataTest {
protected:
    // Collects every change the event reports into changes_.
    void Listen() {
        // The lambda holds this fixture's address, so it is valid only while the test object
        // lives; a later Init removes it.
        PlayerInfo::OnParamChanged.AddListener([this](Param p, float v) { changes_.emplace_back(p, v); });
    }
    std::vector<std::pair<Param, float>> changes_;
};

TEST_F(PlayerInfoTest, NewPlayerGetsTheThreeDefaultsWrittenIntoTheStore) {
    PlayerInfo::Init();
    const std::pair<Param, float> expected[] = {{Param::Money, 250},
                                                {Param::PremiumMoney, 25},
                                                {Param::Experience, 0},
                                                {Param::DeathmatchToken, 0},
                                                {Param::Fuel, 12}};
    for (const auto& [param, amount] : expected) {
        EXPECT_EQ(PlayerInfo::Get(param), amount) << PlayerInfo::ParamName(param);
        // Experience and DeathmatchToken read as 0 without getting an entry. Get cannot show that
        // difference, so HasKey is asked.
        const bool written = param == Param::Money || param == Param::PremiumMoney || param == Param::Fuel;
        EXPECT_EQ(SavePrefs::HasKey(PlayerInfo::SaveKey(param), true), written) << PlayerInfo::ParamName(param);
    }
    // The key is spelled out here, not built with SaveKey, so a change of spelling that would lose
    // existing saves fails the test.
    EXPECT_EQ(SavePrefs::GetFloat("PlayerInfo_Money", 0, true), 250.0f);
}

TEST_F(PlayerInfoTest, StoredAmountsWinOverTheDefaults) {
    SavePrefs::SetFloat("PlayerInfo_Money", 40.5f, true);
    SavePrefs::SetFloat("PlayerInfo_Experience", 300.0f, true);
    PlayerInfo::Init();
    EXPECT_EQ(PlayerInfo::Get(Param::Money), 40.5f);
    EXPECT_EQ(PlayerInfo::Get(Param::Experience), 300.0f);
    // Fuel has no entry and still gets its default: stored and default amounts are chosen one by
    // one.
    EXPECT_EQ(PlayerInfo::Get(Param::Fuel), 12.0f);
}

TEST_F(PlayerInfoTest, AnEntryOfAnotherKindReadsAsTheNewPlayersAmountAndStays) {
    SavePrefs::SetString("PlayerInfo_Money", "lots", true);
    SavePrefs::SetFloat("PlayerInfo_PremiumMoney", 7.0f, true);
    PlayerInfo::Init();
    EXPECT_EQ(PlayerInfo::Get(Param::Money), 250.0f);
    EXPECT_EQ(PlayerInfo::Get(Param::PremiumMoney), 7.0f) << "the other amounts are not lost";
    // Init writes 250 when the money entry is absent, but an entry of another kind is left alone,
    // and 250 is only what Get returns.
    EXPECT_EQ(SavePrefs::GetString("PlayerInfo_Money", "", true), "lots");
    EXPECT_TRUE(log.ContainsSubstring("PlayerInfo: PlayerInfo_Money cannot be read"));
}

TEST_F(PlayerInfoTest, AddNeverGoesBelowZeroAndAnnouncesTheNewAmount) {
    PlayerInfo::Init();
    Listen();
    struct Case {
        Param param;
        float add;
        float expected;
    };
    // The cases run in this order on one player, each starting from the last result: Money goes
    // 250, 0, 100.25, 0. Floats hold 100.25 exactly, so taking it away leaves exactly 0. Adding
    // NaN to the 25 PremiumMoney ends at 0, not at 25.
    const Case cases[] = {
        {Param::Money, -300, 0},                                            // 250 - 300 stops at 0
        {Param::Money, 100.25f, 100.25f},                                   // from 0
        {Param::Money, -100.25f, 0},                                        // exactly 0
        {Param::Fuel, -1, 11},                                              //
        {Param::PremiumMoney, std::numeric_limits<float>::quiet_NaN(), 0},  // bad data does not poison the amount
    };
    for (const Case& c : cases) {
        changes_.clear();
        PlayerInfo::Add(c.param, c.add);
        EXPECT_EQ(PlayerInfo::Get(c.param), c.expected) << PlayerInfo::ParamName(c.param) << " + " << c.add;
        // An ASSERT, since the next line reads changes_[0]. One Add must report once, also when
        // the amount was cut to 0.
        ASSERT_EQ(changes_.size(), 1u);
        EXPECT_EQ(changes_[0], std::make_pair(c.param, c.expected));
        // The fallback -1 can never be a held amount, so a missing entry would show.
        EXPECT_EQ(SavePrefs::GetFloat(PlayerInfo::SaveKey(c.param), -1, true), c.expected) << "written at once";
    }
}

TEST_F(PlayerInfoTest, PricesSpendWithTheUnaryMinusAndCheckAtTheEdge) {
    PlayerInfo::Init();
    const Price fuel{Param::Fuel, 12};
    EXPECT_TRUE(PlayerInfo::Check(fuel)) << "exactly the amount held";
    EXPECT_FALSE(PlayerInfo::Check(Param::Fuel, 12.01f));
    EXPECT_TRUE(PlayerInfo::Check(Param::Experience, 0));

    // The minus gives a negated copy, so a price is written as a positive amount and handed to Add
    // to be spent: 25 - 10 = 15.
    const Price spend = -Price{Param::PremiumMoney, 10};
    EXPECT_EQ(spend, (Price{Param::PremiumMoney, -10}));
    Listen();
    PlayerInfo::Add(spend);
    EXPECT_EQ(PlayerInfo::Get(Param::PremiumMoney), 15.0f);
    EXPECT_EQ(changes_, (std::vector<std::pair<Param, float>>{{Param::PremiumMoney, 15.0f}}));
}

TEST_F(PlayerInfoTest, InitDropsTheListenersOfAnEarlierRun) {
    PlayerInfo::Init();
    Listen();
    // The empty list at the end also means that this Init reports nothing to the old listener
    // while it loads the amounts.
    PlayerInfo::Init();
    PlayerInfo::Set(Param::Money, 1);
    EXPECT_TRUE(changes_.empty());
}

class RequirementTypeTest : public testsupport::GameDataTest {
protected:
    ~RequirementTypeTest() override { engine::Device::SetInfo(device_); }

private:
    // Copied while the fixture is built, before a test changes the language. The device data is
    // global, so the destructor puts it back for the tests that follow.
    engine::DeviceInfo device_ = engine::Device::Info();
};

TEST_F(RequirementTypeTest, AvailabilityComparesWithTheProfile) {
    // Avaible() takes no player; it reads this global profile, so level 5 and league 2 are the
    // edges the cases probe.
    StaticData::PlayerParams.Level = 5;
    StaticData::PlayerParams.League = 2;
    using T = RequirementType::ReqType;
    struct Case {
        T type;
        float value;
        bool available;
    };
    // The limit itself is enough, and the comparison keeps fractions: 5.5 is not met by level 5. A
    // kind outside the enum is unavailable even at value 0.
    const Case cases[] = {
        {T::Level, 5, true},  {T::Level, 5.5f, false}, {T::Level, 1, true},
        {T::League, 2, true}, {T::League, 3, false},   {static_cast<T>(7), 0, false},
    };
    for (const Case& c : cases) {
        const RequirementType r{c.type, c.value};
        EXPECT_EQ(r.Avaible(), c.available) << static_cast<int>(c.type) << " " << c.value;
    }
}

TEST_F(RequirementTypeTest, TextNamesTheLevelOrTheLeagueInTheCurrentLanguage) {
    engine::DeviceInfo device = engine::Device::ReadHost();
    device.systemLanguage = engine::SystemLanguage::English;
    engine::Device::SetInfo(device);
    using T = RequirementType::ReqType;
    EXPECT_EQ((RequirementType{T::Level, 5}).ToString(), "5 level");
    EXPECT_EQ((RequirementType{T::Level, 12.4f}).ToString(), "12 level");
    EXPECT_EQ((RequirementType{T::League, 2.9f}).ToString(), "Gold league") << "league 2, truncated";
    // A kind outside the enum gives empty text instead of failing.
    EXPECT_EQ((RequirementType{static_cast<T>(9), 1}).ToString(), "");

    Localizator::SwitchLanguage(engine::SystemLanguage::Russian);
    EXPECT_EQ((RequirementType{T::Level, 5}).ToString(), "5 уровень");
}

TEST_F(RequirementTypeTest, ALeagueOutsideTheTableReadsAsTheLowestAndIsLoggedOnce) {
    using T = RequirementType::ReqType;
    const RequirementType forged{T::League, 99};
    EXPECT_EQ(forged.ToString(), Localizator::s(LeagueList::GetLeague(0).Name));
    // Asked twice on purpose: the fallback text must come both times, the warning only once.
    EXPECT_EQ(forged.ToString(), Localizator::s(LeagueList::GetLeague(0).Name));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LeagueList: no league has the ID 99, the lowest league is used"),
              1u);
    // 1e30 does not fit an int, and converting such a float directly is undefined in C++, so the
    // range has to be dealt with before the conversion. Only the absence of an exception is
    // checked here.
    EXPECT_NO_THROW((RequirementType{T::League, 1e30f}).ToString());
}

}  // namespace
