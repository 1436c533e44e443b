/*
 * Builds the SQL script that creates the tables and indexes, as one string of statements. Both
 * stores run it whole, inside a transaction, when they open, so every statement carries IF NOT
 * EXISTS and a second run changes nothing. The statements run in order, so an index comes after
 * its table.
 */
#include "server/store/Schema.h"

namespace tbserver {

// The argument is spliced in unchanged after the id of clans and of chat, so it must give both
// type and key: "INTEGER PRIMARY KEY AUTOINCREMENT" yields "id INTEGER PRIMARY KEY
// AUTOINCREMENT,".
std::string SchemaStatements(const std::string& serialColumn) {
    // A table that already exists is left as it stands: a column added here reaches new databases,
    // not old ones.
    return R"(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    device TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL DEFAULT '',
    exp BIGINT NOT NULL DEFAULT 0,
    region TEXT NOT NULL DEFAULT '',
    equip TEXT NOT NULL DEFAULT '',
    tank BIGINT NOT NULL DEFAULT 0,
    tech TEXT NOT NULL DEFAULT '',
    gamestart BIGINT NOT NULL DEFAULT 0,
    gamewon BIGINT NOT NULL DEFAULT 0,
    deaths BIGINT NOT NULL DEFAULT 0,
    kills BIGINT NOT NULL DEFAULT 0,
    accu TEXT NOT NULL DEFAULT '0.0',
    moneygain BIGINT NOT NULL DEFAULT 0,
    league BIGINT NOT NULL DEFAULT 0,
    clan BIGINT,
    save_version BIGINT NOT NULL DEFAULT 0,
    save TEXT
);
CREATE INDEX IF NOT EXISTS players_by_exp ON players (exp);
CREATE INDEX IF NOT EXISTS players_by_region ON players (region, exp);
CREATE INDEX IF NOT EXISTS players_by_clan ON players (clan);
CREATE TABLE IF NOT EXISTS clans (
    id )" + serialColumn +
           R"(,
    name TEXT NOT NULL UNIQUE,
    owner TEXT NOT NULL,
    members BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS chat (
    id )" + serialColumn +
           R"(,
    channel BIGINT NOT NULL,
    sender TEXT NOT NULL,
    name TEXT NOT NULL,
    message TEXT NOT NULL,
    sent BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS chat_by_channel ON chat (channel, id);
CREATE INDEX IF NOT EXISTS chat_by_sender ON chat (sender, sent);
CREATE TABLE IF NOT EXISTS week_stats (
    player TEXT NOT NULL,
    week BIGINT NOT NULL,
    league BIGINT NOT NULL,
    base_exp BIGINT NOT NULL,
    base_kills BIGINT NOT NULL,
    base_won BIGINT NOT NULL,
    PRIMARY KEY (player, week)
);
CREATE INDEX IF NOT EXISTS week_stats_by_group ON week_stats (week, league);
CREATE TABLE IF NOT EXISTS week_results (
    player TEXT NOT NULL,
    week BIGINT NOT NULL,
    league_after BIGINT NOT NULL,
    reward BIGINT NOT NULL,
    claimed BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (player, week)
);
CREATE TABLE IF NOT EXISTS league_state (
    singleton BIGINT PRIMARY KEY,
    settled_week BIGINT NOT NULL
);
)";
}

}  // namespace tbserver
