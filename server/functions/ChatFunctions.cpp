/*
 * Serves the common chat and the clan chats from one chat table, told apart by a channel number.
 * Poll and Send each serve both kinds, with a flag that picks the channel, and both ask Channel
 * first, which also turns away unknown players. Send then checks the name, the length and the rate
 * before it stores a line. Its refusals are returned as codes in a normal reply, not thrown.
 */
#include "server/functions/ChatFunctions.h"

#include "server/TextChecks.h"
#include "server/functions/Limits.h"
#include "server/wire/ReplyTable.h"

#include <ctime>
#include <limits>
#include <optional>

namespace tbserver {
namespace {

// A clan's channel is its own number, and ClanNumber accepts these from 1 up, so 0 is left for the
// common channel.
constexpr int64_t kCommonChannel = 0;

// Texts of the game's message types: the viewer's own lines, others' in the common and in the clan channel.
constexpr const char* kOwnLine = "1";
constexpr const char* kCommonLine = "0";
constexpr const char* kClanLine = "2";

// "yyyy-MM-dd HH:mm:ss", UTC without a zone, which the game reads as UTC.
std::string SendTime(int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// The channel of a player: the common one, or the player's clan (none outside a clan or for an unknown id).
std::optional<int64_t> Channel(Connection& db, const std::string& player, bool clan) {
    // The player is looked up for the common channel as well, so an unknown id finds no channel
    // there either.
    const QueryResult row = db.Run("SELECT clan FROM players WHERE id = ?", {player});
    if (row.Empty()) return std::nullopt;
    if (!clan) return kCommonChannel;
    if (row.IsNull(0, 0)) return std::nullopt;
    return row.Integer(0, 0);
}

std::string Poll(const Arguments& a, Connection& db, bool clan) {
    ReplyTable reply({"id", "name", "sendtime", "message", "texttype"});
    const std::string& viewer = a.Text(1);
    const auto channel = Channel(db, viewer, clan);
    if (!channel) return reply.Text();
    const QueryResult rows =
        db.Run("SELECT id, name, sent, message, sender FROM chat WHERE channel = ? AND id > ? ORDER BY id DESC LIMIT ?",
               {*channel, a.Integer(0), Limits::ChatPoll});
    // The test reads r before lowering it, so the unsigned index ends cleanly at 0 and an empty
    // result skips the loop.
    for (size_t r = rows.rows.size(); r-- > 0;) {
        // The sender is compared first, so the viewer's own line gets the own type in the clan
        // chat too. The sender's id itself is not put in the reply.
        const char* type = rows.Text(r, 4) == viewer ? kOwnLine : clan ? kClanLine : kCommonLine;
        reply.Row({rows.Text(r, 0), rows.Text(r, 1), SendTime(rows.Integer(r, 2)), rows.Text(r, 3), type});
    }
    return reply.Text();
}

std::string Send(const Arguments& a, Connection& db, bool clan, const LeagueClock& clock) {
    auto code = [](const char* c) { return ReplyTable({"result"}).Row({c}).Text(); };
    const std::string& sender = a.Text(0);
    // A line feed or tab the game's input let through would break the line in every other player's chat.
    const std::string message = TextChecks::ControlsAsSpaces(a.Text(1));
    const auto channel = Channel(db, sender, clan);
    if (!channel) return code(clan ? "ERROR_UserNotInClan" : "ERROR_NotAutorized");
    // Channel has already found this player in the same transaction, so the row is there; what can
    // be lacking is a name, and without one the player may not write.
    const QueryResult name = db.Run("SELECT name FROM players WHERE id = ?", {sender});
    if (name.Text(0, 0).empty()) return code("ERROR_NotAutorized");
    // Measured after the controls were replaced, so a control character counts as one unit. A
    // message of nothing but spaces is not empty and passes.
    if (message.empty() || TextChecks::Utf16Length(message) > Limits::ChatUnits) return code("ERROR_TooLong");
    const int64_t now = clock.Now();
    // Counts the sender's lines over both chats, as the channel is not part of the condition.
    // Refused lines are not stored and so do not count; once ChatBurst lines lie within the
    // window, the next is refused until one grows too old.
    const QueryResult recent =
        db.Run("SELECT COUNT(*) FROM chat WHERE sender = ? AND sent > ?", {sender, now - Limits::ChatWindowSeconds});
    if (recent.Integer(0, 0) >= Limits::ChatBurst) return code("ERROR_TooFast");
    // The name is copied into the line, so a later change of name leaves lines already sent as
    // they were.
    db.Run("INSERT INTO chat (channel, sender, name, message, sent) VALUES (?, ?, ?, ?, ?)",
           {*channel, sender, name.Text(0, 0), message, now});
    return code("DONE");
}

}  // namespace

void ChatFunctions::Register(FunctionTable& table, const LeagueClock& clock) {
    using Form = SqlCall::Form;
    const ArgSpec id = ArgSpec::Text(Limits::IdBytes);
    // Polls ask for ids above this one, so -1 lets a game that holds no line yet ask from the
    // start.
    const ArgSpec lastId = ArgSpec::Integer(-1, std::numeric_limits<int64_t>::max());
    const ArgSpec line = ArgSpec::Text(Limits::ChatBytes);
    table.Add(
        {"getcommonchat", Form::SelectAllFrom, {lastId, id}},
        [](const Arguments& a, Connection& db) { return Poll(a, db, false); }, FunctionTable::Effect::Reads);
    table.Add(
        {"getclanchat", Form::SelectAllFrom, {lastId, id}},
        [](const Arguments& a, Connection& db) { return Poll(a, db, true); }, FunctionTable::Effect::Reads);
    // The handler keeps a reference to the clock, which must outlive the table.
    table.Add(
        {"sendcommonchat", Form::SelectValue, {id, line}},
        [&clock](const Arguments& a, Connection& db) { return Send(a, db, false, clock); },
        FunctionTable::Effect::Writes);
    table.Add(
        {"sendclanchat", Form::SelectValue, {id, line}},
        [&clock](const Arguments& a, Connection& db) { return Send(a, db, true, clock); },
        FunctionTable::Effect::Writes);
}

}  // namespace tbserver
