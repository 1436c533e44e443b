#pragma once

#include "game/core/player/PlayerParams.h"
#include "game/core/server/SQLCommand.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game-server connection: one queue through which every request goes, one at a time in hand-in order, and one
// operation per server function the core and the hangar call. Requests for one player need a passed version check
// and a player id; without them those operations answer at once without sending anything.
class DataBaseManager {
public:
    using Columns = SQLCommand::Columns;
    using Rows = SQLCommand::Rows;
    using Row = std::vector<std::string>;
    using Bytes = std::vector<uint8_t>;

    // One player as the server describes it. Read from the reply's column names and one row: each column whose
    // name and cell are both present and not empty sets its field, in any order; other columns are ignored. A cell
    // that should hold a number and does not throws (std::invalid_argument or std::out_of_range).
    struct PlayerSnapshot {
        PlayerSnapshot() = default;
        PlayerSnapshot(const Row& columns, const Row& row);

        std::string ID;
        ::PlayerParams PlayerParams;
        // Total experience; reading it also sets PlayerParams.Level.
        int32_t Experience = 0;
        // The technology levels of the player's tank.
        std::vector<int32_t> Technologies;
        int32_t GameStart = 0;
        int32_t GameWon = 0;
        int32_t Deaths = 0;
        int32_t Kills = 0;
        // Hits per shot.
        double Accuracy = 0.0;
        int32_t MoneyGain = 0;

    protected:
        // Calls `read` with the name and cell of every column that has both.
        static void ForEachCell(const Row& columns, const Row& row,
                                const std::function<void(const std::string&, const std::string&)>& read);
        void ReadColumn(const std::string& name, const std::string& cell);
    };

    // A leaderboard row: the snapshot and its place ("place").
    struct PlayerSnapshotWithPlace : PlayerSnapshot {
        PlayerSnapshotWithPlace() = default;
        PlayerSnapshotWithPlace(const Row& columns, const Row& row);
        int32_t Place = 0;

    protected:
        void ReadColumn(const std::string& name, const std::string& cell);
    };

    // A weekly-league row: place and this week's gains ("deltaexp", "deltakill", "deltawon").
    struct PlayerSnapshotWithPlaceAndDelta : PlayerSnapshotWithPlace {
        PlayerSnapshotWithPlaceAndDelta() = default;
        PlayerSnapshotWithPlaceAndDelta(const Row& columns, const Row& row);
        int32_t DeltaExp = 0;
        int32_t DeltaKill = 0;
        int32_t DeltaWon = 0;
    };

    // The weekly-league result: "league" sets League; a non-empty "reward" sets RewardIndex and RewardGain.
    struct LeagueAndReward {
        LeagueAndReward() = default;
        LeagueAndReward(const Row& columns, const Row& row);
        int32_t League = 0;
        bool RewardGain = false;
        int32_t RewardIndex = 0;
    };

    // ---- the request queue ----
    // Sends the request at once when none is in flight; otherwise it waits behind the queued ones.
    static void ExecuteSQLCommand(std::shared_ptr<SQLCommand> command);
    // A request has ended, whichever way: the oldest waiting one starts.
    static void SQLCommandOver(const std::shared_ptr<SQLCommand>& command);
    // "&time=" and the clock text (the game clock once it runs, else the device's UTC time, in the "u" form),
    // percent-encoded, ready to end a query. The argument is not consulted.
    static std::string GetSecurityPrefix(std::string_view text);
    // The game server's base address and "v3.php".
    static std::string EndpointAddress();

    // ---- server functions ----
    // Clears the passed-version flag, then checks the version. Called once by the start-up.
    static void InitDataBase(std::function<void()> callback);
    // Asks for the locked version (once it passed, the callback runs at once). A newer one than the application's
    // shows the locked update notice and never calls back; every other outcome calls back.
    static void CheckVersion(std::function<void()> callback);
    // The version of the server copy of the store; 0 when there is none, it cannot be read, or nothing was sent.
    static void GetSaveVersion(std::function<void(int64_t)> callback);
    // The server copy of the store; nothing when there is none, it cannot be read, or nothing was sent.
    static void GetSave(std::function<void(std::optional<Bytes>)> callback);
    // Uploads the store's bytes with its version (form POST); true when the upload was handed to the request queue.
    static bool SendSave(const Bytes& data, int64_t version);
    // Uploads the player's profile and lifetime statistics.
    static void SendPlayerInfo();
    // Asks for `count` opponents near `level` into BotsParams. The callback always comes 2 seconds of real time
    // later (at once when nothing is sent), whether or not the reply has arrived by then.
    static void GetBotsParams(int32_t level, int32_t count, std::function<void()> callback);
    // Leaderboards and the weekly league: the reply goes to the callback; without a player id nothing happens.
    static void GetTop(SQLCommand::ReadOver callback);
    static void GetTopLocal(SQLCommand::ReadOver callback);
    static void GetMyLeague(SQLCommand::ReadOver callback);
    static void GetWeekLeague(SQLCommand::ReadOver callback);

    // A version text ("1.2.3", "(1.10.0)") as a number: the pieces between points, the last counting 1, the one
    // before it 100, then 10000... Throws for a piece that is no 32-bit integer and for a total beyond 64 bits.
    static int64_t VersionToInt(std::string_view version);

    // Integer lists as they travel: decimal numbers joined by the separator.
    static std::string MassToString(const std::vector<int32_t>& mass);
    // Throws for an empty or non-numeric piece.
    static std::vector<int32_t> StringToMass(std::string_view text);

    // The player as the profile upload describes it. Nothing in the game calls it.
    static PlayerSnapshot GetCurrentPlayerSnapshot();
    // A reply callback for tracing. Nothing in the game uses it.
    static void DebugLogSQLHendler(const Columns& columns, const Rows& rows);
    // Nothing in the game uses these.
    static void GetPlayersByParams(const std::string& /*name*/, const std::string& /*region*/, int32_t /*level*/,
                                   int32_t /*league*/) {}
    static int32_t GetHexVal(char hex) { return hex < 58 ? hex - 48 : hex - 87; }

    static bool VersionChecked() { return versionChecked; }
    static const std::shared_ptr<SQLCommand>& CurrentCommand() { return currentCommand; }
    static size_t QueuedCount() { return commandsQueue.size(); }

    static inline char seporator = '|';
    // Shows the update notice, locked when the version check finds the game too old. The hangar's notice registers
    // itself here (a plain function pointer, so it holds before any static initialiser runs); unset, nothing shows.
    static inline void (*showUpdateNotice)(bool locked) = nullptr;
    // The opponents of the last opponent search, read by the battle set-up.
    static inline std::vector<PlayerSnapshot> BotsParams;
    // Never filled or read.
    static inline std::vector<PlayerSnapshot> Users;

    // An empty queue, no version check passed, no opponents: as at the start of a run.
    static void ResetForTests();

private:
    // A passed version check and a player id.
    static bool Gate();
    // Reads the opponents into BotsParams: a row that cannot be read, a nameless one, the player's own name and a
    // name already listed are skipped.
    static void GetBotsParamsHandler(const Columns& columns, const Rows& rows);
    static void CheckVersionHandler(const std::function<void()>& callback, const Columns& columns, const Rows& rows);
    // Logs "Exception: DataBaseManager.<operation> sql fail" and the exception.
    static void LogBuildFailure(std::string_view operation, const std::exception& e);
    static void Send(std::shared_ptr<SQLCommand> command, std::string_view confirmation);

    static inline bool versionChecked = false;
    static inline std::shared_ptr<SQLCommand> currentCommand;
    static inline std::deque<std::shared_ptr<SQLCommand>> commandsQueue;
};
