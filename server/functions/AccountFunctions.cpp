/*
 * Answers sign-in, the stored save and the profile upload with queries on the players table. The
 * handlers get arguments already checked against the specs in Register, test what a spec cannot
 * express, and build a reply table. Bad input is thrown as Refused and so becomes a 400, while an
 * unknown player gets a reply in the normal form. The upload also tells the weekly league about
 * the player, in the same transaction.
 */
#include "server/functions/AccountFunctions.h"

#include "server/PlayerIds.h"
#include "server/TextChecks.h"
#include "server/functions/Limits.h"
#include "server/functions/WeeklyLeague.h"
#include "server/wire/ReplyTable.h"

#include <cstdint>
#include <limits>

namespace tbserver {
namespace {

// The insert does nothing when the device is already known, and the new id is then dropped.
// Reading the row back by device therefore gives the right id for a first sign-in and a later one
// alike, even if two arrive together.
std::string Login(const Arguments& a, Connection& db) {
    const std::string& device = a.Text(1);
    if (device.empty() || a.Text(2) != "deviceid") return ReplyTable({"id"}).Row({"ERROR"}).Text();
    db.Run("INSERT INTO players (id, device) VALUES (?, ?) ON CONFLICT (device) DO NOTHING",
           {PlayerIds::NewId(), device});
    const QueryResult row = db.Run("SELECT id FROM players WHERE device = ?", {device});
    return ReplyTable({"id"}).Row({row.Text(0, 0)}).Text();
}

std::string GetSaveVersion(const Arguments& a, Connection& db) {
    const QueryResult row = db.Run("SELECT save_version FROM players WHERE id = ?", {a.Text(0)});
    // An id without a row is answered with version 0, not with an error.
    return ReplyTable({"version"}).Row({row.Empty() ? "0" : row.Text(0, 0)}).Text();
}

std::string GetSave(const Arguments& a, Connection& db) {
    const QueryResult row = db.Run("SELECT save FROM players WHERE id = ? AND save IS NOT NULL", {a.Text(0)});
    ReplyTable reply({"save"});
    // With no player or no stored save the reply keeps its column but has no row, which differs
    // from a row that holds an empty save.
    if (!row.Empty()) reply.Row({row.Text(0, 0)});
    return reply.Text();
}

std::string SetSave(const Arguments& a, Connection& db) {
    // The version arrives as text, so its range is checked here: zero up to the largest 64-bit
    // number.
    const auto version = TextChecks::DecimalInteger(a.Text(1), 0, std::numeric_limits<int64_t>::max());
    if (!version) throw Refused("SetSave: the store version is no whole number");
    if (!TextChecks::IsBase64(a.Text(2))) throw Refused("SetSave: the store copy is not Base64");
    const QueryResult done =
        db.Run("UPDATE players SET save_version = ?, save = ? WHERE id = ?", {*version, a.Text(2), a.Text(0)});
    // An unknown id matches no row, which changes nothing and is reported as ERROR.
    return ReplyTable({"result"}).Row({done.affected == 1 ? "OK" : "ERROR"}).Text();
}

// The checks come before the first query, so a refused upload has touched nothing. The league is
// told twice, before and after the update, and the order of these three steps matters.
std::string UpdateUser(WeeklyLeague& league, const Arguments& a, Connection& db) {
    // A tank outside the technology table uploads no levels, a player without cards no cards.
    for (size_t list : {4, 6})
        if (!a.Text(list).empty() && !TextChecks::IsIntegerList(a.Text(list), Limits::ListPieces))
            throw Refused("updateUser: a card or technology list is malformed");
    if (a.Number(11) < 0) throw Refused("updateUser: accuracy out of range");
    // Other players see the name in tops, tables and chat, where a control character would break the rows.
    if (TextChecks::HasControl(a.Text(1))) throw Refused("updateUser: the name holds control characters");
    // The week's starting values are kept before the first upload of the week changes them.
    league.RecordWeekStart(db, a.Text(0));
    // The values must stay in the order of the columns, with the id last for the WHERE. The
    // accuracy is stored as the text that came, though its range was checked as a number.
    const QueryResult done = db.Run(
        "UPDATE players SET name = ?, exp = ?, region = ?, equip = ?, tank = ?, tech = ?, gamestart = ?, "
        "gamewon = ?, deaths = ?, kills = ?, accu = ?, moneygain = ? WHERE id = ?",
        {a.Text(1), a.Integer(2), a.Text(3), a.Text(4), a.Integer(5), a.Text(6), a.Integer(7), a.Integer(8),
         a.Integer(9), a.Integer(10), a.Text(11), a.Integer(12), a.Text(0)});
    // A player's first profile starts the week from the values it brings.
    league.RecordWeekStart(db, a.Text(0));
    return ReplyTable({"result"}).Row({done.affected == 1 ? "OK" : "ERROR"}).Text();
}

}  // namespace

// The updateUser handler keeps a reference to the league, so the league must live as long as the
// table.
void AccountFunctions::Register(FunctionTable& table, WeeklyLeague& league) {
    using Form = SqlCall::Form;
    const ArgSpec id = ArgSpec::Text(Limits::IdBytes);
    const ArgSpec stat = ArgSpec::Integer(0, Limits::Stat);
    // Marked Writes, as SetSave is: the call gets a write transaction, but Finish leaves the
    // cached tops alone.
    table.Add({"Login",
               Form::SelectAllFrom,
               {ArgSpec::Text(Limits::DeviceBytes), ArgSpec::Text(Limits::DeviceBytes), ArgSpec::Text(32)}},
              Login, FunctionTable::Effect::Writes);
    table.Add({"GetSaveVersion", Form::SelectAllFrom, {id}}, GetSaveVersion, FunctionTable::Effect::Reads);
    table.Add({"GetSave", Form::SelectAllFrom, {id}}, GetSave, FunctionTable::Effect::Reads);
    table.Add({"SetSave", Form::SelectAllFrom, {id, ArgSpec::Text(32), ArgSpec::Text(Limits::SaveBytes)}}, SetSave,
              FunctionTable::Effect::Writes);
    // The handler reads its arguments by position, 0 for the id to 12 for moneygain, so a spec
    // added or moved here shifts the numbers in UpdateUser too.
    table.Add({"updateUser",
               Form::SelectAllFrom,
               {id, ArgSpec::Text(Limits::NameBytes), stat, ArgSpec::Text(Limits::RegionBytes),
                ArgSpec::Text(Limits::ListBytes), ArgSpec::Integer(0, Limits::Tanks), ArgSpec::Text(Limits::ListBytes),
                stat, stat, stat, stat, ArgSpec::Number(1000), stat}},
              [&league](const Arguments& a, Connection& db) { return UpdateUser(league, a, db); });
}

}  // namespace tbserver
