/*
 * Holds the player's state for the whole program and moves it between memory and the store. Load
 * reads key by key, puts defaults in place of what cannot be read, and checks saved IDs against
 * the tables of tanks, technologies, leagues and missions, so later code can index with them. Save
 * writes the state back under the same keys. Premium is measured twice, as an expiry date and as
 * seconds left, and PremiumTime brings the two into line whenever it is asked.
 */
#include "game/core/player/StaticData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>

namespace {

using engine::text::DateTime;
using engine::text::TimeSpan;
using Korvalde::SavePrefs;

// The owned-item lists are kept as growable lists of integers, the equipment as an array of integer arrays.
struct IntList {
    std::vector<int32_t> items;
};
struct IntTable {
    std::vector<std::vector<int32_t>> rows;
};

// Premium seconds beyond this (about 300 years) can only come from a forged store; they would not fit a date.
constexpr float kPremiumLimit = 1e10f;

void CannotRead(const std::string& key, const std::exception& e) {
    engine::Log::Info("StaticData: \"" + key + "\" cannot be read, the default is used: " + e.what());
}

// One key's read: a value of another kind or shape gives the default, with a log line; nothing else is lost.
template <class T>
T Read(const std::string& key, T fallback, const std::function<T()>& read) {
    try {
        return read();
    } catch (const std::exception& e) {
        CannotRead(key, e);
        return fallback;
    }
}

int32_t ReadInt(const std::string& key, int32_t fallback, bool crypto) {
    // The fallback is used twice: it goes to the store's getter, and Read returns it when that
    // getter throws. The template argument is spelled out because a lambda cannot be deduced as a
    // std::function.
    return Read<int32_t>(key, fallback, [&] { return SavePrefs::GetInt(key, fallback, crypto); });
}

template <class T>
T ReadObject(const std::string& key, T fallback) {
    return Read<T>(key, fallback, [&] { return SavePrefs::Get<T>(key, fallback, true); });
}

bool Owns(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Valid IDs run from 0 to count - 1, so an empty table has none.
bool InRange(int32_t id, size_t count) {
    return id >= 0 && static_cast<size_t>(id) < count;
}

// The key follows the tank's position in the catalogue: tank 3 uses "Technologies_Tank3".
// Reordering the catalogue would hand saved levels to other tanks.
std::string TechnologiesKey(size_t tank) {
    return "Technologies_Tank" + std::to_string(tank);
}

}  // namespace

namespace Korvalde {

// The wrapper type exists so that these lists can be written as a generic list while a bare
// std::vector<int32_t> keeps its own conversion.
template <>
struct NrbfConvert<IntList> {
    static engine::io::NrbfValue To(const IntList& v) {
        std::vector<engine::io::NrbfValue> items;
        for (int32_t id : v.items)
            items.push_back(engine::io::NrbfValue::Int32(id));
        return engine::io::NrbfValue::GenericList(std::move(items));
    }
    static IntList From(const engine::io::NrbfValue& v) { return IntList{NrbfConvert<std::vector<int32_t>>::From(v)}; }
};

template <>
struct NrbfConvert<IntTable> {
    static engine::io::NrbfValue To(const IntTable& v) {
        std::vector<engine::io::NrbfValue> rows;
        for (const auto& row : v.rows)
            rows.push_back(engine::io::NrbfValue::Int32Array(row));
        return engine::io::NrbfValue::List(std::move(rows));
    }
    static IntTable From(const engine::io::NrbfValue& v) {
        using Kind = engine::io::NrbfValue::Kind;
        IntTable table;
        // Accepts both list kinds, though To writes only one. A null row becomes an empty one,
        // which Load later fills up with zeros.
        for (const auto& row : v.GetKind() == Kind::GenericList ? v.AsGenericList() : v.AsList())
            table.rows.push_back(row.IsNull() ? std::vector<int32_t>{} : NrbfConvert<std::vector<int32_t>>::From(row));
        return table;
    }
};

}  // namespace Korvalde

// The event is raised even when the value stays the same, so Load also announces the saved
// setting.
void StaticData::SetSound(bool value) {
    _sound = value;
    OnSoundChange.Invoke(value);
}

void StaticData::SetMusic(bool value) {
    _music = value;
    OnMusicChange.Invoke(value);
}

DateTime StaticData::Now() {
    // The later clock counts, so a device clock running behind the synchronized time does not
    // lengthen a premium.
    return std::max(SynchronizedTime::Time(), DateTime::UtcNow());
}

// Not a plain getter: each call takes the time since the last check off PremiumLeft and then lets
// the smaller measure win. With 100 seconds left and 10 gone by, PremiumLeft is 90; an expiry 80
// seconds away lowers it to 80, while one 500 seconds away is pulled in to 90 seconds from now.
TimeSpan StaticData::PremiumTime() {
    const float real = engine::Time::RealtimeSinceStartup();
    // The difference has to be taken before TimeSincePremCheck is overwritten on the next line, or
    // no time would ever be deducted.
    PremiumLeft -= real - TimeSincePremCheck;
    TimeSincePremCheck = real;
    const DateTime now = Now();
    const TimeSpan remaining = PremiumExpires - now;
    if (remaining.TotalSeconds() <= static_cast<double>(PremiumLeft)) {
        // An ended premium counts down from zero: a float of the seconds since a long-gone expiry is rounded, and
        // moving the expiry by it could step below the first representable date.
        PremiumLeft = std::max(0.0f, static_cast<float>(remaining.TotalSeconds()));
        // May be negative once the expiry has passed; only PremiumLeft is held at zero.
        return remaining;
    }
    // The seconds are the smaller measure here, so the date is moved to match them and the result
    // is worked out from the moved date.
    PremiumExpires = now.AddSeconds(PremiumLeft);
    return PremiumExpires - now;
}

bool StaticData::IsPremium() {
    return PremiumTime() > TimeSpan::Zero();
}

void StaticData::SetPremium(float seconds) {
    // The call also refreshes PremiumLeft and TimeSincePremCheck, so the new seconds count from
    // now in either branch. Date and seconds must change together, because PremiumTime would cut
    // the larger back to the smaller. With 60 seconds on both, adding 3600 gives 3660 on both.
    if (IsPremium()) {
        PremiumExpires = PremiumExpires.AddSeconds(seconds);
        PremiumLeft += seconds;
    } else {
        PremiumExpires = Now().AddSeconds(seconds);
        PremiumLeft = seconds;
    }
}

void StaticData::Load() {
    // 1. Switches and the mission.
    SetSound(ReadInt("Sound", 1, false) == 1);
    // Only a stored 1 means on. The fallback is 1 as well, for the sound, the music and the first
    // launch alike.
    SetMusic(ReadInt("Music", 1, false) == 1);
    FirstLaunch = ReadInt("FirstLaunch", 1, false) == 1;
    // Taken as stored for now; the range check has to wait until the missions are loaded.
    CurrentMission = ReadInt("CurrentMission", 0, false);

    // 2. The profile.
    if (SavePrefs::HasKey("PlayerParams_str", true)) {
        // A text that cannot be read gives a default profile; the older object is tried only when
        // the text key is missing. The leading :: names the class, since the member of the same
        // name hides it here.
        PlayerParams = Read<::PlayerParams>("PlayerParams_str", ::PlayerParams(), [] {
            return ::PlayerParams(SavePrefs::GetString("PlayerParams_str", "", true));
        });
    } else {
        PlayerParams = ReadObject<::PlayerParams>("PlayerParams", ::PlayerParams());
    }
    const size_t tankCount = TankParamsList::Instant().TankParams.size();
    const size_t technologyCount = TechnologiesList::Instance().Technologies.size();
    // The tank ID and the league index tables and unlock rules; values this build does not have read as 0.
    if (!InRange(PlayerParams.TankID, tankCount)) {
        engine::Log::Info("StaticData: the saved tank ID " + std::to_string(PlayerParams.TankID) +
                          " is not in the catalogue, tank 0 is used");
        PlayerParams.TankID = 0;
    }
    if (!LeagueList::HasLeague(PlayerParams.League)) {
        engine::Log::Info("StaticData: the saved league " + std::to_string(PlayerParams.League) +
                          " is not in the league table, league 0 is used");
        PlayerParams.League = 0;
    }

    // 3. and 4. The tutorial tank, and the training ground as the first scene of a new player.
    const int32_t step = TutorialProgress::HungarStep();
    // Up to step 12 tank 0 replaces the saved tank in the profile itself, so the next Save stores
    // that choice as well.
    if (step <= 12) PlayerParams.TankID = 0;
    // Must come before Missions() is used for the choice of the first mission and for the range
    // check.
    MissionData::Init();
    const std::vector<Mission>& missions = MissionData::Missions();
    if (step == 0) {
        CurrentScene = "Tutorial";
        auto first = std::find_if(missions.begin(), missions.end(),
                                  [](const Mission& m) { return m.Type == Mission::MissionType::Deathmatch; });
        // With no deathmatch in the table the saved mission stays, and the check below still
        // applies to it.
        if (first != missions.end()) CurrentMission = first->ID;
    }
    // Placed after the tutorial's choice so that it covers both a saved mission and a chosen one.
    if (!InRange(CurrentMission, missions.size())) {
        engine::Log::Info("StaticData: the saved mission " + std::to_string(CurrentMission) +
                          " is not in the mission table, mission 0 is used");
        CurrentMission = 0;
    }

    // 5. Technology levels, one array per tank, at least one entry per technology.
    Technologies.clear();
    bool levelsCorrected = false;
    for (size_t tank = 0; tank < tankCount; ++tank) {
        std::vector<int32_t> levels = ReadObject<std::vector<int32_t>>(TechnologiesKey(tank), {});
        // Only grows the array: with 5 technologies, a saved 2, 1, 4 becomes 2, 1, 4, 0, 0.
        // Entries beyond the known technologies are kept and saved again.
        if (levels.size() < technologyCount) levels.resize(technologyCount, 0);
        for (int32_t& level : levels) {
            if (level < 0) {
                level = 0;
                levelsCorrected = true;
            }
        }
        Technologies.push_back(std::move(levels));
    }
    if (levelsCorrected) engine::Log::Info("StaticData: negative technology levels in the store read as 0");

    // 6. and 7. Deliveries; one that names no technology or tank of this build is dropped.
    auto validDelivery = [&](int32_t technology, int32_t tank) {
        return InRange(technology, technologyCount) && InRange(tank, tankCount);
    };
    // The key's presence is what says that a delivery is under way; without this test the fallback
    // Delivery() would look like a real one.
    if (SavePrefs::HasKey("TechnologyDelivery", true)) {
        TechnologyDelivery = Read<std::optional<Delivery>>("TechnologyDelivery", std::nullopt, [] {
            return std::optional<Delivery>(SavePrefs::Get<Delivery>("TechnologyDelivery", Delivery(), true));
        });
        if (TechnologyDelivery && !validDelivery(TechnologyDelivery->Key, TechnologyDelivery->SecondValue)) {
            engine::Log::Info("StaticData: the saved technology delivery names no technology or tank, it is dropped");
            TechnologyDelivery.reset();
        }
    }
    TechnologiesDelivered = ReadObject<std::vector<Delivered>>("TechnologiesDelivered", {});
    const size_t deliveredCount = TechnologiesDelivered.size();
    // In these entries Key is the technology and Value the tank, the order validDelivery expects.
    std::erase_if(TechnologiesDelivered, [&](const Delivered& d) { return !validDelivery(d.Key, d.Value); });
    if (TechnologiesDelivered.size() != deliveredCount)
        engine::Log::Info("StaticData: delivered technologies that name no technology or tank are dropped");

    // 8. Owned items: the starter tank and the plain camouflage always.
    BoughtTanks = ReadObject<IntList>("BoughtTanks", {}).items;
    // Added only when missing, so repeated loads and saves do not pile up copies.
    if (!Owns(BoughtTanks, StarterTankID)) BoughtTanks.push_back(StarterTankID);
    BoughtCamouflages = ReadObject<IntList>("BoughtCamouflages", {}).items;
    if (!Owns(BoughtCamouflages, 0)) BoughtCamouflages.push_back(0);
    BoughtDecals = ReadObject<IntList>("BoughtDecals", {}).items;

    // 9. Premium.
    std::optional<DateTime> expires;
    if (SavePrefs::HasKey("PremiumExpires", true)) {
        // Save stores the date as its tick count, which is read back here as UTC.
        expires = Read<std::optional<DateTime>>("PremiumExpires", std::nullopt, [] {
            return std::optional<DateTime>(
                DateTime(SavePrefs::Get<int64_t>("PremiumExpires", 0, true), engine::text::DateTimeKind::Utc));
        });
    }
    // The saved seconds are read only alongside a readable expiry; otherwise the premium starts as
    // already over, with the expiry at the present time and nothing left.
    if (expires) {
        PremiumExpires = *expires;
        PremiumLeft = Read<float>("PremiumLeft", 0.0f, [] { return SavePrefs::GetFloat("PremiumLeft", 0.0f, true); });
        // The negated comparison also catches NaN, which would otherwise spread through every
        // later premium calculation.
        if (!(std::fabs(PremiumLeft) < kPremiumLimit)) {
            engine::Log::Info("StaticData: the saved premium time is out of range, it reads as 0");
            PremiumLeft = 0.0f;
        }
    } else {
        PremiumExpires = SynchronizedTime::Time();
        PremiumLeft = 0.0f;
    }

    // 10. to 12.
    InappDone = ReadInt("InappDone", 0, true);
    // Starts the count from this moment, so the first PremiumTime after loading does not deduct
    // the time that ran before the premium was read.
    TimeSincePremCheck = engine::Time::RealtimeSinceStartup();
    const IntTable stored = ReadObject<IntTable>("TanksEquipment", {});
    // Builds a full grid of three zeros per tank first and then copies over what was stored, so
    // later code finds every row complete. A stored row 7, 9 becomes 7, 9, 0; a fourth value, or a
    // row for a tank beyond the catalogue, is left out.
    TanksEquipment.assign(tankCount, std::vector<int32_t>(3, 0));
    for (size_t tank = 0; tank < tankCount && tank < stored.rows.size(); ++tank) {
        const auto& row = stored.rows[tank];
        std::copy_n(row.begin(), std::min<size_t>(row.size(), 3), TanksEquipment[tank].begin());
    }
}

void StaticData::Save() {
    // For the keys shared with Load, the last argument must be the same in both places.
    SavePrefs::SetInt("Sound", _sound ? 1 : 0, false);
    SavePrefs::SetInt("Music", _music ? 1 : 0, false);
    SavePrefs::SetInt("FirstLaunch", FirstLaunch ? 1 : 0, false);
    SavePrefs::SetInt("CurrentMission", CurrentMission, false);

    SynchronizedTime::Save();
    PlayerStatsCounter::Save();

    SavePrefs::SetString("PlayerParams_str", PlayerParams.ToString(), true);
    for (size_t tank = 0; tank < Technologies.size(); ++tank)
        SavePrefs::Set(TechnologiesKey(tank), Technologies[tank], true);
    // A finished or dropped delivery has to be deleted from the store, or the next Load would find
    // its key and bring it back.
    if (TechnologyDelivery) {
        SavePrefs::Set("TechnologyDelivery", *TechnologyDelivery, true);
    } else if (SavePrefs::HasKey("TechnologyDelivery", true)) {
        SavePrefs::DeleteKey("TechnologyDelivery", true);
    }
    SavePrefs::Set("TechnologiesDelivered", TechnologiesDelivered, true);
    // Wrapped in the same types that Load reads, so both sides use the same converter.
    SavePrefs::Set("BoughtTanks", IntList{BoughtTanks}, true);
    SavePrefs::Set("BoughtCamouflages", IntList{BoughtCamouflages}, true);
    SavePrefs::Set("BoughtDecals", IntList{BoughtDecals}, true);
    SavePrefs::Set("TanksEquipment", IntTable{TanksEquipment}, true);

    // Brings the date and the seconds up to date before they are written. Load restarts the check
    // time, so seconds used since the last check would otherwise never be deducted from
    // PremiumLeft.
    PremiumTime();
    SavePrefs::Set<int64_t>("PremiumExpires", PremiumExpires.Ticks(), true);
    SavePrefs::SetFloat("PremiumLeft", PremiumLeft, true);
    SavePrefs::SetInt("InappDone", InappDone, true);

    // Comes last so that it takes in everything set above, including what the clock and the
    // statistics have written.
    SavePrefs::Save();
}

void StaticData::ActivateCheat() {
    PlayerInfo::Set(PlayerInfo::Param::Money, 100000.0f);
    PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 10000.0f);
}

// Empties the stores only. The fields in memory keep their values, and a later Save would write
// them out again.
void StaticData::ResetPrefs() {
    engine::Prefs::Get().DeleteAll();
    engine::Prefs::Get().DeleteAll();
    SavePrefs::DeleteAll();
}

// Sets the switches directly and not through SetSound and SetMusic, so no event is raised. The
// lists end up empty, even without the starter tank, which Load alone adds.
void StaticData::ResetForTests() {
    _sound = false;
    _music = false;
    OnSoundChange.RemoveAllListeners();
    OnMusicChange.RemoveAllListeners();
    FirstLaunch = false;
    _loaded = false;
    CurrentScene = "Hungar";
    CurrentMission = 0;
    PlayerParams = ::PlayerParams();
    Technologies.clear();
    TechnologyDelivery.reset();
    TechnologiesDelivered.clear();
    BoughtTanks.clear();
    BoughtCamouflages.clear();
    BoughtDecals.clear();
    TanksEquipment.clear();
    PremiumExpires = DateTime();
    PremiumLeft = 0.0f;
    TimeSincePremCheck = 0.0f;
    InappDone = 0;
}
