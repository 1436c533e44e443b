/*
 * Shows the common and clan chats, polls the server for new lines and sends the player's own.
 * Update calls CheckMessages at an interval; the reply goes through OnPollReply into
 * HungarChatData, whose change events bring the panel back to RefreshMessages to redraw the list.
 * That data is shared and outlives the panel, so a reply can still be stored after the panel is
 * gone. One poll runs at a time, guarded by pollInFlight, and each way a request can end has to
 * clear that flag.
 */
#include "game/hangar/chat/HungarChat.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/text/Utf16.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLCommandSendOnly.h"
#include "game/core/server/SQLStatement.h"
#include "game/hangar/chat/HungarChatData.h"
#include "game/hangar/chat/HungarChatMessageController.h"
#include "game/interface/AnimatedButton.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(HungarChat)

HungarChat::HungarChat(const HungarChat&) = default;

// Polling needs a signed-in player, a verified user and a player id, since the id is part of the
// request.
bool HungarChat::CanTalk() {
    return GameCenterManager::Autorized() && DataBasePing::IsVerifiedUser() && !GameCenterManager::PlayerID().empty();
}

void HungarChat::Awake() {
    // The tabs keep the order in which the children are found, and that position is the index
    // ChooseChat works with.
    _run->tabs.clear();
    if (tabsParent)
        for (AnimatedButton* tab : tabsParent->GetComponentsInChildren<AnimatedButton>(true)) {
            tab->Init();
            _run->tabs.emplace_back(tab);
        }
    // Choosing the tab draws the messages already held; the listeners added below take care of
    // later ones.
    ChooseChat(static_cast<int32_t>(ChatType::Common));
    SetClanTabInteractable();
    HungarChatData::CommonMessagesChanged.AddListener({this, &HungarChat::RefreshMessages});
    HungarChatData::ClanMessagesChanged.AddListener({this, &HungarChat::RefreshMessages});
}

void HungarChat::OnDestroy() {
    HungarChatData::CommonMessagesChanged.RemoveListener({this, &HungarChat::RefreshMessages});
    HungarChatData::ClanMessagesChanged.RemoveListener({this, &HungarChat::RefreshMessages});
}

void HungarChat::SetClanTabInteractable() {
    // The second tab is the clan's and works only while the profile names a clan. Show repeats
    // this, because the clan may have changed since Awake.
    if (_run->tabs.size() > 1 && _run->tabs[1]) _run->tabs[1]->interactable(!StaticData::PlayerParams.Clan.empty());
}

void HungarChat::Show() {
    SetClanTabInteractable();
    ChooseChat(static_cast<int32_t>(ChatType::Common));
    // Asks at once, so an opened chat does not wait for the interval to pass.
    CheckMessages();
}

void HungarChat::ChooseChat(int32_t index) {
    for (size_t i = 0; i < _run->tabs.size(); ++i) {
        if (!_run->tabs[i]) continue;
        if (static_cast<int32_t>(i) == index)
            _run->tabs[i]->SetPress();
        else
            _run->tabs[i]->SetRelease();
    }
    // An index other than the clan's falls back to the common chat.
    _run->chatType = index == static_cast<int32_t>(ChatType::Clan) ? ChatType::Clan : ChatType::Common;
    RefreshMessages(0);
}

void HungarChat::Update() {
    // Unscaled time keeps the polling going while the game time is stopped.
    _run->checkTimer += engine::Time::UnscaledDeltaTime();
    // After a redraw the scroll is held at the bottom for two more frames, counted down here.
    if (_run->refreshScrollBar > 0) {
        if (scrollrect) scrollrect->SetVerticalNormalizedPosition(0.0f);
        --_run->refreshScrollBar;
    }
    // The timer restarts even when CheckMessages could not ask, so a player who is offline is
    // checked again after the same interval.
    if (_run->checkTimer > _run->interval) {
        CheckMessages();
        _run->checkTimer = 0.0f;
    }
}

void HungarChat::CheckMessages() {
    if (!CanTalk()) {
        if (offlineMessage) offlineMessage->SetActive(true);
        return;
    }
    if (offlineMessage) offlineMessage->SetActive(false);
    // Show, Update and slow replies can overlap; without this test a second poll could ask for the
    // same lines again.
    if (_run->pollInFlight) return;
    const bool clan = _run->chatType == ChatType::Clan;
    // The clan channel holds one clan's lines: the profile says whose.
    HungarChatData::SetClanChannel(StaticData::PlayerParams.Clan);
    // A copy of the channel travels with the request, so that the reply can be matched against the
    // clan in force when it arrives.
    const std::string channel = HungarChatData::ClanChannel();
    try {
        const std::string statement = SQLStatement::SelectAllFrom(clan ? "getclanchat" : "getcommonchat")
                                          .Integer(clan ? HungarChatData::LastClanId : HungarChatData::LastCommonId)
                                          .Text(GameCenterManager::PlayerID())
                                          .Build();
        // The type is fixed now, because the player may change tabs before the reply comes.
        const ChatType type = _run->chatType;
        // The callbacks hold a reference that can be tested, not a bare pointer, because the panel
        // may be destroyed while the request is under way.
        engine::Ref<HungarChat> self(this);
        auto command = std::make_shared<SQLCommandGetValues>(
            statement,
            [self, type, channel](const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
                OnPollReply(self, type, channel, columns, rows);
            },
            false, 2.0f, "chat");
        // A poll that never comes back (its request dropped by the queue) must not stop the chat for good.
        command->OnAbandoned = [self] {
            if (self) self->_run->pollInFlight = false;
        };
        // Set only once the statement has been built, so a failure there does not block later
        // polls, and before the hand-over, so that an early reply can still clear it.
        _run->pollInFlight = true;
        DataBaseManager::ExecuteSQLCommand(std::move(command));
    } catch (const std::exception& e) {
        engine::Log::Info("Exception: HungarChat.CheckMessages sql fail");
        engine::Log::Info(e.what());
    }
}

void HungarChat::OnPollReply(engine::Ref<HungarChat> panel, ChatType type, const std::string& clan,
                             const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    // Only the timing belongs to the panel and is skipped when it is gone. Missing columns mean
    // the request failed, and the wait doubles up to the maximum: with a base of 5 and a maximum
    // of 30 it would go 10, 20, 30 and then back to 5 after an answer.
    if (panel) {
        panel->_run->pollInFlight = false;
        // A network error or a refused request: wait longer each time, back to the rhythm at the next answer.
        panel->_run->interval = columns ? checkInterval : std::min(panel->_run->interval * 2.0f, maxCheckInterval);
    }
    if (type == ChatType::Common) {
        HungarChatData::GetCommonMessages(columns, rows);
    } else if (clan == HungarChatData::ClanChannel()) {
        HungarChatData::GetClanMessages(columns, rows);
    }
}

void HungarChat::SendMessage() {
    if (!GameCenterManager::Autorized() || !DataBasePing::IsVerifiedUser() || !inputField) return;
    // An empty line is not sent.
    if (inputField->GetText().empty()) return;
    // Cut on a character's boundary: half of a character beyond the plane would not be valid text at all.
    const std::string line = engine::text::TruncateUtf16(inputField->GetText(), maxMessageLength);
    const bool clan = _run->chatType == ChatType::Clan;
    try {
        const std::string statement = SQLStatement::SelectValue(clan ? "sendclanchat" : "sendcommonchat")
                                          .Text(GameCenterManager::PlayerID())
                                          .Text(line)
                                          .Build();
        // The line is handed over without a callback and is not added to the shown messages here.
        DataBaseManager::ExecuteSQLCommand(
            std::make_shared<SQLCommandSendOnly>(statement, SQLCommand::ReadOver{}, false, 2.0f, "chat_send"));
    } catch (const std::exception& e) {
        engine::Log::Info("Exception: HungarChat.SendMessage sql fail");
        engine::Log::Info(e.what());
    }
    inputField->SetText("");
}

// The id is there to fit the change events and is not used, so ChooseChat can pass 0. A change in
// either channel redraws the whole list of the chosen one.
void HungarChat::RefreshMessages(int64_t /*id*/) {
    if (!messageController) return;
    messageController->Show(_run->chatType == ChatType::Clan ? HungarChatData::ClanMessages
                                                             : HungarChatData::CommonMessages);
    if (scrollrect) scrollrect->SetVerticalNormalizedPosition(0.0f);
    // Lets Update repeat the scroll for two frames, which covers a list whose size settles only
    // after this call.
    _run->refreshScrollBar = 2;
}
