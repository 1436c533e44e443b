#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/match/BotDifficultyParams.h"
#include "game/core/common/ValuePair.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

// The adaptive bot difficulty: per-battle bot records from the player's recent results, and the factors the bots'
// tanks and guns take from a difficulty.
//
// Within a battle the base difficulty follows the player's lead every few seconds; between battles a base
// difficulty that left its band moves the bot strength of the player's tank class instead. Every coefficient lives
// in one named table with built-in defaults, stored encrypted and overridable from a published sheet.
class BotDifficulty {
public:
    using Coefs = std::map<std::string, float>;
    using Match = ValuePair<int32_t, int32_t>;

    // One record per bot of the battle about to start.
    static std::vector<std::shared_ptr<BotDifficultyParams>> InitializeBotDifficulty(int count);
    static float GetBattleCoef();
    static bool IsStarterBattle();
    // The health and damage factors of a bot's tank, and its reaction value, for a difficulty.
    static float GetHealth(float difficulty);
    static float GetDamage(float difficulty);
    static float GetDuelistDufficultyValue(float difficulty);
    static float GetBaseDifficulty();
    static float GetBaseStrenght();
    // Records a finished match.
    static void UpdateMatchHistory(int kills, int deaths);
    // Start-up, once per run.
    static void Init();
    static void ResetDifficulty();

    // Moves the base difficulty with the change of the player's lead and hands it to every bot of the battle.
    static void RefreshDifficulty();
    // The same with the player's lead over the best opponent given.
    static void RefreshDifficulty(float scoreToSecond);
    // Turns a base difficulty that left its band into a change of the class's bot strength.
    static void RecalcBotStrenght();
    static void InitBotStrenght();
    // The mean kills per death over the history, in [0, 5].
    static float GetKD();
    // Writes the table; a failure is ignored.
    static void SaveCoefs();
    // The table stored in the preference store, none when absent or unreadable.
    static std::optional<Coefs> LoadCoefs();

    // The coefficient table's keys and built-in values, in the table's order.
    static const std::vector<std::pair<std::string, float>>& DefaultCoefs();
    static float Coef(const std::string& key);

    static constexpr int historyLenght = 5;
    static constexpr const char* HistoryKey = "BotDifficultyMatchesHistory";
    static constexpr const char* CoefsKey = "BotDiffculityCalcCoefs";
    static constexpr const char* StrenghtIncrementedKey = "BotStrenghtIncremented";
    static constexpr const char* FirstBattleEndKey = "BotDifficultyFirstBattleEnd";
    static constexpr float RefreshSeconds = 5.0f;
    // Real seconds the sheet may take; the frozen set-up would stop a game-time budget.
    static constexpr float SheetBudgetSeconds = 2.0f;

    static inline Coefs calcCoefs;
    static inline std::vector<Match> matchesHistory;
    static inline std::vector<std::shared_ptr<BotDifficultyParams>> currentBots;
    static inline engine::Ref<engine::Node> loadObject;
    static inline engine::Ref<engine::Node> difficultyUpdater;
    static inline float lastScoreToSecond = 0.0f;
    static inline bool initialized = false;
    static inline std::optional<std::vector<float>> firstBattleChance;
    static inline std::optional<std::vector<float>> nextBattleChance;

    // Back to the state before start-up.
    static void ResetForTests();

private:
    static std::string StoredCoefsKey();
    static void LoadHistory();
    static void StartDownload();
    static engine::Routine Download(std::string address);
    static engine::Routine RefreshLoop();
    static void StartRefreshLoop();
    // "Strenght0" for class 0.
    static std::string ClassKey(const char* prefix);
    static int32_t PlayerClass();
    static float Curve(const char* prefix, float difficulty);
};
