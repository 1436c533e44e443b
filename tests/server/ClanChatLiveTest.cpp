// Two players of the game against the real server on loopback: the clan screen's and the chat panel's own code,
// through the game's request queue, statement builder and reply decoding, taking turns in one process (the game
// keeps one player's state at a time, so each turn signs in as that player again).
#include "ServerProcess.h"
#include "ServerTestFixture.h"

#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Utf16.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/content/ChatTemplates.h"
#include "game/content/ClanTemplates.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "game/core/settings/Settings.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/chat/HungarChat.h"
#include "game/hangar/chat/HungarChatData.h"
#include "game/hangar/chat/HungarChatMessage.h"
#include "game/hangar/chat/HungarChatMessageController.h"
#include "game/hangar/clans/ClanJoinField.h"
#include "game/hangar/clans/ClanRow.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/hangar/clans/CreateClanPopup.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/LeaderboardPlayerWithButton.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace servertest {
namespace {

// What one player of the game keeps between turns.
struct Player {
    std::string device;
    std::string id;
    PlayerParams profile;
    std::vector<HungarChatData::ChatMessage> common, clan;
    int64_t lastCommon = -1, lastClan = -1;
};

const std::string kHostileName = "O'Neil \\' -- ; <color=red>Анна";
const std::string kOtherName = "Борис\\<size=90>";
const std::string kClanName = "Wolves' <b>Den</b> --;";

class ClanChatLiveTest : public testsupport::EngineTest, public testing::WithParamInterface<Backend> {
protected:
    ClanChatLiveTest() : saved(Korvalde::Content::Settings::Current()) {
        engine::Screen::SetResolution(1080, 1920, true);
        engine::Application::SetVersion("1.2.2");
        Reset();
        Korvalde::SavePrefs::StartForTests();
        PlayerInfo::Init();
        Korvalde::Content::RegisterClanTemplates(Res());
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
    }
    ~ClanChatLiveTest() override {
        Reset();
        Korvalde::SavePrefs::ResetForTests();
        Korvalde::Content::Settings::Current() = saved;
    }
    static void Reset() {
        DataBaseManager::ResetForTests();
        GameCenterManager::ResetForTests();
        DataBasePing::ResetForTests();
        ClanWindow::ResetForTests();
        HungarChatData::ResetForTests();
        CreateClanPopup::instance.Reset();
        Korvalde::UI::ScreenController::ResetForTests();
    }

    void PointAt(const ServerProcess& server) {
        auto& settings = Korvalde::Content::Settings::Current();
        settings.GameServerAddress = "http://127.0.0.1:" + std::to_string(server.GamePort()) + "/";
        settings.TimeServerAddress = "http://127.0.0.1:" + std::to_string(server.TimePort()) + "/timestamp.php";
    }

    // Frames, with time for the server to answer between them, until nothing is in flight or waiting.
    bool Settle() {
        for (int i = 0; i < 3000; ++i) {
            if (!DataBaseManager::CurrentCommand() && DataBaseManager::QueuedCount() == 0) return true;
            Rt().Tick(1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Frames for that long on the virtual clock, then until the server has answered.
    void Pass(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
            Rt().Tick(1.0f / 30.0f);
        EXPECT_TRUE(Settle());
    }
    // A statement through the game's queue; the reply as the game read it.
    std::pair<SQLCommand::Columns, SQLCommand::Rows> Ask(const std::string& statement) {
        std::pair<SQLCommand::Columns, SQLCommand::Rows> reply;
        DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(
            statement, [&reply](const SQLCommand::Columns& c, const SQLCommand::Rows& r) {
                reply = {c, r};
            }));
        EXPECT_TRUE(Settle());
        return reply;
    }

    // The player's turn: signed in with the game's own sign-in handler, the player's own state back in place.
    void TurnOf(Player& player) {
        if (current) {
            current->profile = StaticData::PlayerParams;
            current->common = HungarChatData::CommonMessages;
            current->clan = HungarChatData::ClanMessages;
            current->lastCommon = HungarChatData::LastCommonId;
            current->lastClan = HungarChatData::LastClanId;
        }
        if (chat) engine::Destroy(chat->GetNode());
        if (clanScreen) engine::Destroy(clanScreen->GetNode());
        Rt().Tick(1.0f / 30.0f);
        Reset();
        DataBaseManager::InitDataBase({});
        DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(
            SQLStatement::SelectAllFrom("Login").Text("").Text(player.device).Text("deviceid").Build(),
            &GameCenterManager::OnKorvaldeAuthenticate));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(GameCenterManager::Autorized());
        DataBasePing::GameCenterAutorized();
        player.id = GameCenterManager::PlayerID();
        StaticData::PlayerParams = player.profile;
        HungarChatData::CommonMessages = player.common;
        HungarChatData::ClanMessages = player.clan;
        HungarChatData::LastCommonId = player.lastCommon;
        HungarChatData::LastClanId = player.lastClan;
        HungarChatData::SetClanChannel(player.profile.Clan);
        current = &player;
        // The chat sits on the hangar's bottom bar, a screen of its own under the clan screen.
        engine::Node* bar = engine::Node::Create("Bar");
        Korvalde::UI::Layout::ScreenRoot(*bar, 10);
        chat = Korvalde::Content::BuildChatPanel(bar);
        chat->GetNode()->SetActive(true);
        chat->Show();
        clanScreen = Res().Instantiate("Screens/ClanWindow")->GetComponent<ClanWindow>();
        clanScreen->Init();
        clanScreen->Show(Korvalde::UI::ScreenArgs{});
        ASSERT_TRUE(Settle());
    }

    void Say(const std::string& line, int32_t channel) {
        chat->ChooseChat(channel);
        chat->inputField->SetText(line);
        chat->SendMessage();
        ASSERT_TRUE(Settle());
    }
    // Polls a channel until nothing new comes.
    const std::vector<HungarChatData::ChatMessage>& Read(int32_t channel) {
        chat->ChooseChat(channel);
        chat->CheckMessages();
        EXPECT_TRUE(Settle());
        return channel == 1 ? HungarChatData::ClanMessages : HungarChatData::CommonMessages;
    }
    // What the chat list shows, row by row, as the player sees it.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> lines;
        const auto& rows = chat->messageController->messagesObjects();
        for (int32_t i = 0; i < chat->messageController->messagesCount(); ++i)
            lines.push_back(engine::ui::RichText::Parse(rows[static_cast<size_t>(i)]->text->GetText()).visible);
        return lines;
    }
    // With TB_SOCIAL_PICTURES naming a folder, the screen goes there as a picture to look at.
    static void Picture(const std::string& name) {
        const char* folder = std::getenv("TB_SOCIAL_PICTURES");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        engine::Png::WriteFile(std::filesystem::path(folder) / (name + ".png"), engine::ScreenCapture::ReadScreen(),
                               false);
    }

    Korvalde::Content::Settings saved;
    Player* current = nullptr;
    HungarChat* chat = nullptr;
    ClanWindow* clanScreen = nullptr;
};

TEST_P(ClanChatLiveTest, TwoPlayersFoundAndJoinAClanTalkInBothChannelsAndTheOwnerExpels) {
    TestDatabase database(GetParam());
    if (database.Address().empty()) GTEST_SKIP() << database.SkipReason();
    ServerProcess server(database.Address());
    PointAt(server);

    Player anna;
    anna.device = "device-anna";
    anna.profile.Name = kHostileName;
    anna.profile.Level = 6;
    anna.profile.Region = "ru";
    Player boris;
    boris.device = "device-boris";
    boris.profile.Name = kOtherName;
    boris.profile.Level = 5;
    boris.profile.Region = "us";

    // Both sign in and upload their profiles; the server holds their names exactly.
    for (Player* p : {&anna, &boris}) {
        TurnOf(*p);
        DataBaseManager::SendPlayerInfo();
        ASSERT_TRUE(Settle());
    }

    // Anna founds a clan with a hostile name, paying for it once.
    TurnOf(anna);
    PlayerInfo::Set(PlayerInfo::Param::Money, 10500.0f);
    CreateClanPopup::CreateClanRequest(kClanName);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 500.0f);
    ASSERT_TRUE(ClanWindow::myClan.has_value());
    EXPECT_EQ(ClanWindow::myClan->Name, kClanName);
    EXPECT_EQ(ClanWindow::myClan->OwnerId, anna.id);
    EXPECT_EQ(StaticData::PlayerParams.ClanName, kClanName);
    const std::string clanId = ClanWindow::myClan->Id;
    // The same name a second time is the server's to refuse, and the price comes back.
    CreateClanPopup::CreateClanRequest(kClanName);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 500.0f);

    // Boris finds it in the list by its exact name and joins.
    TurnOf(boris);
    EXPECT_EQ(clanScreen->currentType(), ClanWindow::ClanWindowType::ClansList);
    const auto found = std::find_if(ClanWindow::ClansList.begin(), ClanWindow::ClansList.end(),
                                    [](const ClanWindow::ClanSnapshot& c) { return c.Name == kClanName; });
    ASSERT_NE(found, ClanWindow::ClansList.end());
    EXPECT_EQ(found->Id, clanId);
    EXPECT_NE(found->OwnerId, anna.id) << "another player's id never reaches Boris";
    // As a player does it: the clan's row, its members, the join button.
    const auto& rows = clanScreen->clanRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
        return r && r->GetNode()->ActiveSelf() && r->clanSnapshot().Name == kClanName;
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)->name->GetText(), kClanName);
    (*row)->Click();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(clanScreen->clanJoinField->GetNode()->ActiveSelf());
    clanScreen->clanJoinField->Join();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StaticData::PlayerParams.Clan, clanId);
    EXPECT_EQ(clanScreen->currentType(), ClanWindow::ClanWindowType::MembersList);

    // Boris cannot act on Anna's clan: expelling its owner is refused.
    ASSERT_TRUE(Settle());
    ASSERT_EQ(ClanWindow::membersList.size(), 2u);
    const auto owner = std::find_if(ClanWindow::membersList.begin(), ClanWindow::membersList.end(),
                                    [](const auto& m) { return m.PlayerParams.Name == kHostileName; });
    ASSERT_NE(owner, ClanWindow::membersList.end());
    ClanWindow::KickMemberRequest(*owner);
    ASSERT_TRUE(Settle());
    const auto said = log.Lines();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const auto& l) {
        return l.text == "ERROR: ClanWindow.KickMemberHandler ERROR_IsNotOwner";
    }));

    // Lines in both channels: quotes, backslashes, comments, markup, Cyrillic, a line at the cap with a character
    // of two units across it, a line feed the server turns into a blank.
    const std::string atCap = std::string(249, 'z') + "\xF0\x9F\x9B\xA1";
    const std::vector<std::pair<std::string, std::string>> lines{
        {"it's \\' -- ; <color=red>fake</color>", "it's \\' -- ; <color=red>fake</color>"},
        {"Привет, <size=200>клан", "Привет, <size=200>клан"},
        {atCap, std::string(249, 'z')},
        {"two\nlines", "two lines"},
    };
    for (const auto& [typed, sent] : lines)
        Say(typed, 0);
    Say("clan only: </noparse><b>x", 1);

    // Anna reads both channels: Boris's lines and name come back exactly and show as typed.
    TurnOf(anna);
    const auto& common = Read(0);
    ASSERT_EQ(common.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(common[i].Message, lines[i].second) << i;
        EXPECT_EQ(common[i].Name, kOtherName);
        EXPECT_EQ(common[i].Type, 0);
    }
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), lines.size());
    EXPECT_NE(shown[0].find(kOtherName + ": " + lines[0].second), std::string::npos) << shown[0];
    Say("welcome, " + kOtherName, 0);
    Read(0);
    EXPECT_EQ(HungarChatData::CommonMessages.back().Type, 1) << "the player's own line";
    const auto& clanLines = Read(1);
    ASSERT_EQ(clanLines.size(), 1u);
    EXPECT_EQ(clanLines[0].Message, "clan only: </noparse><b>x");
    EXPECT_EQ(clanLines[0].Type, 2);
    EXPECT_NE(ShownLines().at(0).find(kOtherName + ": clan only: </noparse><b>x"), std::string::npos);
    Say("Добро пожаловать", 1);
    Read(1);
    // The chat alone on screen, once the earlier popups are gone.
    PopupWindow::HideStatic();
    clanScreen->GetNode()->SetActive(false);
    Pass(4.0f);
    Read(0);
    Pass(0.2f);
    Picture("chat-two-players");
    clanScreen->GetNode()->SetActive(true);

    // Anna, the owner, sees her clan with both members and expels Boris.
    clanScreen->Show(static_cast<int32_t>(ClanWindow::ClanWindowType::MembersList));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(ClanWindow::membersList.size(), 2u);
    // Her own row has no expel button, Boris's has.
    for (const auto& row : clanScreen->playerRows()) {
        if (row && row->GetNode()->ActiveSelf()) {
            EXPECT_EQ(row->button->GetNode()->ActiveSelf(), row->playerSnapshot().PlayerParams.Name == kOtherName);
        }
    }
    chat->GetNode()->SetActive(false);
    Pass(1.0f);
    Picture("clan-members");
    const auto other = std::find_if(ClanWindow::membersList.begin(), ClanWindow::membersList.end(),
                                    [](const auto& m) { return m.PlayerParams.Name == kOtherName; });
    ASSERT_NE(other, ClanWindow::membersList.end());
    ClanWindow::KickMemberRequest(*other);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ClanWindow::membersList.size(), 1u);

    // Boris is out: no clan, and the clan channel he held is gone with it.
    TurnOf(boris);
    EXPECT_TRUE(StaticData::PlayerParams.Clan.empty());
    EXPECT_TRUE(HungarChatData::ClanMessages.empty());
    chat->Show();
    EXPECT_FALSE(chat->tabs().at(1)->interactable()) << "at the next opening the clan tab is off";

    // A statement outside the server's list of functions gets no rows.
    const auto refused = Ask("SELECT * FROM players");
    EXPECT_FALSE(refused.first.has_value());
}

INSTANTIATE_TEST_SUITE_P(Backends, ClanChatLiveTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace servertest
