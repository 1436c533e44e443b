#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The game's fixed numbers and texts, and the experience curve that turns total experience into a level.
class Constants {
public:
    // ---- physics layers, and masks with bit n set for layer n ----
    static constexpr int32_t DEFAULT = 0;
    static constexpr int32_t PLAYER_LAYER = 8;
    static constexpr int32_t BULLET_LAYER = 9;
    static constexpr int32_t ENEMY_BULLET_LAYER = 10;
    static constexpr int32_t ENEMY_LAYER = 11;
    static constexpr int32_t BOMB_LAYER = 12;
    static constexpr int32_t MISSION_LAYER = 13;
    static constexpr int32_t TREE_LAYER = 14;
    static constexpr int32_t FRIENDLY_BULLET_LAYER = 15;
    static constexpr int32_t FORSE_FIELD = 16;
    static constexpr int32_t COLLECTABLE_ITEMS = 17;
    static constexpr int32_t WORLD_BORDER = 18;

    // What projectiles hit.
    static constexpr int32_t HIT_LAYER_MASK = 0x1DF01;
    static constexpr int32_t TARGET_LAYER_MASK = 0x4901;
    static constexpr int32_t CAMERA_HIT_LAYER_MASK = 0x4801;
    static constexpr int32_t TARGET_AIM_MASK = 0x901;

    // ---- battle ----
    static constexpr float CAMERA_TARGET_DISTANCE = 1000.0f;
    static constexpr float RAYCAST_MAX_DISTANCE = 1000.0f;
    static constexpr float FLIP_DAMAGE_PER_SECOND = 5.0f;
    static constexpr float RAM_DAMAGE_KOEF = 3000.0f;
    static constexpr float EXPLOSION_FORCE_DAMPING = 0.00001f;
    static constexpr float FALL_DAMAGE_DAMPING = 20.0f;
    static constexpr float SNIPER_DAMAGE_BONUS = 2.5f;
    static constexpr float MAX_CAMERA_ZOOM = 3.0f;
    static constexpr int32_t SHOTGUN_COUNT = 9;
    static constexpr float SHOTGUN_SCATTER = 0.03f;
    static constexpr float MACHINEGUN_DELAY = 0.2f;
    static constexpr float SPECIAL_DELAY = 1.0f;
    static constexpr float TANK_MAX_HEALTH = 100.0f;
    static constexpr float AUTOTARGET_DISTANCE = 300.0f;
    static constexpr float AUTOTARGET_MAX_ANGLE = 30.0f;
    static constexpr float AUTOTARGET_MIN_ANGLE = 4.0f;
    static constexpr float RESPAWN_TIME = 11.0f;
    static constexpr int32_t RESTORE_PRICE = 1;

    // ---- score factors ----
    static constexpr float SCORE_BY_DAMAGE = 1.0f;
    static constexpr float SCORE_BY_KILL = 30.0f;
    static constexpr float SCORE_BY_RAMPAGE = 50.0f;
    static constexpr float SCORE_BY_DOUBLEKILL = 20.0f;
    static constexpr float SCORE_BY_TRIPLEKILL = 50.0f;
    static constexpr float SCORE_BY_REVENGE = 10.0f;
    static constexpr float SCORE_BY_RAMKILL = 15.0f;
    static constexpr float SCORE_BY_SNIPERKILL = 5.0f;

    // ---- economy ----
    static constexpr float MAX_FUEL = 12.0f;
    static constexpr float FUEL_TIME = 600.0f;  // seconds of the game clock per regained unit
    static constexpr float FUEL_BY_CRYSTAL = 1.0f;
    static constexpr float FUEL_BY_AD = 4.0f;
    static constexpr float AD_REWARD_KOEF = 2.0f;
    static constexpr float MONEY_EXCHANGE_KOEF = 0.002f;  // crystals per unit of silver

    // Kept with the class; no feature is built on them.
    static constexpr float CASE_OPEN_PRICE_KOEF = 0.0016667f;
    static constexpr float SHOP_CARD_GENERATE_RARE_CHANCE = 0.065f;
    static constexpr int32_t CARD_MAX_LEVEL = 12;
    static constexpr int32_t MAX_SIMPLE_CASE_COUNT = 4;
    static constexpr int32_t FREE_CASE = 0;
    static constexpr int32_t BATTLE_CASE = 1;
    static constexpr int32_t FREE_CASE_TIME = 14400;
    static constexpr int32_t BATTLE_CASE_TIME = 86400;
    static constexpr int32_t BATTLE_CASE_MEDALS = 10;

    static constexpr std::array<int32_t, 6> WEAPON_SLOTS_LEVEL{0, 0, -1, 5, 15, 25};
    static constexpr std::array<int32_t, 11> CARD_LEVEL_COUNT{3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377};
    static constexpr std::array<int32_t, 11> CARD_LEVEL_PRICE{50,    200,   500,   1500,   3000,  7000,
                                                              15000, 35000, 70000, 150000, 300000};
    static constexpr std::array<int32_t, 3> DUEL_LEVELS_REQ{1, 2, 3};

    // ---- texts ----
    // The version whose news the what's-new notice shows.
    static inline const std::string LAST_VERSION = "1.2.2";
    static inline const std::string UPDATE_MESSAGE_EN = "What\u2019s new:\n- Clans added";
    static inline const std::string UPDATE_MESSAGE_RU =
        "\u0427\u0442\u043e \u043d\u043e\u0432\u043e\u0433\u043e:\n- \u0414\u043e\u0431\u0430\u0432\u043b\u0435\u043d"
        "\u044b \u043a\u043b\u0430\u043d\u044b";

    // Settings of the build (Korvalde::Content::Settings), read through here.
    static const std::string& TIME_SERVER_ADRESS();
    static const std::string& D_KEY();
    static const std::string& C_KEY();

    // ---- experience curve ----
    // Experience needed within `level` (a negative level reads as 0).
    static float ExpToLevel(int32_t level);
    // Total experience needed to complete `level`.
    static float AllExpToLevel(int32_t level);
    // The level that total experience `exp` reaches: -1 below 0, 1 from 0 (levels 0 and 1 both total 0).
    static int32_t LevelToExp(float exp);
    // Fills both tables over their whole length.
    static void CalcExpToLevel();

private:
    // Makes both tables anew, long enough for `level`, when they are missing or too short.
    static void EnsureLevel(int32_t level);

    static inline std::vector<float> expToLevelMass;
    static inline std::vector<float> allExpToLevelMass;
};
