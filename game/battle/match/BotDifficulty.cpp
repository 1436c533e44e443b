/*
 * Adapts bot opponents to the player's results. A table of named coefficients, loaded from
 * preferences, filled up with defaults and possibly updated by a downloaded sheet, holds both the
 * formulas' constants and the running difficulty and class strengths. Before a battle, difficulty
 * outside its band is converted into strength and each bot gets its share; during it, a timed loop
 * shifts difficulty with the score lead. After a battle the kills and deaths join a fixed-length
 * history, whose ratio influences later strengths and behaviour, and the table is stored again.
 */
#include "game/battle/match/BotDifficulty.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Prefs.h"
#include "engine/io/Http.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/battle/match/BotDifficultyRoutines.h"
#include "game/battle/match/BotDifficultySheet.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"
#include "game/core/common/Utils.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/settings/Settings.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace {

using Stat = PlayerStatsCounter::StatType;

float StatValue(Stat type) {
    return PlayerStatsCounter::GetStat(type);
}

int32_t StatInt(Stat type) {
    return static_cast<int32_t>(StatValue(type));
}

const std::vector<float> kFirstBattleChance{0.3f, 0.4f, 0.5f};
const std::vector<float> kNextBattleChance{0.35f, 0.5f, 0.5f, 0.65f};

// The seconds the sheet request itself may run, so that a stalled peer does not keep a transfer open.
constexpr int kSheetRequestTimeOut = 2;

}  // namespace

// The digit that ends the Strenght and StrMax names is the tank class from 0 to 3, which ClassKey
// appends.
const std::vector<std::pair<std::string, float>>& BotDifficulty::DefaultCoefs() {
    static const std::vector<std::pair<std::string, float>> defaults{
        {"Difficulty", 0.0f},
        {"Strenght0", 0.0f},
        {"Strenght1", 40.0f},
        {"Strenght2", 95.0f},
        {"Strenght3", 150.0f},
        {"StrMax0", 55.0f},
        {"StrMax1", 115.0f},
        {"StrMax2", 165.0f},
        {"StrMax3", 220.0f},
        {"StrMaxDelta", 25.0f},
        {"StrRandMin", -5.0f},
        {"StrRandMax", 5.0f},
        {"StrRandKDCoef", 0.5f},
        {"StrAdd", 0.0f},
        {"StrAlpha", 10.0f},
        {"DiffDropA", 0.0000065f},
        {"DiffDropB", 0.0005f},
        {"DiffIncrA", 0.0000065f},
        {"DiffIncrB", 0.0005f},
        {"DiffAlpha", 0.15f},
        {"DiffMin", 0.2f},
        {"DiffMax", 0.8f},
        {"StrDropA", 0.0f},
        {"StrDropB", 6.5f},
        {"StrIncrA", 0.0f},
        {"StrIncrB", 10.0f},
        {"ScoreDeltaA", 0.1f},
        {"HealthA", 0.0f},
        {"HealthB", 0.6f},
        {"HealthC", 0.7f},
        {"DamageA", 0.0f},
        {"DamageB", 0.6f},
        {"DamageC", 0.7f},
        {"DuelistDiffValA", -0.777778f},
        {"DuelistDiffValB", 1.77778f},
    };
    return defaults;
}

float BotDifficulty::Coef(const std::string& key) {
    const auto it = calcCoefs.find(key);
    if (it != calcCoefs.end()) return it->second;
    // Only reachable before start-up has filled the table.
    for (const auto& [name, value] : DefaultCoefs())
        if (name == key) return value;
    // An unknown name reads as 0, so a misspelt key silently drops its term from a formula.
    return 0.0f;
}

void BotDifficulty::Init() {
    if (initialized) return;
    LoadHistory();
    calcCoefs = LoadCoefs().value_or(Coefs{});
    // try_emplace adds only the names that are absent, so stored values win over defaults.
    for (const auto& [key, value] : DefaultCoefs())
        calcCoefs.try_emplace(key, value);
    if (!firstBattleChance) firstBattleChance = kFirstBattleChance;
    if (!nextBattleChance) nextBattleChance = kNextBattleChance;
    // Started after the table is filled, since the download writes its results into that same
    // table when it finishes.
    StartDownload();
    initialized = true;
}

void BotDifficulty::LoadHistory() {
    matchesHistory.clear();
    engine::Prefs& prefs = engine::Prefs::Get();
    if (prefs.HasKey(HistoryKey)) {
        try {
            matchesHistory = Korvalde::SavePrefs::DeserializeFromBytes<std::vector<Match>>(
                Korvalde::SavePrefs::ConvertFromHex(prefs.GetString(HistoryKey)));
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("BotDifficulty: the match history cannot be read (") + e.what() + ")");
            matchesHistory.clear();
        }
    }
    const float deaths = StatValue(Stat::Death);
    const float kills = StatValue(Stat::DeathMatchKill);
    // The lifetime ratio is cut to a whole number and stands in for missing matches: 37 kills over
    // 10 deaths pads with entries of 3 kills to 1 death. With at most one death, the kill count
    // itself is the ratio.
    const auto ratio = static_cast<int32_t>(deaths > 1.0f ? kills / deaths : kills);
    while (matchesHistory.size() < static_cast<size_t>(historyLenght))
        matchesHistory.emplace_back(ratio, 1);
    // Surplus entries leave from the front, the end where UpdateMatchHistory also drops the
    // oldest.
    while (matchesHistory.size() > static_cast<size_t>(historyLenght))
        matchesHistory.erase(matchesHistory.begin());
}

std::string BotDifficulty::StoredCoefsKey() {
    // Initialised on demand, because ResetDifficulty can get here without Init having run.
    if (!Korvalde::SavePrefs::Initialized()) Korvalde::SavePrefs::Init();
    return Korvalde::SavePrefs::SHA1(CoefsKey);
}

std::optional<BotDifficulty::Coefs> BotDifficulty::LoadCoefs() {
    try {
        const std::string key = StoredCoefsKey();
        engine::Prefs& prefs = engine::Prefs::Get();
        if (!prefs.HasKey(key)) return std::nullopt;
        // Undoes SaveCoefs in reverse order: hex to bytes, decryption, then parsing. A failure in
        // any of these that throws ends in an empty result, and Init falls back on the defaults.
        const auto bytes =
            Korvalde::SavePrefs::DecryptByRijndael(Korvalde::SavePrefs::ConvertFromHex(prefs.GetString(key)));
        const engine::io::NrbfValue value = engine::io::NrbfReader::Read(bytes);
        Coefs table;
        for (const auto& [name, number] : value.AsMap().entries) {
            const float f = number.AsFloat();
            // A non-finite coefficient would poison every difficulty it touches; the default serves instead.
            if (std::isfinite(f)) table[name.AsString()] = f;
        }
        return table;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("BotDifficulty: the stored table cannot be read (") + e.what() + ")");
        return std::nullopt;
    }
}

void BotDifficulty::SaveCoefs() {
    try {
        std::vector<engine::io::NrbfEntry> entries;
        // The whole table is written, so the running difficulty and the class strengths carry over
        // to the next session along with the constants.
        for (const auto& [key, value] : calcCoefs)
            entries.emplace_back(engine::io::NrbfValue::String(key), engine::io::NrbfValue::Float(value));
        const auto bytes = engine::io::NrbfWriter::Write(engine::io::NrbfValue::Map(std::move(entries)));
        engine::Prefs::Get().SetString(
            StoredCoefsKey(), Korvalde::SavePrefs::ConvertToHex(Korvalde::SavePrefs::EncryptByRijndael(bytes)));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("BotDifficulty: the table cannot be stored (") + e.what() + ")");
    }
}

void BotDifficulty::StartDownload() {
    const std::string& address = Korvalde::Content::Settings::Current().BotDifficultySheetAddress;
    // A live loadObject means a download is still under way, and a second one would write into the
    // same table.
    if (address.empty() || loadObject.Get()) return;
    try {
        engine::Node* node = engine::Node::Create("loadObject");
        // The routine lives on this node, so a scene change in the middle of the download must not
        // destroy it.
        engine::KeepAcrossLoads(node);
        loadObject = engine::Ref<engine::Node>(node);
        node->AddComponent<BotDifficultyRoutines>()->StartRoutine(Download(address));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("BotDifficulty: the sheet download cannot start (") + e.what() + ")");
    }
}

// The address is taken by value because the coroutine outlives the call that starts it; a
// reference could dangle after the first suspension.
engine::Routine BotDifficulty::Download(std::string address) {
    std::shared_ptr<engine::io::HttpRequest> request;
    try {
        request = engine::io::Http::Get().Get(address, kSheetRequestTimeOut);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("BotDifficulty: the sheet cannot be asked for (") + e.what() + ")");
    }
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<float>(SheetBudgetSeconds);
    // Checked once a frame without blocking. A request that could not be made is null and skips
    // straight to the clean-up.
    while (request && !request->IsDone()) {
        if (std::chrono::steady_clock::now() - start >= budget) {
            request->Abort();
            break;
        }
        co_await engine::NextFrame();
    }
    const bool answered = request && request->IsDone() && !request->Result().isNetworkError &&
                          request->Result().status >= 200 && request->Result().status < 300;
    // An error page is no sheet: reading it could only skip rows or, worse, take a stray one.
    if (answered && BotDifficultySheet::Apply(request->Result().text, calcCoefs, firstBattleChance, nextBattleChance))
        SaveCoefs();
    // Left to the end because this node runs the routine itself. Clearing the reference lets a
    // later StartDownload begin again.
    if (engine::Node* node = loadObject.Get()) engine::Destroy(node);
    loadObject = nullptr;
}

// Averages the ratio of each match instead of dividing total kills by total deaths, so one long
// match does not outweigh the rest. No deaths count as one: 4 kills to 0 and 2 to 2 give (4 + 1) /
// 2 = 2.5. The result stays within 0 to 5.
float BotDifficulty::GetKD() {
    if (matchesHistory.empty()) return 0.0f;
    float sum = 0.0f;
    for (const Match& match : matchesHistory)
        sum += static_cast<float>(match.Key) / static_cast<float>(match.Value > 0 ? match.Value : 1);
    return std::clamp(sum / static_cast<float>(matchesHistory.size()), 0.0f, 5.0f);
}

float BotDifficulty::GetBattleCoef() {
    engine::Prefs& prefs = engine::Prefs::Get();
    // Until difficulty has once gone above its band, the coefficient is picked by the number of
    // wins: with the default table, one win gives 0.4. Once the wins exceed the table, the
    // repeating one below takes over.
    if (!prefs.HasKey(StrenghtIncrementedKey)) {
        if (!firstBattleChance) return 0.5f;
        const int32_t won = std::max(0, StatInt(Stat::DeathMatchWon));
        if (static_cast<size_t>(won) < firstBattleChance->size()) return (*firstBattleChance)[static_cast<size_t>(won)];
    }
    if (!nextBattleChance || nextBattleChance->empty()) return 0.5f;
    const int32_t started = StatInt(Stat::DeathMatchStart);
    // The first battle to get here fixes the point from which the cycle is counted.
    if (!prefs.HasKey(FirstBattleEndKey)) prefs.SetInt(FirstBattleEndKey, started);
    const int64_t j = static_cast<int64_t>(started) - prefs.GetInt(FirstBattleEndKey);
    const auto& table = *nextBattleChance;
    // With a start count of 17 against a stored 12, j is 5 and a table of four yields entry 1. A
    // start count below the stored one gives a negative j, which cannot index the table, so entry
    // 0 serves.
    return j >= 0 ? table[static_cast<size_t>(j % static_cast<int64_t>(table.size()))] : table[0];
}

bool BotDifficulty::IsStarterBattle() {
    if (!firstBattleChance) return false;
    return StatInt(Stat::DeathMatchWon) - 1 <= static_cast<int32_t>(firstBattleChance->size());
}

int32_t BotDifficulty::PlayerClass() {
    // The clamp keeps the class within the names ClassKey can build and within the four floors
    // used by RecalcBotStrenght.
    return std::clamp(TankParamsList::GetTank(StaticData::PlayerParams.TankID).Class, 0, 3);
}

std::string BotDifficulty::ClassKey(const char* prefix) {
    return prefix + std::to_string(PlayerClass());
}

void BotDifficulty::RecalcBotStrenght() {
    const int32_t tankClass = PlayerClass();
    const std::string strenghtKey = ClassKey("Strenght");
    float s = Coef(strenghtKey);
    const float b = Coef("Difficulty");
    const float diffMin = Coef("DiffMin");
    const float diffMax = Coef("DiffMax");
    // Difficulty below the band is turned into lower strength and then set back to the bound. With
    // the defaults, class 1 at difficulty 0 has d = 0.2 and loses 6.5 * 0.2 = 1.3, so 40 becomes
    // 38.7.
    if (b < diffMin) {
        const float d = diffMin - b;
        s -= Coef("StrDropA") * d * d + Coef("StrDropB") * d;
        if (s < 0.0f) {
            s = 0.0f;
            // A player who never won meets bots held below the band, so the first win comes.
            calcCoefs["Difficulty"] = StatValue(Stat::DeathMatchWon) < 1.0f ? -0.1f : 0.0f;
        } else {
            calcCoefs["Difficulty"] = diffMin;
        }
    } else if (b > diffMax) {
        const float d = b - diffMax;
        s += Coef("StrIncrA") * d * d + Coef("StrIncrB") * d;
        // This mark ends the phase in which GetBattleCoef goes by wins.
        engine::Prefs::Get().SetInt(StrenghtIncrementedKey, 1);
        calcCoefs["Difficulty"] = diffMax;
    }
    const int32_t tankID = StaticData::PlayerParams.TankID;
    std::vector<int32_t> technologies;
    if (tankID >= 0 && static_cast<size_t>(tankID) < StaticData::Technologies.size())
        technologies = StaticData::Technologies[static_cast<size_t>(tankID)];
    // Bots may not outgrow the player's own tank by more than StrMaxDelta, nor exceed the cap of
    // the class.
    const float ceiling =
        std::min(Coef(ClassKey("StrMax")),
                 static_cast<float>(Utils::CalcTankStrenght(tankID, technologies)) + Coef("StrMaxDelta"));
    s = std::min(s, ceiling);
    static constexpr float kFloors[] = {0.0f, 25.0f, 75.0f, 130.0f};
    // The floor is applied after the ceiling and therefore wins: for class 2, a tank strength of
    // 40 gives a ceiling of 65, yet the stored value is 75.
    calcCoefs[strenghtKey] = std::max(s, kFloors[tankClass]);
}

void BotDifficulty::InitBotStrenght() {
    const float kd = GetKD();
    const float s = Coef(ClassKey("Strenght"));
    const float bc = GetBattleCoef();
    const float randMax = Coef("StrRandMax");
    const float kdCoef = Coef("StrRandKDCoef");
    for (const auto& bot : currentBots) {
        // The upper end of the random spread grows with the kill ratio: by default it is 2.5 at a
        // ratio of 0 and 5 at a ratio of 5.
        const float r =
            engine::Random::Range(Coef("StrRandMin"), randMax * (1.0f - kdCoef) + randMax * kdCoef * kd / 5.0f);
        // A battle coefficient of 0.5 is neutral. With StrIncrB at 10, 0.65 adds 1.5 and 0.35
        // takes 1.5 away.
        float strenght = Coef("StrAdd") + s + r + (bc - 0.5f) * Coef("StrIncrB");
        if (bot->Alpha) strenght += Coef("StrAlpha");
        bot->Strenght = std::max(strenght, 0.0f);
    }
}

void BotDifficulty::RefreshDifficulty() {
    RefreshDifficulty(DeathmatchStatistics::GetScoreToSecond());
}

void BotDifficulty::RefreshDifficulty(float g) {
    const float delta = g - lastScoreToSecond;
    // Stored even when the change is too small to act on, so steps of 1 or less do not add up over
    // several refreshes.
    lastScoreToSecond = g;
    const float bc = GetBattleCoef();
    // Coef only reads the table, so this reference stays valid through the calls below.
    float& difficulty = calcCoefs["Difficulty"];
    // Difficulty rises only if g is positive and has grown by more than 1, and falls only in the
    // mirrored case. With the defaults and bc at 0.5, a jump from 0 to 100 adds 0.065 + 0.05 =
    // 0.115. A lower bc weakens the rise and strengthens the fall.
    if (g > 0.0f && delta > 1.0f) {
        difficulty += (bc + 0.5f) * Coef("DiffIncrA") * delta * delta + 2.0f * bc * Coef("DiffIncrB") * delta;
    } else if (g < 0.0f && delta < -1.0f) {
        const float m = -delta;
        difficulty -= (1.5f - bc) * Coef("DiffDropA") * m * m + (2.0f - 2.0f * bc) * Coef("DiffDropB") * m;
    }
    const float alpha = Coef("DiffAlpha");
    // Only the bots' copies are clamped. The table's value may leave the range, and
    // RecalcBotStrenght turns what lies outside the band into strength before the next battle.
    for (const auto& bot : currentBots)
        bot->Difficulty = std::clamp(bot->Alpha ? difficulty + alpha : difficulty, 0.0f, 1.0f);
}

std::vector<std::shared_ptr<BotDifficultyParams>> BotDifficulty::InitializeBotDifficulty(int count) {
    Init();
    // Reset so that the first change in a battle is not measured against the previous battle's
    // score.
    lastScoreToSecond = 0.0f;
    currentBots.clear();
    for (int i = 0; i < count; ++i)
        currentBots.push_back(std::make_shared<BotDifficultyParams>());

    std::vector<size_t> left;
    for (size_t i = 0; i < currentBots.size(); ++i)
        left.push_back(i);
    // Draws without replacement, so no bot is picked twice for a role.
    const auto draw = [&left]() {
        const int at = engine::Random::Range(0, static_cast<int>(left.size()));
        const size_t index = left[static_cast<size_t>(at)];
        left.erase(left.begin() + at);
        return index;
    };
    // Integer division: 2 bots give 1 alpha and 5 give 2. A lone bot gets none, as the block below
    // needs at least two.
    const int alphas = (count + 1) / 3;
    if (count >= 2) {
        for (int i = 0; i < alphas && !left.empty(); ++i) {
            BotDifficultyParams& bot = *currentBots[draw()];
            bot.Alpha = true;
            bot.BehaviorType = BotStrenght::BotBehaviorType::Agressive;
        }
        // Further aggressive bots come from those left over. Two alphas and a ratio of 2.5 add 2;
        // a ratio of 5 asks for 4, but with 5 bots only 3 remain.
        const auto aggressive = std::min(static_cast<size_t>(static_cast<float>(alphas) * GetKD() / 2.5f), left.size());
        for (size_t i = 0; i < aggressive; ++i)
            currentBots[draw()]->BehaviorType = BotStrenght::BotBehaviorType::Agressive;
    }

    // The order matters: strength has to absorb the excess difficulty before the table is stored
    // and before each bot's strength is derived from it.
    RecalcBotStrenght();
    SaveCoefs();
    InitBotStrenght();
    RefreshDifficulty();
    StartRefreshLoop();
    // The list shares its parameter objects with currentBots, so later refreshes reach whoever
    // holds them.
    return currentBots;
}

void BotDifficulty::StartRefreshLoop() {
    engine::Node* node = difficultyUpdater.Get();
    BotDifficultyRoutines* routines = node ? node->GetComponent<BotDifficultyRoutines>() : nullptr;
    if (routines) {
        // The updater may survive from an earlier battle; without this stop two loops would
        // refresh side by side.
        routines->StopAllRoutines();
    } else {
        node = engine::Node::Create("botDifficultyUpdater");
        difficultyUpdater = engine::Ref<engine::Node>(node);
        routines = node->AddComponent<BotDifficultyRoutines>();
    }
    routines->StartRoutine(RefreshLoop());
}

engine::Routine BotDifficulty::RefreshLoop() {
    while (true) {
        co_await engine::WaitSeconds(RefreshSeconds);
        // The loop has no end of its own and merely skips its turns while no game is running.
        if (GameController::isGame) RefreshDifficulty();
    }
}

float BotDifficulty::Curve(const char* prefix, float difficulty) {
    Init();
    const std::string p(prefix);
    // A quadratic in difficulty, capped at 1.1. With the default health values, 0.5 gives 0.3 +
    // 0.7 = 1.0, while 0.8 would give 1.18 and is cut to 1.1.
    const float value = Coef(p + "A") * difficulty * difficulty + Coef(p + "B") * difficulty + Coef(p + "C");
    return std::min(value, 1.1f);
}

float BotDifficulty::GetHealth(float difficulty) {
    return Curve("Health", difficulty);
}

float BotDifficulty::GetDamage(float difficulty) {
    return Curve("Damage", difficulty);
}

float BotDifficulty::GetDuelistDufficultyValue(float difficulty) {
    Init();
    // There is no constant term and no cap: by default 0 gives 0, 0.5 gives about 0.69 and 1 gives
    // about 1.
    return Coef("DuelistDiffValA") * difficulty * difficulty + Coef("DuelistDiffValB") * difficulty;
}

float BotDifficulty::GetBaseDifficulty() {
    Init();
    return Coef("Difficulty");
}

float BotDifficulty::GetBaseStrenght() {
    Init();
    return Coef(ClassKey("Strenght"));
}

void BotDifficulty::UpdateMatchHistory(int kills, int deaths) {
    Init();
    // One entry leaves for each that joins, which keeps the history at the length LoadHistory set.
    if (!matchesHistory.empty()) matchesHistory.erase(matchesHistory.begin());
    matchesHistory.emplace_back(kills, deaths);
    try {
        engine::Prefs::Get().SetString(
            HistoryKey, Korvalde::SavePrefs::ConvertToHex(Korvalde::SavePrefs::SerializeToBytes(matchesHistory)));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("BotDifficulty: the match history cannot be stored (") + e.what() + ")");
    }
    // Stores the difficulty as the battle's refreshes left it, so the next battle starts from
    // there.
    SaveCoefs();
}

void BotDifficulty::ResetDifficulty() {
    // Removes only the stored copy; the table in memory is left as it is.
    engine::Prefs::Get().DeleteKey(StoredCoefsKey());
}

void BotDifficulty::ResetForTests() {
    // The nodes go first, and at once, so that none of their routines runs on against the emptied
    // tables. Stored preferences are not touched.
    if (engine::Node* node = loadObject.Get()) engine::DestroyImmediate(node);
    if (engine::Node* node = difficultyUpdater.Get()) engine::DestroyImmediate(node);
    calcCoefs.clear();
    matchesHistory.clear();
    currentBots.clear();
    loadObject = nullptr;
    difficultyUpdater = nullptr;
    lastScoreToSecond = 0.0f;
    initialized = false;
    firstBattleChance.reset();
    nextBattleChance.reset();
}
