#pragma once

#include "engine/core/Routine.h"
#include "engine/data/Prefs.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "game/core/common/Event.h"
#include "game/core/common/ValuePair.h"
#include "game/core/common/ValueTriple.h"
#include "game/core/player/PlayerParams.h"
#include "game/core/store/SPlayerPrefs.h"
#include "game/core/store/SavePrefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player's game state apart from currencies and statistics: sound and music switches, the mission and scene
// to load next, the profile, owned tanks, camouflages and decals, technology levels per tank, the technology
// delivery under way, tank equipment and premium time. Filled once by Load at start-up; the hangar, the shops and
// the battle change the fields directly and call Save after each change that must last. Both go through the save
// store key by key.
class StaticData {
public:
    // A technology purchase waiting for delivery: Key technology ID, Value purchase time in ticks of the game
    // clock, SecondValue tank ID.
    using Delivery = ValueTriple<int32_t, int64_t, int32_t>;
    // A delivered level waiting to be installed: Key technology ID, Value tank ID.
    using Delivered = ValuePair<int32_t, int32_t>;

    // Writing raises the change event with the new value, also when it is unchanged; nothing is saved.
    static bool Sound() { return _sound; }
    static void SetSound(bool value);
    static bool Music() { return _music; }
    static void SetMusic(bool value);

    // Premium time left is above 0 seconds.
    static bool IsPremium();
    // The smaller of PremiumExpires minus now and PremiumLeft counted down in real time; both are brought to it.
    // Now is the later of the game clock and the device's UTC clock. Zero or negative: no premium.
    static engine::text::TimeSpan PremiumTime();
    // Adds premium time (a fresh period when none runs); does not save.
    static void SetPremium(float seconds);

    // Reads every key of the player state and picks the first scene.
    static void Load();
    // Writes every key, then the whole store to the device.
    static void Save();

    // The start-up's nine initialisation steps, one frame apart with withDelays; ends at once once they have run.
    static engine::Routine Init(bool withDelays);
    // Gives a player without a name a region and a generated name (part of Init, after Load).
    static void NameNewPlayer();
    // Finds or makes the advertising plugin, initialises it, hides its banner and counts the session.
    static void InitAd();
    // Raises the plain store integer "SessionCount" by one.
    static void SendSessionAnalitics();

    // No step of the game calls these two.
    static void ActivateCheat();
    static void ResetPrefs();

    // Writes the object's store serialisation (MS-NRBF, then Base64) under prefKey into the engine's preference
    // store, or with legacy through SPlayerPrefs. Our preference store takes every write, so the result is true;
    // a value that cannot be serialised throws to the caller.
    template <class T>
    static bool SavePrefData(const std::string& prefKey, const T& serializableObject, bool legacy) {
        const std::string text = Korvalde::SavePrefs::Serialize(serializableObject);
        if (legacy) {
            SPlayerPrefs::SetString(prefKey, text);
        } else {
            engine::Prefs::Get().SetString(prefKey, text);
        }
        return true;
    }
    // The reverse: none when the key is missing; an entry that holds no serialisation of a T throws to the caller.
    template <class T>
    static std::optional<T> LoadPrefData(const std::string& prefKey, bool legacy) {
        if (legacy) {
            if (!SPlayerPrefs::HasKey(prefKey)) return std::nullopt;
            return Korvalde::SavePrefs::Deserialize<T>(SPlayerPrefs::GetString(prefKey));
        }
        engine::Prefs& prefs = engine::Prefs::Get();
        if (!prefs.HasKey(prefKey)) return std::nullopt;
        return Korvalde::SavePrefs::Deserialize<T>(prefs.GetString(prefKey));
    }

    static inline Event<bool> OnSoundChange;
    static inline Event<bool> OnMusicChange;
    // Stored and read back; nothing else uses it.
    static inline bool FirstLaunch = false;
    // Set by the start-up's last initialisation step.
    static inline bool _loaded = false;
    // The scene that the loading overlay loads next.
    static inline std::string CurrentScene = "Hungar";
    // The ID of the mission to play next, also its position in MissionData::Missions.
    static inline int32_t CurrentMission = 0;
    static inline ::PlayerParams PlayerParams;
    // Per tank ID, the level reached in each technology, indexed by technology ID (0: not upgraded).
    static inline std::vector<std::vector<int32_t>> Technologies;
    // None when nothing is under way.
    static inline std::optional<Delivery> TechnologyDelivery;
    static inline std::vector<Delivered> TechnologiesDelivered;
    static inline std::vector<int32_t> BoughtTanks;
    static inline std::vector<int32_t> BoughtCamouflages;
    static inline std::vector<int32_t> BoughtDecals;
    // Per tank ID: camouflage ID, head decal ID, side decal ID.
    static inline std::vector<std::vector<int32_t>> TanksEquipment;
    // When premium time ends, on the later of the game clock and the device clock (UTC).
    static inline engine::text::DateTime PremiumExpires;
    // Seconds of premium time left, counted down in real time.
    static inline float PremiumLeft = 0.0f;
    // The engine's real time since launch at the last premium computation.
    static inline float TimeSincePremCheck = 0.0f;
    // Completed shop purchases.
    static inline int32_t InappDone = 0;

    // The tank the player state always owns.
    static constexpr int32_t StarterTankID = 7;

    // Every field back to its value before the first Load, listeners dropped.
    static void ResetForTests();

private:
    static engine::text::DateTime Now();

    static inline bool _sound = false;
    static inline bool _music = false;
};
