/*
 * Sends the game's requests to the server one at a time and turns the replies into save data,
 * opponents and player records. The public calls build a statement, wrap it in a command and pass
 * it through Send to ExecuteSQLCommand, which runs it or queues it; SQLCommandOver then frees the
 * slot and starts the next. InitDataBase has to come first: until the version check succeeds and a
 * player ID exists, Gate holds back the other requests. currentCommand, commandsQueue,
 * versionChecked and BotsParams are shared by these calls. Replies arrive later through callbacks,
 * and the row constructors at the end fill records from them by column name.
 */
#include "game/core/server/DataBaseManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Http.h"
#include "engine/text/DateTime.h"
#include "game/core/common/Constants.h"
#include "game/core/common/NumberText.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLCommandSendOnly.h"
#include "game/core/server/SQLStatement.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/settings/Settings.h"
#include "game/core/tables/TankParamsList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

// Either pointer may be null when a reply brought nothing. A true result promises one row but not
// that the row has cells, so callers that read the first cell test for that themselves.
bool HasRows(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    return columns && rows && !rows->empty();
}

// The highest version named by the first cells of the rows, from 0; throws for a cell that is no version.
int64_t HighestVersion(const SQLCommand::Rows& rows) {
    // Empty rows and empty cells are skipped. With nothing but those the result stays 0, which no
    // version made of non-negative pieces is below, so the update notice does not appear.
    int64_t highest = 0;
    for (const auto& row : *rows)
        if (!row.empty() && !row.front().empty()) highest = std::max(highest, DataBaseManager::VersionToInt(row[0]));
    return highest;
}

}  // namespace

// ---- the request queue ----

void DataBaseManager::ExecuteSQLCommand(std::shared_ptr<SQLCommand> command) {
    // A null command is dropped here, before it can occupy the slot and block the queue.
    if (!command) return;
    if (currentCommand) {
        engine::Log::Info("SQL command added to queue");
        commandsQueue.push_back(std::move(command));
        return;
    }
    engine::Log::Info("SQL command send");
    // The slot is taken before Execute, so that a request made from inside Execute joins the queue
    // instead of running beside this one. The local pointer keeps the command alive even if
    // SQLCommandOver clears the slot meanwhile.
    currentCommand = command;
    command->Execute();
    engine::Log::Info("SQL command send over");
}

// Ends the running request and starts the oldest waiting one. The argument is not compared with
// currentCommand, so a command has to report its end exactly once: a second report would free the
// slot while the next command is still using it.
void DataBaseManager::SQLCommandOver(const std::shared_ptr<SQLCommand>& /*command*/) {
    currentCommand.reset();
    if (commandsQueue.empty()) return;
    // The next command moves into the slot and leaves the queue before it runs, so a nested
    // SQLCommandOver finds both already up to date and cannot start the same command twice.
    currentCommand = std::move(commandsQueue.front());
    commandsQueue.pop_front();
    // Keep our own reference: the request may end, and the next one start, inside Execute.
    const std::shared_ptr<SQLCommand> next = currentCommand;
    next->Execute();
}

// The result is a time parameter alone and does not depend on the text. Until SynchronizedTime is
// initialised the device's UTC clock is used, so that requests can be stamped before then.
std::string DataBaseManager::GetSecurityPrefix(std::string_view /*text*/) {
    const engine::text::DateTime clock =
        SynchronizedTime::Initialized() ? SynchronizedTime::Time() : engine::text::DateTime::UtcNow();
    // The time goes into a query string, so characters with a meaning there have to be escaped.
    return "&time=" + engine::io::Http::EscapeQueryValue(clock.ToString("u"));
}

// The script name is appended without a separator, so GameServerAddress has to end with its own
// slash.
std::string DataBaseManager::EndpointAddress() {
    return Korvalde::Content::Settings::Current().GameServerAddress + "v3.php";
}

// The confirmation is logged as soon as the command is handed over. The command may still be
// waiting in the queue then, so the message says nothing about the server's answer.
void DataBaseManager::Send(std::shared_ptr<SQLCommand> command, std::string_view confirmation) {
    ExecuteSQLCommand(std::move(command));
    if (!confirmation.empty()) engine::Log::Info(confirmation);
}

void DataBaseManager::LogBuildFailure(std::string_view operation, const std::exception& e) {
    engine::Log::Info("Exception: DataBaseManager." + std::string(operation) + " sql fail");
    engine::Log::Info(e.what());
}

// Both conditions are read afresh on each call. A failed or unanswered version check leaves
// versionChecked false, and the gated requests then stay off while the game itself goes on.
bool DataBaseManager::Gate() {
    return versionChecked && !GameCenterManager::PlayerID().empty();
}

// ---- version ----

int64_t DataBaseManager::VersionToInt(std::string_view version) {
    // Parentheses are stripped from both ends only, so "(1.2.3)" reads like "1.2.3"; one in the
    // middle stays and reaches the number parser.
    while (!version.empty() && (version.front() == '(' || version.front() == ')'))
        version.remove_prefix(1);
    while (!version.empty() && (version.back() == '(' || version.back() == ')'))
        version.remove_suffix(1);
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t dot = version.find('.', start);
        pieces.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Pieces are added from the right with weights 1, 100, 10000 and so on: "1.2.3" gives 3 + 200
    // + 10000 = 10203. Comparing two results therefore relies on versions with the same number of
    // pieces and pieces below 100.
    int64_t total = 0;
    int64_t weight = 1;
    bool weightOverflow = false;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const int64_t piece = NumberText::ParseInt32(*it);
        int64_t term = 0;
        // A zero piece adds nothing whatever its weight, so it is accepted even where the weight
        // no longer fits. Only a non-zero piece that cannot be represented throws.
        if (piece != 0) {
            if (weightOverflow || __builtin_mul_overflow(piece, weight, &term) ||
                __builtin_add_overflow(total, term, &total))
                throw std::out_of_range("the version \"" + std::string(version) + "\" does not fit 64 bits");
        }
        // The weight still fits at 10^18, for the tenth piece from the right, and overflows on the
        // next step. The flag remembers this, because the builtin leaves a wrapped value in
        // weight.
        if (!weightOverflow && __builtin_mul_overflow(weight, int64_t{100}, &weight)) weightOverflow = true;
    }
    return total;
}

void DataBaseManager::InitDataBase(std::function<void()> callback) {
    // Clearing the flag forces a new check and closes the gate until its answer arrives.
    versionChecked = false;
    CheckVersion(std::move(callback));
}

void DataBaseManager::CheckVersion(std::function<void()> callback) {
    if (versionChecked) {
        if (callback) callback();
        return;
    }
    // The callback lives in a shared holder because the reply handler and OnAbandoned each keep a
    // copy of the lambda below; both copies must see that it has been used.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    // The start-up waits for this answer, so every way the request can end calls back exactly once (unless the
    // locked update notice stops the game).
    auto once = [shared] {
        // The holder is emptied before the call, so a second call finds nothing, even one made
        // from within the callback.
        if (auto call = std::exchange(*shared, {})) call();
    };
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("GetLockVersion").Build();
    } catch (const std::exception& e) {
        // Without a statement no command will ever report back, so the callback has to run here.
        LogBuildFailure("CheckVersion", e);
        once();
        return;
    }
    auto command = std::make_shared<SQLCommandGetValues>(
        statement, [once](const Columns& columns, const Rows& rows) { CheckVersionHandler(once, columns, rows); });
    // An abandoned request lets the start-up continue, but versionChecked stays false and so does
    // Gate.
    command->OnAbandoned = once;
    Send(command, "");
}

void DataBaseManager::CheckVersionHandler(const std::function<void()>& callback, const Columns& columns,
                                          const Rows& rows) {
    // No rows means the version could not be compared: the start-up goes on with the gate closed.
    if (!HasRows(columns, rows)) {
        callback();
        return;
    }
    try {
        const int64_t highest = HighestVersion(rows);
        // The installed version must be at least the highest one listed. With rows "1.2" and
        // "1.10" (102 and 110), version 1.9 gives 109 and gets the notice. The return skips the
        // callback, which is what holds the start-up.
        if (VersionToInt(engine::Application::Version()) < highest) {
            if (showUpdateNotice) showUpdateNotice(true);
            return;
        }
        versionChecked = true;
    } catch (const std::exception& e) {
        // A version that cannot be read, the game's own or the server's, counts as no answer: the
        // start-up continues and versionChecked stays false.
        callback();
        engine::Log::Info("SQL Check Version error");
        engine::Log::Info(e.what());
        return;
    }
    // This call stands outside the try, so an exception from the callback is not logged as a
    // version error and does not lead to a second call.
    callback();
}

// ---- the server copy of the store ----

void DataBaseManager::GetSaveVersion(std::function<void(int64_t)> callback) {
    // The callback gets one answer whichever way the request ends. A closed gate, a failed build,
    // an empty or unreadable reply and an abandoned request all give 0, so the caller cannot tell
    // these apart from a stored version 0.
    auto shared = std::make_shared<std::function<void(int64_t)>>(std::move(callback));
    auto answer = [shared](int64_t version) {
        if (auto call = std::exchange(*shared, {})) call(version);
    };
    if (!Gate()) {
        answer(0);
        return;
    }
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("GetSaveVersion").Text(GameCenterManager::PlayerID()).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetSaveVersion", e);
        answer(0);
        return;
    }
    auto command = std::make_shared<SQLCommandGetValues>(statement, [answer](const Columns& columns, const Rows& rows) {
        int64_t version = 0;
        if (HasRows(columns, rows) && !rows->front().empty()) {
            try {
                // The save version is a plain 64-bit number, the counterpart of the std::to_string
                // in SendSave, and not a dotted version for VersionToInt.
                version = NumberText::ParseInt64(rows->front().front());
            } catch (const std::exception& e) {
                engine::Log::Info("DataBaseManager.GetSaveVersion: the save version cannot be read");
                engine::Log::Info(e.what());
            }
        }
        // Answering after the try keeps an exception thrown by the callback from being logged as
        // an unreadable version.
        answer(version);
    });
    command->OnAbandoned = [answer] { answer(0); };
    Send(command, "get save version from sql done");
}

void DataBaseManager::GetSave(std::function<void(std::optional<Bytes>)> callback) {
    // As in GetSaveVersion, one answer is given in every case, but here failure is nullopt, which
    // stays distinct from any decoded save.
    auto shared = std::make_shared<std::function<void(std::optional<Bytes>)>>(std::move(callback));
    auto answer = [shared](std::optional<Bytes> save) {
        if (auto call = std::exchange(*shared, {})) call(std::move(save));
    };
    if (!Gate()) {
        answer(std::nullopt);
        return;
    }
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("GetSave").Text(GameCenterManager::PlayerID()).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetSave", e);
        answer(std::nullopt);
        return;
    }
    auto command = std::make_shared<SQLCommandGetValues>(
        statement,
        [answer](const Columns& columns, const Rows& rows) {
            std::optional<Bytes> save;
            // An empty cell is no copy at all, not a copy of nothing.
            if (HasRows(columns, rows) && !rows->front().empty() && !rows->front().front().empty()) {
                try {
                    // If decoding throws, the assignment never happens and save remains nullopt,
                    // so a damaged copy is answered like a missing one.
                    save = engine::io::Base64::Decode(rows->front().front());
                } catch (const std::exception& e) {
                    engine::Log::Info("DataBaseManager.GetSave: the save cannot be read");
                    engine::Log::Info(e.what());
                }
            }
            answer(std::move(save));
        },
        false, 10.0f);
    command->OnAbandoned = [answer] { answer(std::nullopt); };
    Send(command, "get save from sql done");
}

// True means only that the request was built and handed to the queue; whether the server stored
// the save is not reported back. False means nothing was sent, because the gate was closed or the
// statement could not be built.
bool DataBaseManager::SendSave(const Bytes& data, int64_t version) {
    if (!Gate()) return false;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("SetSave")
                        .Text(GameCenterManager::PlayerID())
                        .Text(std::to_string(version))
                        .Text(engine::io::Base64::Encode(data))
                        .Build();
    } catch (const std::exception& e) {
        LogBuildFailure("SendSave", e);
        return false;
    }
    Send(std::make_shared<SQLCommandSendOnly>(statement, SQLCommand::ReadOver{}, true, 10.0f), "send save to sql done");
    return true;
}

// ---- the player's profile ----

namespace {

// A float total as the upload writes it: fraction cut off, kept within 64 bits.
int64_t Truncated(float value) {
    // NaN is the one value unequal to itself; it becomes 0, since converting it to an integer is
    // undefined.
    if (!(value == value)) return 0;
    // The limits lie slightly inside the 64-bit range, whose end is about 9.223e18, because a cast
    // from beyond that end is undefined. Within them the cast cuts towards zero: 2.7 gives 2 and
    // -2.7 gives -2.
    if (value >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

float TotalExperience() {
    // The experience counter is added to the sum for the current level, so it is treated as
    // progress since that level was reached.
    return Constants::AllExpToLevel(StaticData::PlayerParams.Level) + PlayerInfo::Get(PlayerInfo::Param::Experience);
}

// The technology levels of the tank, none for an id outside the table.
std::vector<int32_t> TechnologiesOf(int32_t tank) {
    if (tank < 0 || static_cast<size_t>(tank) >= StaticData::Technologies.size()) return {};
    return StaticData::Technologies[static_cast<size_t>(tank)];
}

float StatTotal(PlayerStatsCounter::StatType type) {
    return PlayerStatsCounter::GetStat(type);
}

float Accuracy() {
    const float shots = StatTotal(PlayerStatsCounter::StatType::BulletShot);
    // Without shots the result is 0 instead of a division by zero; 30 hits from 40 shots give
    // 0.75.
    return shots == 0.0f ? 0.0f : StatTotal(PlayerStatsCounter::StatType::BulletHit) / shots;
}

}  // namespace

// Uploads the profile without waiting for a reply. The values carry no names, so their order is
// what gives them meaning: keep it in step with updateUser when adding or moving one.
void DataBaseManager::SendPlayerInfo() {
    if (!Gate()) return;
    using Stat = PlayerStatsCounter::StatType;
    const ::PlayerParams& player = StaticData::PlayerParams;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("updateUser")
                        .Text(GameCenterManager::PlayerID())
                        .Text(player.Name)
                        .Integer(Truncated(TotalExperience()))
                        .Text(player.Region)
                        .Text(MassToString(player.EquipedCards))
                        .Integer(player.TankID > 3 ? 0 : player.TankID)
                        .Text(MassToString(TechnologiesOf(player.TankID)))
                        .Integer(Truncated(StatTotal(Stat::DeathMatchStart)))
                        .Integer(Truncated(StatTotal(Stat::DeathMatchWon)))
                        .Integer(Truncated(StatTotal(Stat::Death)))
                        .Integer(Truncated(StatTotal(Stat::DeathMatchKill)))
                        .Number(Accuracy(), "##0.0##")
                        .Integer(Truncated(StatTotal(Stat::MoneyGain)))
                        .Build();
    } catch (const std::exception& e) {
        LogBuildFailure("SendPlayerInfo", e);
        return;
    }
    Send(std::make_shared<SQLCommandSendOnly>(statement), "sql stats sended");
}

// Builds the record from local data without a request, so it works with the gate closed too. It
// uses the same totals as SendPlayerInfo.
DataBaseManager::PlayerSnapshot DataBaseManager::GetCurrentPlayerSnapshot() {
    using Stat = PlayerStatsCounter::StatType;
    PlayerSnapshot snapshot;
    snapshot.ID = GameCenterManager::PlayerID();
    snapshot.PlayerParams = StaticData::PlayerParams;
    snapshot.Experience = static_cast<int32_t>(std::clamp<int64_t>(Truncated(TotalExperience()), INT32_MIN, INT32_MAX));
    snapshot.Technologies = TechnologiesOf(StaticData::PlayerParams.TankID);
    // The record holds 32-bit counts, so larger totals stop at the limit instead of wrapping:
    // 3000000000 becomes 2147483647.
    auto whole = [](float v) { return static_cast<int32_t>(std::clamp<int64_t>(Truncated(v), INT32_MIN, INT32_MAX)); };
    snapshot.GameStart = whole(StatTotal(Stat::DeathMatchStart));
    snapshot.GameWon = whole(StatTotal(Stat::DeathMatchWon));
    snapshot.Deaths = whole(StatTotal(Stat::Death));
    snapshot.Kills = whole(StatTotal(Stat::DeathMatchKill));
    snapshot.Accuracy = Accuracy();
    snapshot.MoneyGain = whole(StatTotal(Stat::MoneyGain));
    return snapshot;
}

// ---- opponents ----

void DataBaseManager::GetBotsParams(int32_t level, int32_t count, std::function<void()> callback) {
    // The old opponents go first, so that a closed gate, a failed request or a late reply leaves
    // an empty list and not the previous one.
    BotsParams.clear();
    if (!Gate() || count <= 0) {
        if (callback) callback();
        return;
    }
    // The timer, not the reply, runs the callback, so the caller is never held up by the server
    // and uses whatever BotsParams holds by then. It starts before the statement is built, which
    // is why the failure path below can simply return.
    Timer::StartTimer(
        2.0f,
        [callback] {
            if (callback) callback();
        },
        true);
    const auto L = static_cast<float>(level);
    // The share k widens the range downwards as the level rises, peaking near level 109. Level 10
    // gives -0.0056 + 0.1222 + 0.0217, about 0.138, so the lower bound is the total for level 9
    // less 13.8 percent of the total for level 10.
    const float k = -5.57705e-5f * L * L + 0.0122211f * L + 0.0216634f;
    const float lower = Constants::AllExpToLevel(level - 1) - k * Constants::AllExpToLevel(level);
    const float upper = Constants::AllExpToLevel(level + 1);
    std::string statement;
    try {
        statement =
            SQLStatement::SelectAllFrom("getBots").Number(lower, "F0").Number(upper, "F0").Integer(count).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetBotsParams", e);
        return;
    }
    Send(std::make_shared<SQLCommandGetValues>(statement, &DataBaseManager::GetBotsParamsHandler),
         "get bots from sql done");
}

void DataBaseManager::GetBotsParamsHandler(const Columns& columns, const Rows& rows) {
    if (!HasRows(columns, rows)) return;
    const std::string& own = StaticData::PlayerParams.Name;
    // Adds to BotsParams, keeping the first row for each name. If the player is Bob, the rows Ann,
    // Bob, Ann leave just the first Ann.
    for (const Row& row : *rows) {
        PlayerSnapshot snapshot;
        try {
            snapshot = PlayerSnapshot(*columns, row);
        } catch (const std::exception&) {
            // A cell that cannot be parsed costs only its own row; the remaining opponents are
            // still read.
            continue;
        }
        const std::string& name = snapshot.PlayerParams.Name;
        if (name.empty() || name == own) continue;
        // The search covers the whole list, so names kept from an earlier reply count as well as
        // those from this one.
        const bool known = std::any_of(BotsParams.begin(), BotsParams.end(),
                                       [&](const PlayerSnapshot& b) { return b.PlayerParams.Name == name; });
        if (!known) BotsParams.push_back(std::move(snapshot));
    }
}

// ---- leaderboards and the weekly league ----

void DataBaseManager::GetTop(SQLCommand::ReadOver callback) {
    // With the gate closed or the build failed, the function returns without running the callback,
    // so callers must not depend on an answer. The same holds for the three requests below.
    if (!Gate()) return;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("getTop").Text(GameCenterManager::PlayerID()).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetTop", e);
        return;
    }
    // The callback receives the columns and rows as they came; turning them into records is left
    // to the caller.
    Send(std::make_shared<SQLCommandGetValues>(statement, std::move(callback)), "get top from sql done");
}

// Differs from GetTop by also sending the player's region, which NameNewPlayer in StaticData sets
// for a new player.
void DataBaseManager::GetTopLocal(SQLCommand::ReadOver callback) {
    if (!Gate()) return;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("getTopLocal")
                        .Text(GameCenterManager::PlayerID())
                        .Text(StaticData::PlayerParams.Region)
                        .Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetTopLocal", e);
        return;
    }
    Send(std::make_shared<SQLCommandGetValues>(statement, std::move(callback)), "get local top from sql done");
}

void DataBaseManager::GetMyLeague(SQLCommand::ReadOver callback) {
    if (!Gate()) return;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("getWeekLeagueRewardsTest").Text(GameCenterManager::PlayerID()).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetMyLeague", e);
        return;
    }
    Send(std::make_shared<SQLCommandGetValues>(statement, std::move(callback)), "get my league from sql done");
}

void DataBaseManager::GetWeekLeague(SQLCommand::ReadOver callback) {
    if (!Gate()) return;
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("getWeekLeagueExp").Text(GameCenterManager::PlayerID()).Build();
    } catch (const std::exception& e) {
        LogBuildFailure("GetWeekLeague", e);
        return;
    }
    Send(std::make_shared<SQLCommandGetValues>(statement, std::move(callback)), "get week league from sql done");
}

// ---- reply records ----

void DataBaseManager::PlayerSnapshot::ForEachCell(
    const Row& columns, const Row& row, const std::function<void(const std::string&, const std::string&)>& read) {
    // A short row leaves its last columns empty; cells beyond the column list have no name.
    for (size_t i = 0; i < columns.size() && i < row.size(); ++i)
        if (!columns[i].empty() && !row[i].empty()) read(columns[i], row[i]);
}

// Unknown columns are ignored and absent ones leave the field at its default, so the server can
// add columns without breaking this reader. Malformed numbers throw out of the row constructor, so
// its caller has to catch.
void DataBaseManager::PlayerSnapshot::ReadColumn(const std::string& name, const std::string& cell) {
    if (name == "id") {
        ID = cell;
    } else if (name == "name") {
        PlayerParams.Name = cell;
    } else if (name == "exp") {
        Experience = NumberText::ParseInt32(cell);
        // The level is not sent; it is worked out from the total experience. LevelToExp takes
        // experience and returns the level here, the reverse of its name.
        PlayerParams.Level = Constants::LevelToExp(static_cast<float>(Experience));
    } else if (name == "region") {
        PlayerParams.Region = cell;
    } else if (name == "equip") {
        PlayerParams.EquipedCards = StringToMass(cell);
    } else if (name == "tank") {
        const int32_t id = NumberText::ParseInt32(cell);
        const auto& tanks = TankParamsList::Instant().TankParams;
        // The range test has to come first: through the && below it keeps an id from outside the
        // table from being used as an index. A level requirement below 0 marks a tank that is not
        // offered.
        const bool known = id >= 0 && static_cast<size_t>(id) < tanks.size();
        // A tank that this version does not offer cannot be shown: the first tank stands in for it.
        const bool offered =
            known && !(tanks[static_cast<size_t>(id)].Requirements.Type == RequirementType::ReqType::Level &&
                       tanks[static_cast<size_t>(id)].Requirements.Value < 0.0f);
        PlayerParams.TankID = offered ? id : 0;
    } else if (name == "tech") {
        Technologies = StringToMass(cell);
    } else if (name == "gamestart") {
        GameStart = NumberText::ParseInt32(cell);
    } else if (name == "gamewon") {
        GameWon = NumberText::ParseInt32(cell);
    } else if (name == "death") {
        Deaths = NumberText::ParseInt32(cell);
    } else if (name == "kill") {
        Kills = NumberText::ParseInt32(cell);
    } else if (name == "accu") {
        Accuracy = NumberText::ParseDouble(cell);
    } else if (name == "moneygain") {
        MoneyGain = NumberText::ParseInt32(cell);
    } else if (name == "league") {
        PlayerParams.League = NumberText::ParseInt32(cell);
    } else if (name == "clan") {
        PlayerParams.Clan = cell;
    } else if (name == "clanname") {
        PlayerParams.ClanName = cell;
    }
}

DataBaseManager::PlayerSnapshot::PlayerSnapshot(const Row& columns, const Row& row) {
    ForEachCell(columns, row, [this](const std::string& name, const std::string& cell) { ReadColumn(name, cell); });
}

// Takes the one extra column and passes the others to the base, so new profile columns need a
// change in PlayerSnapshot::ReadColumn only.
void DataBaseManager::PlayerSnapshotWithPlace::ReadColumn(const std::string& name, const std::string& cell) {
    if (name == "place") {
        Place = NumberText::ParseInt32(cell);
    } else {
        PlayerSnapshot::ReadColumn(name, cell);
    }
}

// The base starts from its defaults and the cells are read in this body. Handing the row to the
// base constructor would use the base's ReadColumn, which ignores "place".
DataBaseManager::PlayerSnapshotWithPlace::PlayerSnapshotWithPlace(const Row& columns, const Row& row) {
    ForEachCell(columns, row, [this](const std::string& name, const std::string& cell) { ReadColumn(name, cell); });
}

DataBaseManager::PlayerSnapshotWithPlaceAndDelta::PlayerSnapshotWithPlaceAndDelta(const Row& columns, const Row& row) {
    ForEachCell(columns, row, [this](const std::string& name, const std::string& cell) {
        if (name == "deltaexp") {
            DeltaExp = NumberText::ParseInt32(cell);
        } else if (name == "deltakill") {
            DeltaKill = NumberText::ParseInt32(cell);
        } else if (name == "deltawon") {
            DeltaWon = NumberText::ParseInt32(cell);
        } else {
            // The qualified call goes up the chain: first "place" is tried, then the profile
            // columns.
            PlayerSnapshotWithPlace::ReadColumn(name, cell);
        }
    });
}

DataBaseManager::LeagueAndReward::LeagueAndReward(const Row& columns, const Row& row) {
    for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
        if (columns[i] == "league" && !row[i].empty()) {
            League = NumberText::ParseInt32(row[i]);
        } else if (columns[i] == "reward" && !row[i].empty()) {
            // RewardGain is set only together with a filled reward cell, so reward index 0 can be
            // told from no reward at all.
            RewardIndex = NumberText::ParseInt32(row[i]);
            RewardGain = true;
        }
    }
}

// ---- integer lists ----

std::string DataBaseManager::MassToString(const std::vector<int32_t>& mass) {
    // With '|' as the separator {3, 0, 12} becomes "3|0|12". An empty list becomes an empty text,
    // which StringToMass refuses; replies avoid this because ForEachCell skips empty cells.
    std::string text;
    for (size_t i = 0; i < mass.size(); ++i) {
        if (i > 0) text += seporator;
        text += std::to_string(mass[i]);
    }
    return text;
}

std::vector<int32_t> DataBaseManager::StringToMass(std::string_view text) {
    std::vector<int32_t> mass;
    for (size_t start = 0;;) {
        const size_t end = text.find(seporator, start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty text, a doubled separator and a trailing one all end here: "3||12" and "3|"
        // throw rather than giving a list that is shorter than meant or holds a made-up 0.
        if (piece.empty()) throw std::invalid_argument("an integer list holds an empty piece");
        mass.push_back(NumberText::ParseInt32(piece));
        // The piece after the last separator has just been added, so this is the loop's only
        // normal exit.
        if (end == std::string_view::npos) return mass;
        start = end + 1;
    }
}

// ---- tracing ----

void DataBaseManager::DebugLogSQLHendler(const Columns& columns, const Rows& rows) {
    // Only a missing result is reported as empty; a reply with zero rows logs the opening and
    // closing lines with nothing between them.
    if (!columns || !rows) {
        engine::Log::Info("DebugLogSQLHendler is empty");
        return;
    }
    engine::Log::Info("DebugLogSQLHendler:");
    for (const Row& row : *rows)
        for (const std::string& cell : row)
            engine::Log::Info(cell);
    engine::Log::Info("DebugLogSQLHendler over");
}

void DataBaseManager::ResetForTests() {
    // Closes the gate again, so a test has to pass the version check before gated requests go out.
    versionChecked = false;
    currentCommand.reset();
    // Waiting commands are dropped without being run, so their callbacks get no answer from the
    // queue.
    commandsQueue.clear();
    BotsParams.clear();
    Users.clear();
    seporator = '|';
}
