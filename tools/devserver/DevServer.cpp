/*
 * Answers the game's statements from maps held in memory. Handle parses a statement before taking
 * the mutex, then Call picks a branch by function name, checks the argument count and reads or
 * changes the players. Login has to come first for a device, because it alone creates a player;
 * calls that look up an unknown id reply with an error, a zero or a bare header. Ranked and Row
 * produce the lines for opponents and leaderboards.
 */
#include "tools/devserver/DevServer.h"

#include "tools/devserver/SqlCall.h"

#include <algorithm>
#include <array>

namespace tbtools {
namespace {

// Row has to emit its cells in this order; its two trailing tabs are the empty clan and clanname
// cells.
constexpr const char* kPlayerColumns =
    "id\tname\texp\tregion\tequip\ttank\ttech\tgamestart\tgamewon\tdeath\tkill\taccu\tmoneygain\tleague\tclan\tclannam"
    "e";
constexpr std::array<const char*, 12> kBotNames{"Granite", "Viper", "Hammer", "Falcon", "Ironside", "Comet",
                                                "Badger",  "Storm", "Lancer", "Rook",   "Ember",    "Nomad"};

void ExpectArgs(const SqlCall& call, size_t count) {
    if (call.args.size() != count)
        throw SqlSyntaxError(call.function + " takes " + std::to_string(count) + " arguments, got " +
                             std::to_string(call.args.size()));
}

}  // namespace

DevServer::Answer DevServer::Handle(const std::string& statement) {
    try {
        const SqlCall call = SqlCall::Parse(statement);
        std::lock_guard lock(mutex_);
        return Call(call);
    } catch (const std::exception& e) {
        // A std::exception from parsing or from a branch, such as std::stoll rejecting a version
        // without digits, becomes a 400 with its text as the body.
        return {400, e.what()};
    }
}

std::string DevServer::Row(const Player& p) {
    return p.id + "\t" + p.name + "\t" + std::to_string(p.exp) + "\t" + p.region + "\t" + p.equip + "\t" +
           std::to_string(p.tank) + "\t" + p.tech + "\t" + std::to_string(p.gameStart) + "\t" +
           std::to_string(p.gameWon) + "\t" + std::to_string(p.deaths) + "\t" + std::to_string(p.kills) + "\t" +
           p.accuracy + "\t" + std::to_string(p.moneyGain) + "\t" + std::to_string(p.league) + "\t\t";
}

// Players appear here once updateUser has given them a name, since Login leaves it empty. The
// pointers lead into players_, so use them only while the mutex is held.
std::vector<const DevServer::Player*> DevServer::Ranked() const {
    std::vector<const Player*> ranked;
    for (const auto& [id, player] : players_)
        if (!player.name.empty()) ranked.push_back(&player);
    // The map is ordered by id and the sort is stable, so players with equal experience stay in id
    // order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Player* a, const Player* b) { return a->exp > b->exp; });
    return ranked;
}

DevServer::Answer DevServer::Call(const SqlCall& call) {
    const std::string& f = call.function;
    if (f == "GetLockVersion") {
        ExpectArgs(call, 0);
        return {200, "version\n" + options_.lockVersion};
    }
    if (f == "GetVersion") {
        ExpectArgs(call, 0);
        return {200, "version\n" + options_.latestVersion};
    }
    if (f == "Login") {
        ExpectArgs(call, 3);
        const std::string& device = call.args[1].Text();
        if (device.empty()) return {200, "id\nERROR"};
        // emplace keeps an existing entry, so a device that signs in again gets its old id. The
        // size already includes a new device: the first one, "abcdefghij", becomes
        // "dev1-abcdefgh".
        auto [it, added] = idByDevice_.emplace(device, "");
        if (added) {
            it->second = "dev" + std::to_string(idByDevice_.size()) + "-" + device.substr(0, 8);
            players_[it->second].id = it->second;
        }
        return {200, "id\n" + it->second};
    }
    if (f == "GetSaveVersion") {
        ExpectArgs(call, 1);
        auto it = players_.find(call.args[0].Text());
        return {200, "version\n" + std::to_string(it == players_.end() ? 0 : it->second.saveVersion)};
    }
    if (f == "GetSave") {
        ExpectArgs(call, 1);
        auto it = players_.find(call.args[0].Text());
        // A header without a row means there is no save, whether the id is unknown or nothing was
        // stored yet.
        if (it == players_.end() || it->second.save.empty()) return {200, "save"};
        return {200, "save\n" + it->second.save};
    }
    if (f == "SetSave") {
        ExpectArgs(call, 3);
        auto it = players_.find(call.args[0].Text());
        if (it == players_.end()) return {200, "result\nERROR"};
        // Converted before the save is replaced, so a version that fails to parse leaves both old
        // values in place.
        it->second.saveVersion = std::stoll(call.args[1].Text());
        it->second.save = call.args[2].Text();
        return {200, "result\nOK"};
    }
    if (f == "updateUser") {
        ExpectArgs(call, 13);
        auto it = players_.find(call.args[0].Text());
        if (it == players_.end()) return {200, "result\nERROR"};
        Player& p = it->second;
        p.name = call.args[1].Text();
        p.exp = call.args[2].Integer();
        p.region = call.args[3].Text();
        p.equip = call.args[4].Text();
        p.tank = call.args[5].Integer();
        p.tech = call.args[6].Text();
        p.gameStart = call.args[7].Integer();
        p.gameWon = call.args[8].Integer();
        p.deaths = call.args[9].Integer();
        p.kills = call.args[10].Integer();
        // Kept as text, so Row repeats it as stored instead of formatting a number.
        p.accuracy = call.args[11].value;
        call.args[11].Number();
        p.moneyGain = call.args[12].Integer();
        return {200, "result\nOK"};
    }
    if (f == "getBots") {
        ExpectArgs(call, 3);
        const int64_t low = call.args[0].Integer();
        // A reversed range shrinks to the single value low, which keeps the step for made-up
        // opponents from going negative.
        const int64_t high = std::max(low, call.args[1].Integer());
        const int64_t count = std::clamp<int64_t>(call.args[2].Integer(), 0, 64);
        std::string body = kPlayerColumns;
        int64_t sent = 0;
        // Ranked puts the highest experience first, so those players win when more than count fit
        // the range.
        for (const Player* p : Ranked()) {
            if (sent < count && p->exp >= low && p->exp <= high) {
                body += "\n" + Row(*p);
                ++sent;
            }
        }
        // Made-up opponents fill the rest, spread evenly over the range.
        for (int64_t i = 0; sent < count; ++i, ++sent) {
            Player bot;
            bot.id = "bot" + std::to_string(i);
            bot.name = kBotNames[static_cast<size_t>(i) % kBotNames.size()];
            // Names repeat after twelve with a number added: i = 12 gives "Granite 2".
            if (i >= static_cast<int64_t>(kBotNames.size()))
                bot.name += " " + std::to_string(i / static_cast<int64_t>(kBotNames.size()) + 1);
            // The ends of the range are left out when it is wide enough: low 100, high 200 and
            // count 4 give 120, 140, 160 and 180. Real players already sent use up slots, so with
            // one of them the bots stop at 160.
            bot.exp = low + (high - low) * (i + 1) / (count + 1);
            bot.tank = i % 4;
            bot.gameStart = 10 + i * 3;
            bot.gameWon = 4 + i;
            bot.accuracy = "0.4";
            body += "\n" + Row(bot);
        }
        return {200, body};
    }
    if (f == "getTop" || f == "getTopLocal" || f == "getWeekLeagueExp") {
        ExpectArgs(call, f == "getTopLocal" ? 2 : 1);
        const bool local = f == "getTopLocal";
        const bool week = f == "getWeekLeagueExp";
        std::string body = std::string(kPlayerColumns) + "\tplace" + (week ? "\tdeltaexp\tdeltakill\tdeltawon" : "");
        int place = 0;
        for (const Player* p : Ranked()) {
            if (local && p->region != call.args[1].Text()) continue;
            // Places are counted after the region filter, so a local place is a rank within that
            // region. The list ends after 100 rows.
            if (++place > 100) break;
            body += "\n" + Row(*p) + "\t" + std::to_string(place) + (week ? "\t0\t0\t0" : "");
        }
        return {200, body};
    }
    if (f == "getWeekLeagueRewardsTest") {
        ExpectArgs(call, 1);
        auto it = players_.find(call.args[0].Text());
        // The trailing tab leaves the reward cell empty; an unknown id gets league 0.
        return {200, "league\treward\n" + std::to_string(it == players_.end() ? 0 : it->second.league) + "\t"};
    }
    return {404, "unknown function " + f};
}

}  // namespace tbtools
