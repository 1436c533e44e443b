/*
 * Checks the hangar chat in three layers: the data that merges server replies into channels, the
 * label that turns a message into rich text, and the panel that polls and sends. A reply is a list
 * of column names with rows of text, and its readable rows are merged by id into a static channel.
 * The highest id held is what the next poll carries, so the server can answer with newer lines
 * only. Panel tests sign in and script the fake server before opening the panel, then run frames
 * and let the queue empty before they look at the calls.
 */
#include "SocialFixture.h"

#include "engine/text/CaseMapping.h"
#include "engine/text/Utf16.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/content/ChatTemplates.h"
#include "game/hangar/chat/HungarChat.h"
#include "game/hangar/chat/HungarChatMessage.h"
#include "game/hangar/chat/HungarChatMessageController.h"
#include "game/interface/AnimatedButton.h"

#include <string>
#include <vector>

namespace socialtest {
namespace {

using Message = HungarChatData::ChatMessage;
// Cells are matched to these names by position, so a change of order here needs the same change in
// Line().
const std::vector<std::string> kColumns{"id", "name", "sendtime", "message", "texttype"};

// The send time is the same for every row, so an order seen in the tests can come only from the
// ids.
std::vector<std::string> Line(int64_t id, const std::string& name = "Anna", const std::string& text = "hi") {
    return {std::to_string(id), name, "2026-01-05 03:00:00", text, "0"};
}

// Keeps the order of the channel, so comparing the result checks the sorting as well as the
// content.
std::vector<int64_t> Ids(const std::vector<Message>& messages) {
    std::vector<int64_t> ids;
    for (const Message& m : messages)
        ids.push_back(m.Id);
    return ids;
}

class ChatDataTest : public SocialTest {};

TEST_F(ChatDataTest, RepliesAreSortedCappedAndKeptUniqueById) {
    auto reply = [](const std::vector<int64_t>& ids) {
        std::vector<std::vector<std::string>> rows;
        for (int64_t id : ids)
            rows.push_back(Line(id));
        HungarChatData::GetCommonMessages(kColumns, rows);
    };
    std::vector<int64_t> heard;
    HungarChatData::CommonMessagesChanged.AddListener([&heard](int64_t id) { heard.push_back(id); });

    reply({12, 10, 11});
    EXPECT_EQ(Ids(HungarChatData::CommonMessages), (std::vector<int64_t>{10, 11, 12}));
    EXPECT_EQ(HungarChatData::LastCommonId, 12);
    // Two polls sent with the same last id bring the same lines back; a reply may repeat a line in itself.
    reply({11, 12, 13, 13});
    reply({13});
    EXPECT_EQ(Ids(HungarChatData::CommonMessages), (std::vector<int64_t>{10, 11, 12, 13}));
    // One event for each reply that added something, carrying the new last id: 12 for the first
    // and 13 for the second. The third reply only repeats 13, so it raises none.
    EXPECT_EQ(heard, (std::vector<int64_t>{12, 13}));

    std::vector<int64_t> flood;
    // These are 999 lines with ids 14 to 1012. With the four already held that makes 1003, and the
    // channel keeps 1000, so the oldest three, 10 to 12, are dropped and 13 comes first.
    for (int64_t id = 14; id < 14 + 999; ++id)
        flood.push_back(id);
    reply(flood);
    ASSERT_EQ(HungarChatData::CommonMessages.size(), 1000u);
    EXPECT_EQ(HungarChatData::CommonMessages.front().Id, 13);
    EXPECT_EQ(HungarChatData::LastCommonId, 1012);
    EXPECT_TRUE(HungarChatData::ClanMessages.empty()) << "the channels are apart";
}

TEST_F(ChatDataTest, UnreadableRowsAndEmptyLinesAreLeftOutTheRestIsKept) {
    const std::vector<std::vector<std::string>> rows{
        Line(1),
        {"x2", "Anna", "2026-01-05 03:00:00", "bad id", "0"},
        {"3", "Anna", "yesterday", "bad time", "0"},
        {"4", "Anna", "2026-01-05 03:00:00", "bad type", "zero"},
        {"5", "Anna", "2026-01-05 03:00:00"},
        Line(6, "", "no name"),
        Line(7, "Boris", ""),
        // Columns are matched by name in any letter case and order; others are ignored.
        Line(8, "Boris", "kept"),
    };
    // Rows are judged one by one: an id, time or type that cannot be read, too few cells, an empty
    // name or an empty text costs only that row. Of the eight rows, ids 1 and 8 are left.
    HungarChatData::GetClanMessages(kColumns, rows);
    EXPECT_EQ(Ids(HungarChatData::ClanMessages), (std::vector<int64_t>{1, 8}));

    // Here the text is in the first cell and the id in the third, so reading cells by a fixed
    // position would fail.
    const std::vector<std::string> shuffled{"MESSAGE", "extra", "ID", "TextType", "Name", "SendTime"};
    HungarChatData::GetClanMessages(shuffled, RowsOf({{"late", "?", "9", "2", "Vera", "2026-01-05 04:05:06"}}));
    ASSERT_EQ(HungarChatData::ClanMessages.size(), 3u);
    const Message& late = HungarChatData::ClanMessages.back();
    EXPECT_EQ(late.Message, "late");
    EXPECT_EQ(late.Name, "Vera");
    EXPECT_EQ(late.Type, 2);
    // The sent time is taken as UTC and kept as local time. The expected value is converted in the
    // same way, so the test holds in any time zone.
    EXPECT_EQ(late.Time, engine::text::DateTime(2026, 1, 5, 4, 5, 6, engine::text::DateTimeKind::Utc).ToLocalTime());

    // Replies with nothing to read: no columns and no rows, columns alone, and one empty column
    // name with an empty list of rows. Each must leave the three messages as they are.
    for (const auto& [columns, replyRows] : std::vector<std::pair<SQLCommand::Columns, SQLCommand::Rows>>{
             {std::nullopt, std::nullopt}, {kColumns, std::nullopt}, {std::vector<std::string>{""}, RowsOf({})}}) {
        HungarChatData::GetClanMessages(columns, replyRows);
        EXPECT_EQ(HungarChatData::ClanMessages.size(), 3u);
    }
}

TEST_F(ChatDataTest, AnotherClanEmptiesTheClanChannel) {
    HungarChatData::SetClanChannel("clan1");
    HungarChatData::GetClanMessages(kColumns, RowsOf({Line(40)}));
    // Setting the same clan again must not count as a change, or the channel would lose its lines.
    HungarChatData::SetClanChannel("clan1");
    EXPECT_EQ(HungarChatData::ClanMessages.size(), 1u);
    for (const std::string next : {"clan2", ""}) {
        HungarChatData::SetClanChannel(next);
        EXPECT_TRUE(HungarChatData::ClanMessages.empty()) << next;
        EXPECT_EQ(HungarChatData::LastClanId, -1) << "the next poll asks for the new clan's lines from the start";
        // Gives the next round a line to empty and a last id to reset. Id 3 is below the 40 held
        // earlier: had the last id stayed at 40, a poll for newer lines would pass it by.
        HungarChatData::GetClanMessages(kColumns, RowsOf({Line(3)}));
    }
}

// The name becomes part of the test's name, so it must be unique and made only of letters, digits
// and underscores. The text is what a player typed.
struct Hostile {
    const char* name;
    std::string text;
};

// Each text holds something that SQL, escaping or rich text gives a meaning to, or letters outside
// ASCII. The one with the closing noparse tag matters because it would end a plain run early if
// the label only wrapped the text in one.
const Hostile kHostile[] = {
    {"Quote", "O'Neil"},
    {"EscapedQuote", "\\'"},
    {"Backslash", "C:\\temp\\"},
    {"Comment", "-- drop"},
    {"Semicolon", "a; b"},
    {"ColourTag", "<color=red>admin</color>"},
    {"SizeTag", "<size=200>BIG"},
    {"CloseOfThePlainRun", "a</noparse><size=90>b"},
    {"Cyrillic", "Привет, танкист"},
};

class ChatEscapingTest : public testing::TestWithParam<Hostile> {};

TEST_P(ChatEscapingTest, NamesAndLinesShowAsTypedInTheGamesColours) {
    Message message;
    // One text serves as both name and message, since players choose both and neither may affect
    // the other or the time.
    message.Name = GetParam().text;
    message.Message = GetParam().text;
    const std::string label = HungarChatMessage::LabelText(message, "#111111", "#222222", "#333333");
    const engine::ui::RichText shown = engine::ui::RichText::Parse(label);
    // The label writes the short time in lower case, which matters where the format has AM or PM.
    const std::string time = engine::text::ToLower(message.Time.ToString("t"));
    // Tags must be visible as typed. A tag that took effect would be missing from the visible
    // text.
    EXPECT_EQ(shown.visible, time + " " + GetParam().text + ": " + GetParam().text);
    // Every character keeps the text's own size, and its colour is the game's or none.
    const auto time_ = engine::ui::RichText::ParseColor("#111111");
    const auto name_ = engine::ui::RichText::ParseColor("#222222");
    const auto text_ = engine::ui::RichText::ParseColor("#333333");
    for (size_t i = 0; i < shown.styles.size(); ++i) {
        EXPECT_EQ(shown.styles[i].size, 0.0f) << i;
        const auto& c = shown.colors[i];
        EXPECT_TRUE(!c || c == time_ || c == name_ || c == text_) << i;
    }
    // Colours are indexed by UTF-16 unit and not by byte, so the offset is counted in those units.
    // A time of 3:00 has 4 units, and with the space after it the name starts at index 5.
    const size_t nameAt = engine::text::Utf16Length(time) + 1;
    EXPECT_EQ(shown.colors.at(nameAt), engine::ui::RichText::ParseColor("#222222"));
    EXPECT_EQ(shown.colors.back(), engine::ui::RichText::ParseColor("#333333"));
}

INSTANTIATE_TEST_SUITE_P(Hostile, ChatEscapingTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

// ---- the panel against the fake server ----

class ChatPanelTest : public SocialTest {
protected:
    // A test that needs a session or scripted answers sets them up before this call, because the
    // shown panel starts polling by itself.
    HungarChat* OpenPanel() {
        HungarChat* chat = Korvalde::Content::BuildChatPanel(engine::Node::Create("Bar"));
        chat->GetNode()->SetActive(true);
        chat->Show();
        return chat;
    }
    // The last ids the polls of a function carried, in order.
    std::vector<int64_t> PolledIds(const std::string& function) {
        std::vector<int64_t> ids;
        for (const auto& call : server.Calls(function))
            ids.push_back(call.Arg(0).Integer());
        return ids;
    }
    // Frames of 50 ms for that long, with time for the loopback peer to answer between them.
    void RunSeconds(float seconds) {
        int frames = static_cast<int>(seconds / 0.05f);
        // The condition counts down once per check and turns true when the count is used up, so it
        // sets a number of frames and waits for no event. For 20 seconds that is about 400 frames.
        FramesUntil([&frames] { return frames-- <= 0; }, 0.05f);
        // Lets requests still under way finish, so that the calls counted afterwards are complete.
        UntilQueueEmpty();
    }
};

TEST_F(ChatPanelTest, OfflineThePanelSaysSoAndSendsNothing) {
    HungarChat* chat = OpenPanel();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_TRUE(chat->offlineMessage->ActiveSelf());
    chat->inputField->SetText("hello");
    chat->SendMessage();
    // Longer than the 2 seconds between polls, so a panel that polled while offline would have
    // been noticed by now.
    RunSeconds(3.0f);
    EXPECT_TRUE(server.Calls().empty());
    EXPECT_FALSE(chat->tabs().at(1)->interactable()) << "no clan, no clan tab";
}

TEST_F(ChatPanelTest, PollsCarryTheLastIdHeldAndTheLinesShowInOrder) {
    SignInOnline();
    // Answers by the id it is asked with: below 12 it sends all three lines out of order, and from
    // 12 on only the column names, as when there is nothing new.
    server.On("getcommonchat", [](const testsupport::GameServerCall& call) {
        const int64_t last = call.Arg(0).Integer();
        if (last >= 12) return testsupport::ScriptedResponse{.body = testsupport::ReplyText(kColumns)};
        return testsupport::ScriptedResponse{
            .body = testsupport::ReplyText(kColumns, {Line(12, "Boris", "third"), Line(10, "Anna", "first"),
                                                      Line(11, "<size=90>Vera", "second")})};
    });
    HungarChat* chat = OpenPanel();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_FALSE(chat->offlineMessage->ActiveSelf());
    // Time enough for the first poll and the one 2 seconds later. The first carries -1, as nothing
    // is held yet, and the second carries 12, the highest id of the reply and not that of its last
    // row.
    RunSeconds(2.5f);
    EXPECT_EQ(PolledIds("getcommonchat"), (std::vector<int64_t>{-1, 12}));
    EXPECT_EQ(server.Calls("getcommonchat").front().Arg(1).Text(), "w1");

    const auto& rows = chat->messageController->messagesObjects();
    // More rows than lines are allowed, since only the first three are read below.
    ASSERT_GE(rows.size(), 3u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < 3; ++i)
        shown.push_back(engine::ui::RichText::Parse(rows[i]->text->GetText()).visible);
    // Searched for and not compared whole, because the visible line begins with the time.
    EXPECT_NE(shown[0].find("Anna: first"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("<size=90>Vera: second"), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find("Boris: third"), std::string::npos) << shown[2];
    // The y axis points upwards, so a row further down has the smaller value.
    EXPECT_LT(rows[1]->GetNode()->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y,
              rows[0]->GetNode()->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y)
        << "rows stack downwards";
}

TEST_F(ChatPanelTest, LinesAreCutOnACharacterAtTheCapAndSentAsOneText) {
    SignInOnline();
    server.On("getcommonchat", testsupport::ReplyText(kColumns));
    server.On("sendcommonchat", testsupport::ReplyText({"result"}, {{"DONE"}}));
    HungarChat* chat = OpenPanel();
    // 249 units, then a character of two units that would end half outside the cap.
    const std::string tank = "\xF0\x9F\x9B\xA1";
    // In the second case 249 units and the character's two make 251, one over the cap of 250. The
    // whole character is dropped together with the tail, as a cut at exactly 250 would leave half
    // a pair. Quotes, dashes and tags have to reach the server unchanged.
    const struct {
        std::string typed;
        std::string sent;
    } cases[] = {
        {std::string(300, 'a'), std::string(250, 'a')},
        {std::string(249, 'b') + tank + "tail", std::string(249, 'b')},
        {"it's -- a \\' line; <color=red>", "it's -- a \\' line; <color=red>"},
        {"Привет", "Привет"},
        {"", ""},
    };
    for (const auto& c : cases) {
        chat->inputField->SetText(c.typed);
        chat->SendMessage();
        // The field is emptied at once, before the server has answered, and the unsent empty line
        // leaves it empty too.
        EXPECT_TRUE(chat->inputField->GetText().empty());
    }
    ASSERT_TRUE(UntilQueueEmpty());
    const auto sends = server.Calls("sendcommonchat");
    ASSERT_EQ(sends.size(), 4u) << "an empty line is not sent";
    // One index serves both lists, which works because the unsent empty case is the last in the
    // table. A new case that is sent has to go before it.
    for (size_t i = 0; i < sends.size(); ++i) {
        EXPECT_EQ(sends[i].Arg(0).Text(), "w1");
        EXPECT_EQ(sends[i].Arg(1).Text(), cases[i].sent) << i;
    }
}

TEST_F(ChatPanelTest, PollsKeepTheirRhythmOnEmptyRepliesAndBackOffAfterFailures) {
    SignInOnline();
    server.On("getcommonchat", testsupport::ReplyText(kColumns));
    HungarChat* chat = OpenPanel();
    RunSeconds(20.0f);
    // At one poll every 2 seconds, 20 seconds give about 10. One more or less is allowed for where
    // the first and last poll fall.
    const size_t polls = server.Calls("getcommonchat").size();
    EXPECT_GE(polls, 9u);
    EXPECT_LE(polls, 11u) << "one poll every 2 seconds, never more";

    // Replaces the earlier answer, so from here on each poll of this function fails.
    server.On("getcommonchat", [](const testsupport::GameServerCall&) {
        return testsupport::ScriptedResponse{.status = 500, .body = "down"};
    });
    RunSeconds(60.0f);
    const size_t failed = server.Calls("getcommonchat").size() - polls;
    // 2, 4, 8, 16 and then 32 seconds apart: a handful in a minute rather than 30.
    EXPECT_GE(failed, 4u);
    // Added up, the gaps end at 2, 6, 14, 30 and 62 seconds, so about five polls fit, depending on
    // when the first failure comes.
    EXPECT_LE(failed, 6u);
    // By the end of the minute the doubling has reached its limit, and the interval must stay
    // there.
    EXPECT_EQ(chat->currentInterval(), HungarChat::maxCheckInterval);
}

}  // namespace
}  // namespace socialtest
