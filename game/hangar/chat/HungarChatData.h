#pragma once

#include "engine/text/DateTime.h"
#include "game/core/common/Event.h"
#include "game/core/server/SQLCommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The chat's messages for the whole run, per channel: the common one and the player's clan. Nothing is stored
// between runs. A reply adds only messages newer than the newest one held, so a line polled twice shows once.
class HungarChatData {
public:
    // One chat line; ordered by Id.
    struct ChatMessage {
        int64_t Id = 0;
        std::string Name;
        // The send time on the device's local clock.
        engine::text::DateTime Time;
        std::string Message;
        int32_t Type = 0;

        bool operator()(const ChatMessage& a, const ChatMessage& b) const { return a.Id < b.Id; }
    };

    static constexpr int32_t maxMessagesCount = 1000;

    static inline std::vector<ChatMessage> CommonMessages;
    static inline int64_t LastCommonId = -1;
    static inline Event<int64_t> CommonMessagesChanged;

    static inline std::vector<ChatMessage> ClanMessages;
    static inline int64_t LastClanId = -1;
    static inline Event<int64_t> ClanMessagesChanged;

    // The poll replies of the two channels.
    static void GetCommonMessages(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);
    static void GetClanMessages(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);
    // The reply's rows as messages, in reply order: unreadable rows and nameless or empty lines left out.
    static std::vector<ChatMessage> GetMessages(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);

    // The clan whose lines the clan channel holds. Another clan (or none) empties the channel, so lines of a clan
    // the player left never show beside the new one's, and its last id starts again.
    static void SetClanChannel(const std::string& clanId);
    static const std::string& ClanChannel() { return clanChannel; }

    // Empty channels, last ids of -1 and no listeners: as at the start of a run.
    static void ResetForTests();

private:
    static void Append(std::vector<ChatMessage>& list, int64_t& lastId, const Event<int64_t>& changed,
                       const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);

    static inline std::string clanChannel;
};
