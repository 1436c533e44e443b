/*
 * Covers the player's saved state: what Load() makes of an empty, odd-sized or damaged store, what
 * Save() writes back, and how premium time runs down. Most tests write entries through SavePrefs,
 * call Load() and then read the static fields of StaticData. The premium tests work on three
 * clocks: the device clock set by the test, the game clock of SynchronizedTime and real time from
 * the runtime. Fields and store are separate, so clearing the fields and loading again proves that
 * a value really went through the store.
 */
#include "game/core/player/StaticData.h"

#include "GameDataFixture.h"
#include "engine/core/Time.h"
#include "engine/text/DateTime.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/settings/Settings.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::text::DateTime;
using engine::text::DateTimeKind;
using engine::text::TimeSpan;
using Korvalde::SavePrefs;
using IntList = std::vector<int32_t>;

// The common starting moment; expected expiry dates are written as offsets from it.
const DateTime kNow(2030, 6, 1, 12, 0, 0, DateTimeKind::Utc);

class StaticDataTest : public testsupport::GameDataTest {
protected:
    StaticDataTest() {
        // No time server answers here, so the game clock is what the test makes it.
        Korvalde::Content::Settings::Current().TimeServerAddress = "http://127.0.0.1:9/timestamp.php";
        SetDeviceClock(kNow);
    }
    // Settings::Current() is shared by the process, so the changed address has to be undone for
    // tests that follow.
    ~StaticDataTest() override { Korvalde::Content::Settings::Current() = settings_; }

    // The moment is captured by value, so the device clock stands still at it until the next call,
    // however many frames run. Time that passes in the meantime is therefore real time and nothing
    // else.
    static void SetDeviceClock(DateTime t) {
        engine::text::DateTime::SetUtcNowSource([t] { return t.Ticks(); });
    }
    // Step 13 is what tests use to get past the tutorial rules, which otherwise overrule the
    // stored tank; step 0 also overrules the mission. The last argument picks the plain entry, not
    // the encrypted one.
    static void SetStep(int32_t step) { SavePrefs::SetInt("HungarTutorial", step, false); }
    static size_t TankCount() { return TankParamsList::Instant().TankParams.size(); }
    static size_t TechnologyCount() { return TechnologiesList::Instance().Technologies.size(); }
    // Asking for the remaining time also updates PremiumLeft and PremiumExpires, so the clock
    // tests call this before they look at those fields.
    static double PremiumSeconds() { return StaticData::PremiumTime().TotalSeconds(); }

private:
    // A member initialiser runs before the constructor's body, so this copy is taken before the
    // address is changed. Taken afterwards, it would restore the changed settings.
    Korvalde::Content::Settings settings_ = Korvalde::Content::Settings::Current();
};

TEST_F(StaticDataTest, FirstLaunchWithAnEmptyStore) {
    std::vector<bool> sounds;
    // Registered before Load(), as the point is that loading itself raises the event, once and
    // with the default value true.
    StaticData::OnSoundChange.AddListener([&](bool v) { sounds.push_back(v); });
    StaticData::Load();

    EXPECT_TRUE(StaticData::Sound());
    EXPECT_TRUE(StaticData::Music());
    EXPECT_EQ(sounds, std::vector<bool>{true}) << "the load writes the switch";
    EXPECT_TRUE(StaticData::FirstLaunch);
    EXPECT_EQ(StaticData::CurrentScene, "Tutorial");
    EXPECT_EQ(StaticData::CurrentMission, 0) << "the first deathmatch of the table";
    EXPECT_EQ(StaticData::PlayerParams, PlayerParams());
    // One row for each tank, with one level for each technology, even when the store holds
    // nothing; code may index by tank and technology without checking for a missing row.
    ASSERT_EQ(StaticData::Technologies.size(), TankCount());
    for (const IntList& levels : StaticData::Technologies)
        EXPECT_EQ(levels, IntList(TechnologyCount(), 0));
    EXPECT_FALSE(StaticData::TechnologyDelivery);
    EXPECT_TRUE(StaticData::TechnologiesDelivered.empty());
    EXPECT_EQ(StaticData::BoughtTanks, IntList{7});
    EXPECT_EQ(StaticData::BoughtCamouflages, IntList{0});
    EXPECT_TRUE(StaticData::BoughtDecals.empty());
    ASSERT_EQ(StaticData::TanksEquipment.size(), TankCount());
    for (const IntList& slots : StaticData::TanksEquipment)
        EXPECT_EQ(slots, (IntList{0, 0, 0}));
    EXPECT_EQ(StaticData::PremiumExpires, kNow) << "the game clock, which starts from the device clock";
    EXPECT_EQ(StaticData::PremiumLeft, 0.0f);
    EXPECT_FALSE(StaticData::IsPremium());
    EXPECT_EQ(StaticData::InappDone, 0);
}

TEST_F(StaticDataTest, TheTutorialStepDecidesTheTankAndTheFirstScene) {
    struct Case {
        int32_t step;
        int32_t tank;
        const char* scene;
    };
    // Each case stores tank 5 and mission 3. Step 0 ignores both, giving tank 0 and mission 0.
    // Steps 7 and 12 keep the mission but still force tank 0. At step 13 the stored tank 5 comes
    // through.
    const Case cases[] = {{0, 0, "Tutorial"}, {7, 0, "Hungar"}, {12, 0, "Hungar"}, {13, 5, "Hungar"}};
    for (const Case& c : cases) {
        // Both the fields and the store carry over from one case to the next, so each begins by
        // clearing them, before its own entries are written.
        ResetGameState();
        SetStep(c.step);
        PlayerParams saved;
        saved.TankID = 5;
        SavePrefs::SetString("PlayerParams_str", saved.ToString(), true);
        SavePrefs::SetInt("CurrentMission", 3, false);
        StaticData::Load();
        EXPECT_EQ(StaticData::PlayerParams.TankID, c.tank) << c.step;
        EXPECT_EQ(StaticData::CurrentScene, c.scene) << c.step;
        EXPECT_EQ(StaticData::CurrentMission, c.step == 0 ? 0 : 3) << c.step;
    }
}

TEST_F(StaticDataTest, StoredTablesAreFittedToTheCatalogues) {
    SetStep(13);
    // Three levels for six technologies: the rest are filled with 0, so the row reads 1, 2, 3, 0,
    // 0, 0.
    SavePrefs::Set<IntList>("Technologies_Tank0", {1, 2, 3}, true);
    SavePrefs::Set<IntList>("Technologies_Tank1", {1, 2, 3, 4, 5, 5, 5, 5}, true);
    SavePrefs::Set<IntList>("Technologies_Tank2", {2, -4}, true);
    // Equipment differs from the levels in that a row always ends with three slots: four entries
    // lose the last, one entry gains two zeros, and tanks without a row get three zeros.
    SavePrefs::Set<std::vector<IntList>>("TanksEquipment", {{1, 2, 3, 4}, {5}}, true);
    StaticData::Load();
    EXPECT_EQ(StaticData::Technologies[0], (IntList{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(StaticData::Technologies[1], (IntList{1, 2, 3, 4, 5, 5, 5, 5})) << "a longer array stays";
    EXPECT_EQ(StaticData::Technologies[2], (IntList{2, 0, 0, 0, 0, 0})) << "a negative level reads as 0";
    EXPECT_EQ(StaticData::TanksEquipment[0], (IntList{1, 2, 3})) << "entries beyond the third are dropped";
    EXPECT_EQ(StaticData::TanksEquipment[1], (IntList{5, 0, 0}));
    EXPECT_EQ(StaticData::TanksEquipment[2], (IntList{0, 0, 0}));
    EXPECT_EQ(StaticData::TanksEquipment.size(), TankCount());
}

TEST_F(StaticDataTest, SaveAndLoadGiveTheStateBack) {
    SetStep(13);
    StaticData::Load();
    // Only sound is switched off, so that a load which mixed up the two switches would show.
    StaticData::SetSound(false);
    StaticData::FirstLaunch = false;
    StaticData::CurrentMission = 2;
    StaticData::PlayerParams.Name = "Рыжий";
    StaticData::PlayerParams.Level = 9;
    StaticData::PlayerParams.TankID = 3;
    StaticData::PlayerParams.League = 2;
    StaticData::Technologies[3] = {1, 0, 2, 0, 0, 5};
    StaticData::TechnologyDelivery = StaticData::Delivery(2, 638000000000000000, 3);
    StaticData::TechnologiesDelivered = {{1, 3}, {0, 7}};
    StaticData::BoughtTanks = {7, 3};
    StaticData::BoughtCamouflages = {0, 4};
    StaticData::BoughtDecals = {2};
    StaticData::TanksEquipment[3] = {4, 2, 0};
    // The clock is frozen and no frame runs before the second load, which is why PremiumLeft can
    // be compared with 600 exactly.
    StaticData::SetPremium(600);
    StaticData::InappDone = 2;
    StaticData::Save();
    // Kept to show that the version grows with the second save as well, not just with the first.
    const int64_t versionAfterSave = SavePrefs::Version();
    EXPECT_GT(versionAfterSave, 0);
    EXPECT_TRUE(Prefs().HasKey("SavePrefsData")) << "the store reached the engine entry";

    // Copies, not references: the reset below clears the fields they come from.
    const auto expected = StaticData::PlayerParams;
    const DateTime expires = StaticData::PremiumExpires;
    // Clears the fields in memory but not the store, so whatever Load() brings back was written by
    // Save().
    StaticData::ResetForTests();
    StaticData::Load();
    EXPECT_FALSE(StaticData::Sound());
    EXPECT_TRUE(StaticData::Music());
    EXPECT_FALSE(StaticData::FirstLaunch);
    EXPECT_EQ(StaticData::CurrentMission, 2);
    EXPECT_EQ(StaticData::PlayerParams, expected);
    EXPECT_EQ(StaticData::Technologies[3], (IntList{1, 0, 2, 0, 0, 5}));
    ASSERT_TRUE(StaticData::TechnologyDelivery);
    EXPECT_EQ(*StaticData::TechnologyDelivery, StaticData::Delivery(2, 638000000000000000, 3));
    EXPECT_EQ(StaticData::TechnologiesDelivered, (std::vector<StaticData::Delivered>{{1, 3}, {0, 7}}));
    EXPECT_EQ(StaticData::BoughtTanks, (IntList{7, 3}));
    EXPECT_EQ(StaticData::BoughtCamouflages, (IntList{0, 4}));
    EXPECT_EQ(StaticData::BoughtDecals, (IntList{2}));
    EXPECT_EQ(StaticData::TanksEquipment[3], (IntList{4, 2, 0}));
    EXPECT_EQ(StaticData::PremiumExpires, expires);
    EXPECT_EQ(StaticData::PremiumLeft, 600.0f);
    EXPECT_TRUE(StaticData::IsPremium());
    EXPECT_EQ(StaticData::InappDone, 2);

    // With nothing under way the delivery entry goes.
    StaticData::TechnologyDelivery.reset();
    // Save() has to remove the old entry, not merely skip writing one, or the next load would
    // bring a finished delivery back.
    StaticData::Save();
    EXPECT_FALSE(SavePrefs::HasKey("TechnologyDelivery", true));
    EXPECT_GT(SavePrefs::Version(), versionAfterSave);
}

TEST_F(StaticDataTest, SetPremiumStartsOrLengthensThePeriod) {
    StaticData::Load();
    StaticData::SetPremium(3600);
    EXPECT_EQ(StaticData::PremiumLeft, 3600.0f);
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromHours(1));
    // While a period is running, new time is added to its end: 3600 s left plus 3600 s makes 7200
    // s, and the expiry moves from one hour to two hours after kNow.
    StaticData::SetPremium(3600);
    EXPECT_EQ(StaticData::PremiumLeft, 7200.0f);
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromHours(2));
    EXPECT_EQ(PremiumSeconds(), 7200.0);

    // A period that has run out starts afresh from now.
    SetDeviceClock(kNow + TimeSpan::FromHours(5));
    EXPECT_FALSE(StaticData::IsPremium());
    // The old period ended two hours after kNow and the clock now stands at five. Adding 60 s to
    // the old end would give a period already over, so counting starts from the present.
    StaticData::SetPremium(60);
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromHours(5) + TimeSpan::FromSeconds(60));
    EXPECT_EQ(StaticData::PremiumLeft, 60.0f);
}

TEST_F(StaticDataTest, PremiumRunsDownInRealTimeWhileGameTimeStandsStill) {
    StaticData::Load();
    StaticData::SetPremium(3600);
    engine::Time::SetTimeScale(0);
    // 200 frames of half a second. The device clock still reads kNow, so only the real-time count
    // can take 100 s off the 3600.
    Rt().RunForReal(100, 0.5f);
    EXPECT_NEAR(PremiumSeconds(), 3500.0, 0.01) << "the device clock has not moved, real time has";
    EXPECT_NEAR(StaticData::PremiumLeft, 3500.0f, 0.01f);
    // The expiry is recomputed from the time left, so it moves back to about 3500 s after kNow and
    // stays in step with PremiumLeft.
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromSeconds(StaticData::PremiumLeft));
}

TEST_F(StaticDataTest, APremiumThatNeverRanStaysOverFrameAfterFrame) {
    // Before the state is loaded the expiry is the first representable date.
    StaticData::PremiumExpires = DateTime();
    StaticData::PremiumLeft = 0.0f;
    // Repeated over frames because the countdown runs with real time: it has to stop at 0, as an
    // expiry at the first date leaves no earlier moment to move to.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(StaticData::IsPremium());
        Rt().RunForReal(0.5f);
    }
    EXPECT_EQ(StaticData::PremiumLeft, 0.0f);
}

TEST_F(StaticDataTest, ADeviceClockSetForwardShortensPremiumForGood) {
    SynchronizedTime::Init();  // the first run: the game clock starts at the device clock
    StaticData::Load();
    // Three days are 259200 s. Moving the device two days ahead takes off 172800 s and leaves
    // 86400.
    StaticData::SetPremium(3 * 86400);
    SetDeviceClock(kNow + TimeSpan::FromDays(2));
    EXPECT_EQ(PremiumSeconds(), 86400.0) << "now is the later clock, the device's";
    EXPECT_EQ(StaticData::PremiumLeft, 86400.0f);
    // The lower remainder has been kept, so with the clock back at kNow the expiry becomes kNow
    // plus one day, not the original three.
    SetDeviceClock(kNow);
    EXPECT_EQ(PremiumSeconds(), 86400.0) << "setting the clock back does not return the lost time";
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromDays(1));
}

TEST_F(StaticDataTest, AGameClockAheadOfTheDeviceIsNow) {
    // Written before Init(), which takes its starting time from this entry. The game clock is then
    // a day ahead of the device.
    SavePrefs::Set<int64_t>(SynchronizedTime::LastSynchroTimeKey, (kNow + TimeSpan::FromDays(1)).Ticks(), true);
    SynchronizedTime::Init();
    StaticData::Load();
    // With no premium stored the expiry is set to now, and now is the later of the two clocks,
    // here the game clock.
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromDays(1));
    StaticData::SetPremium(3600);
    EXPECT_EQ(StaticData::PremiumExpires, kNow + TimeSpan::FromDays(1) + TimeSpan::FromHours(1));
    EXPECT_EQ(PremiumSeconds(), 3600.0);
    // The device passes the game clock by almost a day, so it becomes now and lies beyond the
    // expiry of one day and one hour.
    SetDeviceClock(kNow + TimeSpan::FromDays(2));
    EXPECT_FALSE(StaticData::IsPremium()) << "and a device clock later still ends it";
}

TEST_F(StaticDataTest, BadStoreEntriesGiveTheirDefaultAndLoseNothingElse) {
    // Each case writes one bad entry with store and checks after loading, with holds, that just
    // this entry fell back to its default.
    struct Case {
        const char* name;
        std::function<void()> store;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"switch of another kind", [] { SavePrefs::SetString("Sound", "on", false); },
         [] { return StaticData::Sound(); }},
        {"profile that is no JSON", [] { SavePrefs::SetString("PlayerParams_str", "{\"Name\":", true); },
         [] { return StaticData::PlayerParams == PlayerParams(); }},
        {"profile of another kind", [] { SavePrefs::SetInt("PlayerParams_str", 4, true); },
         [] { return StaticData::PlayerParams == PlayerParams(); }},
        {"profile naming no tank or league",
         [] {
             // Tank and league are outside their tables while the level is fine. The repair goes
             // field by field: the first two become 0 and level 4 stays, so the profile is not
             // thrown away as a whole.
             PlayerParams p;
             p.TankID = 99;
             p.League = 99;
             p.Level = 4;
             SavePrefs::SetString("PlayerParams_str", p.ToString(), true);
         },
         [] {
             return StaticData::PlayerParams.TankID == 0 && StaticData::PlayerParams.League == 0 &&
                    StaticData::PlayerParams.Level == 4;
         }},
        {"mission outside the table", [] { SavePrefs::SetInt("CurrentMission", 42, false); },
         [] { return StaticData::CurrentMission == 0; }},
        {"technology levels of another kind", [] { SavePrefs::SetString("Technologies_Tank1", "1,2", true); },
         [] { return StaticData::Technologies.at(1) == IntList(TechnologyCount(), 0); }},
        {"owned tanks of another kind", [] { SavePrefs::SetFloat("BoughtTanks", 3, true); },
         [] { return StaticData::BoughtTanks == IntList{7}; }},
        {"delivery naming no tank", [] { SavePrefs::Set("TechnologyDelivery", StaticData::Delivery(1, 5, 99), true); },
         [] { return !StaticData::TechnologyDelivery; }},
        {"delivery of another kind", [] { SavePrefs::SetInt("TechnologyDelivery", 1, true); },
         [] { return !StaticData::TechnologyDelivery; }},
        {"delivered levels naming no technology or tank",
         [] {
             // Each pair is a technology and a tank. Technology 9 is past the six that exist and
             // tank -1 is below 0, so those two pairs go; the good ones stay in their order.
             SavePrefs::Set("TechnologiesDelivered",
                            std::vector<StaticData::Delivered>{{0, 1}, {9, 1}, {0, -1}, {5, 7}}, true);
         },
         [] {
             return StaticData::TechnologiesDelivered == std::vector<StaticData::Delivered>{{0, 1}, {5, 7}};
         }},
        {"premium moment of another kind", [] { SavePrefs::SetString("PremiumExpires", "soon", true); },
         [] { return StaticData::PremiumExpires == kNow && StaticData::PremiumLeft == 0.0f; }},
        {"premium moment beyond the calendar",
         [] { SavePrefs::Set<int64_t>("PremiumExpires", std::numeric_limits<int64_t>::max(), true); },
         [] { return StaticData::PremiumExpires == kNow && StaticData::PremiumLeft == 0.0f; }},
        {"premium seconds not a number",
         [] {
             // The moment itself is good, so the number alone is at fault. Comparisons with NaN
             // are false, so a plain test for zero or less would let it through.
             SavePrefs::Set<int64_t>("PremiumExpires", kNow.Ticks(), true);
             SavePrefs::SetFloat("PremiumLeft", std::numeric_limits<float>::quiet_NaN(), true);
         },
         [] { return StaticData::PremiumLeft == 0.0f && !StaticData::IsPremium(); }},
        {"equipment of another kind", [] { SavePrefs::SetInt("TanksEquipment", 3, true); },
         [] {
             return StaticData::TanksEquipment.at(0) == IntList{0, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        ResetGameState();
        SetDeviceClock(kNow);
        log.Clear();
        // At an earlier step tank 0 would be forced anyway, and the case with an unknown tank
        // would prove nothing.
        SetStep(13);
        // Witnesses that must survive every bad entry.
        SavePrefs::SetInt("Music", 0, false);
        SavePrefs::SetInt("InappDone", 3, true);
        SavePrefs::Set<IntList>("BoughtCamouflages", {6}, true);
        // Comes after the witnesses and before the load, so the bad entry sits in a store that is
        // otherwise in order.
        c.store();
        ASSERT_NO_THROW(StaticData::Load()) << c.name;
        EXPECT_TRUE(c.holds()) << c.name;
        EXPECT_FALSE(StaticData::Music()) << c.name;
        EXPECT_EQ(StaticData::InappDone, 3) << c.name;
        // The stored list holds only 6; loading adds the default camouflage 0 behind it when it is
        // missing.
        EXPECT_EQ(StaticData::BoughtCamouflages, (IntList{6, 0})) << c.name;
        // The repaired state has to be fit for saving too, or one bad entry would block every
        // later save.
        EXPECT_NO_THROW(StaticData::Save()) << c.name;
    }
}

TEST_F(StaticDataTest, PrefDataRoundTripsThroughTheEngineStoreOrTheLegacyWrapper) {
    SavePrefs::Init();
    using Delivered = std::vector<ValuePair<int32_t, int32_t>>;
    const Delivered delivered{{3, 2}, {5, 1}};
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "engine store");
        // In the second pass the first has already stored this key, yet nothing is found: the two
        // forms keep separate entries.
        EXPECT_FALSE(StaticData::LoadPrefData<IntList>("Bought", legacy).has_value());
        EXPECT_TRUE(StaticData::SavePrefData("Bought", IntList{7, 1, 4}, legacy));
        EXPECT_TRUE(StaticData::SavePrefData("Delivered", delivered, legacy));
        EXPECT_EQ(StaticData::LoadPrefData<IntList>("Bought", legacy), (IntList{7, 1, 4}));
        EXPECT_EQ(StaticData::LoadPrefData<Delivered>("Delivered", legacy), delivered);
        // A value of another type throws, whereas a missing one gives an empty result, so a caller
        // can tell the two apart.
        EXPECT_THROW(StaticData::LoadPrefData<std::string>("Bought", legacy), SavePrefs::TypeError);
    }
    // The plain form is the serialisation's Base64 under the key itself; the legacy one is under its legacy name.
    EXPECT_EQ(Prefs().GetString("Bought"), SavePrefs::Serialize(IntList{7, 1, 4}));
    EXPECT_TRUE(Prefs().HasKey(SavePrefs::md5("Bought")));
}

}  // namespace
