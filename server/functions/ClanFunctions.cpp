/*
 * Answers the clan screens and carries out joining, leaving, kicking and founding. Membership is
 * held twice, as the clan number in a player's row and as a count in the clan's row, so a change
 * must alter both in one transaction. The handlers read first and return a code while nothing has
 * changed; when a later update finds that the player's row is no longer as read, RollBackWith
 * undoes the count as well. Clan ids travel as "clan" and a number, and other players appear as
 * handles.
 */
#include "server/functions/ClanFunctions.h"

#include "server/PlayerIds.h"
#include "server/TextChecks.h"
#include "server/functions/Limits.h"
#include "server/functions/PlayerRows.h"
#include "server/wire/ReplyTable.h"

#include <limits>

namespace tbserver {
namespace {

// ClanCells and the "noclan" row fill these by position, so the three must change together.
const std::vector<std::string> kClanColumns{"place", "members", "score", "id", "name", "owner", "ownerid"};

std::string Code(const std::string& code) {
    return ReplyTable({"result"}).Row({code}).Text();
}

// For use once a row has been changed: returning a code would commit that change, while this throw
// undoes it and Finish still sends the code as a normal reply.
[[noreturn]] void RollBackWith(const std::string& code) {
    throw RolledBackReply{Code(code)};
}

// id, name, owner's name, owner's id, members, score.
std::string ClanSelect() {
    // The score is summed from the members' exp at each query, and COALESCE makes it 0 where no
    // member is found. The left join keeps a clan in the result even if its owner has no row.
    return "SELECT c.id, c.name, o.name, c.owner, c.members, "
           "(SELECT COALESCE(SUM(m.exp), 0) FROM players m WHERE m.clan = c.id) AS score "
           "FROM clans c LEFT JOIN players o ON o.id = c.owner";
}

// Puts the columns of ClanSelect into the order of kClanColumns. The owner's id is shown as it is
// only to the owner; another viewer gets a handle made for that viewer.
std::vector<std::string> ClanCells(const QueryResult& rows, size_t r, int64_t place, const std::string& viewer) {
    const std::string owner = rows.Text(r, 3);
    return {std::to_string(place),
            rows.Text(r, 4),
            rows.Text(r, 5),
            PlayerRows::ClanId(rows.Text(r, 0)),
            rows.Text(r, 1),
            rows.Text(r, 2),
            owner == viewer ? viewer : PlayerIds::Handle(viewer, owner)};
}

std::string GetMyClan(const Arguments& a, Connection& db) {
    const std::string& viewer = a.Text(0);
    ReplyTable reply(kClanColumns);
    const QueryResult player = db.Run("SELECT clan FROM players WHERE id = ?", {viewer});
    // An unknown id gets a reply without rows, while a known player outside a clan gets the
    // "noclan" row below.
    if (player.Empty()) return reply.Text();
    const QueryResult clan =
        player.IsNull(0, 0) ? QueryResult{} : db.Run(ClanSelect() + " WHERE c.id = ?", {player.Integer(0, 0)});
    if (clan.Empty()) return reply.Row({"0", "0", "0", "noclan", "", "", ""}).Text();
    // The place is one more than the number of clans with a higher score, so equal scores share
    // it: 50, 40, 40, 10 give 1, 2, 2, 4. GetClansTop numbers its rows instead, so there the two
    // equal clans are 2 and 3.
    const QueryResult higher = db.Run(
        "SELECT COUNT(*) FROM clans c WHERE (SELECT COALESCE(SUM(m.exp), 0) FROM players m WHERE m.clan = c.id) > ?",
        {clan.Integer(0, 5)});
    return reply.Row(ClanCells(clan, 0, higher.Integer(0, 0) + 1, viewer)).Text();
}

std::string GetClansTop(const Arguments& a, Connection& db) {
    const std::string& viewer = a.Text(0);
    ReplyTable reply(kClanColumns);
    if (db.Run("SELECT 1 FROM players WHERE id = ?", {viewer}).Empty()) return reply.Text();
    // The spec lets -1 through, which stands for the full length of the list.
    const int64_t count = a.Integer(1) < 0 ? Limits::TopRows : a.Integer(1);
    // The clan id settles equal scores, so the order does not change from one call to the next.
    const QueryResult rows = db.Run(ClanSelect() + " ORDER BY score DESC, c.id LIMIT ?", {count});
    for (size_t r = 0; r < rows.rows.size(); ++r)
        reply.Row(ClanCells(rows, r, static_cast<int64_t>(r) + 1, viewer));
    return reply.Text();
}

QueryResult Members(Connection& db, int64_t clan) {
    return db.Run("SELECT " + PlayerRows::Fields() + " FROM " + PlayerRows::From() +
                      " WHERE p.clan = ? ORDER BY p.exp DESC, p.id",
                  {clan});
}

// Member lists are asked for without a player id, so members appear as handles scoped to the clan.
std::string GetClanMembers(const Arguments& a, Connection& db) {
    // The two extra columns must be added in the same order as the two extra cells in the loop.
    std::vector<std::string> columns = PlayerRows::Columns();
    columns.emplace_back("score");
    columns.emplace_back("place");
    ReplyTable reply(columns);
    const auto clan = ClanFunctions::ClanNumber(a.Text(0));
    if (!clan) return reply.Text();
    const QueryResult rows = Members(db, *clan);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        // The scope is the clan id as the caller wrote it, and Kick hashes its own clan argument
        // the same way, so a handle from this list matches there only if the id is given in the
        // same spelling.
        std::vector<std::string> cells = PlayerRows::Cells(rows, r, PlayerIds::Handle(a.Text(0), rows.Text(r, 0)));
        cells.push_back(rows.Text(r, 2));
        cells.push_back(std::to_string(r + 1));
        reply.Row(cells);
    }
    return reply.Text();
}

// The member to remove is named by the handle from the member list. A handle cannot be turned back
// into an id, so the members are hashed one after another until one matches.
std::string Kick(const Arguments& a, Connection& db) {
    const std::string& owner = a.Text(0);
    if (db.Run("SELECT 1 FROM players WHERE id = ?", {owner}).Empty()) return Code("ERROR_NotAutorized");
    const auto clan = ClanFunctions::ClanNumber(a.Text(2));
    // A malformed clan id skips the query and gets the same code as a clan that does not exist.
    const QueryResult found = clan ? db.Run("SELECT owner FROM clans WHERE id = ?", {*clan}) : QueryResult{};
    if (found.Empty()) return Code("ERROR_ClanNotExist");
    if (found.Text(0, 0) != owner) return Code("ERROR_IsNotOwner");
    // The owner is left out, so an owner who names themselves gets ERROR_WrongUserId; owners go by
    // way of Leave, which ends the clan.
    const QueryResult members = db.Run("SELECT id FROM players WHERE clan = ? AND id <> ?", {*clan, owner});
    for (size_t r = 0; r < members.rows.size(); ++r) {
        const std::string member = members.Text(r, 0);
        if (PlayerIds::Handle(a.Text(2), member) != a.Text(1)) continue;
        // The clan row first: every clan change locks it before any player row, so none can deadlock another.
        db.Run("UPDATE clans SET members = members - 1 WHERE id = ?", {*clan});
        // The clan is tested again because the member may have left since the list was read. Then
        // no row matches, and the count lowered above must be restored.
        if (db.Run("UPDATE players SET clan = NULL WHERE id = ? AND clan = ?", {member, *clan}).affected != 1)
            RollBackWith("ERROR_WrongUserId");
        return Code("DONE");
    }
    return Code("ERROR_WrongUserId");
}

std::string Join(const Arguments& a, Connection& db) {
    const std::string& player = a.Text(0);
    const QueryResult row = db.Run("SELECT clan FROM players WHERE id = ?", {player});
    if (row.Empty()) return Code("ERROR_UserNotExist");
    if (!row.IsNull(0, 0)) return Code("ERROR_UserInClan");
    const auto clan = ClanFunctions::ClanNumber(a.Text(1));
    if (!clan || db.Run("SELECT 1 FROM clans WHERE id = ?", {*clan}).Empty()) return Code("ERROR_ClanNotExist");
    // The limit is tested in the same statement that raises the count, so two players after the
    // last place cannot both take it on the strength of an earlier read. No row has changed when
    // this fails, so a plain return is enough.
    if (db.Run("UPDATE clans SET members = members + 1 WHERE id = ? AND members < ?", {*clan, Limits::ClanMembers})
            .affected != 1)
        return Code("ERROR_ClanIsFull");
    // Matches only while the player is still without a clan; if another join got in between, the
    // raised count is rolled back.
    if (db.Run("UPDATE players SET clan = ? WHERE id = ? AND clan IS NULL", {*clan, player}).affected != 1)
        RollBackWith("ERROR_UserInClan");
    return Code("DONE");
}

// A member who leaves lowers the count by one, but an owner who leaves dissolves the clan for
// everyone in it.
std::string Leave(const Arguments& a, Connection& db) {
    const std::string& player = a.Text(0);
    const QueryResult row = db.Run("SELECT clan FROM players WHERE id = ?", {player});
    if (row.Empty()) return Code("ERROR_UserNotExist");
    if (row.IsNull(0, 0)) return Code("ERROR_UserNotInClan");
    const int64_t clan = row.Integer(0, 0);
    const QueryResult owner = db.Run("SELECT owner FROM clans WHERE id = ?", {clan});
    if (owner.Empty()) return Code("ERROR_ClanNotExist");
    if (owner.Text(0, 0) == player) {
        // The clan row goes first here too, in keeping with the order noted in Kick. Then the
        // members are released, and the chat is removed by the clan's number, which is its
        // channel.
        db.Run("DELETE FROM clans WHERE id = ?", {clan});
        db.Run("UPDATE players SET clan = NULL WHERE clan = ?", {clan});
        db.Run("DELETE FROM chat WHERE channel = ?", {clan});
        return Code("DONE");
    }
    db.Run("UPDATE clans SET members = members - 1 WHERE id = ?", {clan});
    // If the player is no longer in this clan by now, the count must not stay lowered, so the
    // whole change is undone.
    if (db.Run("UPDATE players SET clan = NULL WHERE id = ? AND clan = ?", {player, clan}).affected != 1)
        RollBackWith("ERROR_UserNotInClan");
    return Code("DONE");
}

// Clan names appear as cells in other players' tables, so control characters are refused here, not
// replaced as in chat.
bool IsClanName(const std::string& name) {
    return !name.empty() && TextChecks::Utf16Length(name) <= Limits::ClanNameUnits && !TextChecks::HasControl(name);
}

// A bad name is thrown as Refused and answered 400; the other failures are codes the game receives
// in a normal reply.
std::string Create(const Arguments& a, Connection& db) {
    const std::string& player = a.Text(0);
    if (!IsClanName(a.Text(1))) throw Refused("CreateClan: the name is empty, too long or holds control characters");
    const QueryResult row = db.Run("SELECT clan FROM players WHERE id = ?", {player});
    if (row.Empty()) return Code("ERROR_UserNotExist");
    if (!row.IsNull(0, 0)) return Code("ERROR_UserInClan");
    // The count starts at 1 for the founder, whose own row is set below. A name already taken
    // inserts nothing and returns no id, so the empty result means ERROR_NameExist without a
    // separate lookup.
    const QueryResult made =
        db.Run("INSERT INTO clans (name, owner, members) VALUES (?, ?, 1) ON CONFLICT (name) DO NOTHING RETURNING id",
               {a.Text(1), player});
    if (made.Empty()) return Code("ERROR_NameExist");
    // If the player has joined a clan since the first read, the rollback also removes the clan
    // just made, which would otherwise stand without its founder.
    if (db.Run("UPDATE players SET clan = ? WHERE id = ? AND clan IS NULL", {made.Integer(0, 0), player}).affected != 1)
        RollBackWith("ERROR_UserInClan");
    return Code("DONE");
}

}  // namespace

// Reads "clan7" as 7. "7", "clan", "clan0", "clan-3" and "clan7x" give no number, and callers
// treat that as a clan that does not exist.
std::optional<int64_t> ClanFunctions::ClanNumber(const std::string& clanId) {
    if (!clanId.starts_with("clan")) return std::nullopt;
    return TextChecks::DecimalInteger(std::string_view(clanId).substr(4), 1, std::numeric_limits<int64_t>::max());
}

void ClanFunctions::Register(FunctionTable& table) {
    using Form = SqlCall::Form;
    const ArgSpec id = ArgSpec::Text(Limits::IdBytes);
    table.Add({"getMyClan", Form::SelectAllFrom, {id}}, GetMyClan, FunctionTable::Effect::Reads);
    table.Add({"getClansTop", Form::SelectAllFrom, {id, ArgSpec::Integer(-1, Limits::TopRows)}}, GetClansTop,
              FunctionTable::Effect::Reads);
    table.Add({"getClanMembers", Form::SelectAllFrom, {id}}, GetClanMembers, FunctionTable::Effect::Reads);
    // The three texts are the owner's id, the member's handle and the clan id, in that order; the
    // handle and the clan id share the length limit of a player id.
    table.Add({"kickFromClan", Form::SelectAllFrom, {id, id, id}}, Kick);
    table.Add({"JoinToClan", Form::SelectAllFrom, {id, id}}, Join);
    table.Add({"LeaveClan", Form::SelectAllFrom, {id}}, Leave);
    table.Add({"CreateClan", Form::SelectAllFrom, {id, ArgSpec::Text(Limits::ClanNameBytes)}}, Create);
}

}  // namespace tbserver
