/*
 * Turns the poll replies of the two chat channels into message lists that stay in ascending Id
 * order. A reply goes through GetMessages, which parses its rows, and then through Append, which
 * drops what is already held, sorts, trims and raises the channel's event. The lists, last ids and
 * events are static, so they outlive the panel that polls. Append does not know which clan a reply
 * belongs to, so SetClanChannel has to run before lines of another clan are added.
 */
#include "game/hangar/chat/HungarChatData.h"

#include "engine/text/CaseMapping.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace {

// The whole cell as a decimal number, or a failure for anything else.
template <class T>
T ReadNumber(const std::string& cell) {
    T value{};
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // from_chars stops at the first character it can't use without reporting an error, so "12a" is
    // caught only by the check on the end. Empty and out-of-range cells fail through the error
    // code.
    if (error != std::errc() || end != cell.data() + cell.size()) throw std::invalid_argument("not a number: " + cell);
    return value;
}

// The server writes UTC without a zone; a time with a zone keeps it.
engine::text::DateTime ReadTime(const std::string& cell) {
    using engine::text::DateTime;
    using engine::text::DateTimeKind;
    DateTime time = DateTime::Parse(cell);
    if (time.Kind() == DateTimeKind::Unspecified) time = DateTime::SpecifyKind(time, DateTimeKind::Utc);
    return time.ToLocalTime();
}

}  // namespace

std::vector<HungarChatData::ChatMessage> HungarChatData::GetMessages(const SQLCommand::Columns& columns,
                                                                     const SQLCommand::Rows& rows) {
    std::vector<ChatMessage> messages;
    if (!columns || !rows || columns->empty() || rows->empty()) return messages;
    // One column with an empty name counts as a reply without data.
    if (columns->size() == 1 && columns->front().empty()) return messages;
    std::vector<std::string> names;
    // Matching by lower-cased name leaves the server free to change the order or case of its
    // columns. Unknown columns are skipped, and a missing one leaves the field's default.
    for (const std::string& column : *columns)
        names.push_back(engine::text::ToLower(column));
    for (const auto& row : *rows) {
        // A shorter row would be read past its end below; surplus cells in a longer one are
        // ignored.
        if (row.size() < names.size()) continue;
        ChatMessage message;
        try {
            for (size_t i = 0; i < names.size(); ++i) {
                const std::string& cell = row[i];
                if (names[i] == "id")
                    message.Id = ReadNumber<int64_t>(cell);
                else if (names[i] == "name")
                    message.Name = cell;
                else if (names[i] == "sendtime")
                    message.Time = ReadTime(cell);
                else if (names[i] == "message")
                    message.Message = cell;
                else if (names[i] == "texttype")
                    message.Type = ReadNumber<int32_t>(cell);
            }
        } catch (const std::exception&) {
            // Goes on with the next row, so one unreadable number or time costs a single line and
            // not the whole reply.
            continue;
        }
        if (message.Message.empty() || message.Name.empty()) continue;
        messages.push_back(std::move(message));
    }
    return messages;
}

void HungarChatData::Append(std::vector<ChatMessage>& list, int64_t& lastId, const Event<int64_t>& changed,
                            const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    std::vector<ChatMessage> messages = GetMessages(columns, rows);
    // Two polls sent with the same last id bring the same lines: only what is newer than the newest held counts.
    std::erase_if(messages, [lastId](const ChatMessage& m) { return m.Id <= lastId; });
    if (messages.empty()) return;
    // The temporary ChatMessage serves as the comparator through its call operator. Sorting has to
    // come before unique, which removes only neighbouring duplicates; being stable, it keeps the
    // first of equal Ids in reply order.
    std::stable_sort(messages.begin(), messages.end(), ChatMessage{});
    messages.erase(std::unique(messages.begin(), messages.end(),
                               [](const ChatMessage& a, const ChatMessage& b) { return a.Id == b.Id; }),
                   messages.end());
    // What is left is newer than lastId, so adding it at the end keeps the list ascending without
    // another sort.
    list.insert(list.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    // The oldest lines go first: 990 held and 20 new make 1010, and the first 10 are erased.
    if (list.size() > static_cast<size_t>(maxMessagesCount)) list.erase(list.begin(), list.end() - maxMessagesCount);
    // lastId refers to the channel's own static field, so listeners already see the new value when
    // the event runs.
    lastId = list.back().Id;
    changed.Invoke(lastId);
}

void HungarChatData::GetCommonMessages(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    Append(CommonMessages, LastCommonId, CommonMessagesChanged, columns, rows);
}

void HungarChatData::GetClanMessages(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    Append(ClanMessages, LastClanId, ClanMessagesChanged, columns, rows);
}

void HungarChatData::SetClanChannel(const std::string& clanId) {
    if (clanId == clanChannel) return;
    clanChannel = clanId;
    const bool hadLines = !ClanMessages.empty();
    ClanMessages.clear();
    LastClanId = -1;
    // Raised after the list is emptied, and only if there were lines to take away; listeners get
    // -1.
    if (hadLines) ClanMessagesChanged.Invoke(LastClanId);
}

void HungarChatData::ResetForTests() {
    CommonMessages.clear();
    ClanMessages.clear();
    LastCommonId = -1;
    LastClanId = -1;
    CommonMessagesChanged.RemoveAllListeners();
    ClanMessagesChanged.RemoveAllListeners();
    clanChannel.clear();
}
