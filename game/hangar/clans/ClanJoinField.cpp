/*
 * Runs the clan button from the click to the server's answer. ShowJoin or ShowLeave stores the
 * clan's snapshot and binds the action; the click reads that snapshot and sends a request through
 * ClanWindow, and the handler acts on the reply's code. Requests and handlers are static, so an
 * answer still updates the player's clan after the field is gone.
 */
#include "game/hangar/clans/ClanJoinField.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLStatement.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/PopupWindow.h"

ENGINE_REGISTER_COMPONENT(ClanJoinField)

ClanJoinField::ClanJoinField(const ClanJoinField&) = default;

namespace {

// For replies with no code or an unknown one; the second line is logged only if there is a code to
// show.
void WrongAnswer(const std::string& handler, const std::optional<std::string>& code) {
    engine::Log::Info("ERROR: ClanJoinField." + handler + " wrong anser from sql");
    if (code) engine::Log::Info(*code);
}

}  // namespace

void ClanJoinField::SetButton(void (ClanJoinField::*action)(), bool interactable, const std::string& text) {
    if (button) {
        // The same button serves joining and leaving, so the former action has to go first, or one
        // click would run both.
        button->OnClick.RemoveAllListeners();
        button->OnClick.AddListener([self = engine::Ref<ClanJoinField>(this), action] {
            // The field may be gone by the time of the click, in which case nothing happens.
            if (self) (self.Get()->*action)();
        });
        button->Init();
        button->interactable(interactable);
    }
    if (buttonText) buttonText->SetText(text);
    GetNode()->SetActive(true);
}

void ClanJoinField::ShowJoin(const ClanWindow::ClanSnapshot& clan) {
    *_clanSnapshot = clan;
    // A clan at maxMembers still shows the button, but it can't be pressed. The count is only as
    // fresh as the snapshot, so the server can still answer that the clan is full.
    SetButton(&ClanJoinField::Join, clan.Members < ClanWindow::maxMembers,
              engine::text::ToUpper(Localizator::s("join")));
}

void ClanJoinField::ShowLeave(const std::optional<ClanWindow::ClanSnapshot>& clan) {
    *_clanSnapshot = clan;
    // Without a clan the player counts as no owner: the button reads "leave", and Leave then does
    // nothing.
    const bool owner = clan && clan->OwnerId == GameCenterManager::PlayerID();
    SetButton(&ClanJoinField::Leave, true, engine::text::ToUpper(Localizator::s(owner ? "disband" : "leave")));
    if (button) button->Reset();
}

void ClanJoinField::Hide() {
    GetNode()->SetActive(false);
}

void ClanJoinField::Join() {
    if (*_clanSnapshot) JoinClanRequest(**_clanSnapshot, engine::Ref<ClanJoinField>(this));
}

void ClanJoinField::Leave() {
    if (!*_clanSnapshot) return;
    // Ownership is tested again at the click, with the same rule that chose the button's text.
    if ((*_clanSnapshot)->OwnerId != GameCenterManager::PlayerID()) {
        LeaveClanRequest();
        return;
    }
    PopupWindow::Show(
        Localizator::s("Warning!"), Localizator::s("disband_warning_message"), Localizator::s("disband"),
        Localizator::s("cancel"), 2,
        [] {
            // Captures nothing, so a confirmed disband goes out whether or not the field still
            // lives. It is the same request a member's leaving sends.
            LeaveClanRequest();
            PopupWindow::HideStatic();
        },
        nullptr);
}

void ClanJoinField::JoinClanRequest(const ClanWindow::ClanSnapshot& clan, engine::Ref<ClanJoinField> field) {
    if (!ClanWindow::CanAsk() || clan.Id.empty()) return;
    // The statement builder borrows clan by reference and so has to run before this call returns.
    // The reply handler runs later and holds its own copies of the clan and the field's reference.
    ClanWindow::SendRequest(
        [&clan] {
            return SQLStatement::SelectAllFrom("JoinToClan").Text(GameCenterManager::PlayerID()).Text(clan.Id).Build();
        },
        [field, clan](const DataBaseManager::Columns&, const DataBaseManager::Rows& rows) {
            JoinClanHandler(field, clan, rows);
        },
        "joinClan", "join clan from sql done", "Exception: ClanJoinField.JoinClanRequest sql fail");
}

// Only the player's id is sent, with no clan id, so the server has to work out which clan is meant
// and whether the player owns it.
void ClanJoinField::LeaveClanRequest() {
    if (!ClanWindow::CanAsk()) return;
    ClanWindow::SendRequest(
        [] { return SQLStatement::SelectAllFrom("LeaveClan").Text(GameCenterManager::PlayerID()).Build(); },
        [](const DataBaseManager::Columns&, const DataBaseManager::Rows& rows) { LeaveClanHandler(rows); }, "leaveClan",
        "leave clan from sql done", "Exception: ClanJoinField.LeaveClanRequest sql fail");
}

void ClanJoinField::JoinClanHandler(engine::Ref<ClanJoinField> field, const ClanWindow::ClanSnapshot& joined,
                                    const DataBaseManager::Rows& rows) {
    const auto code = ClanWindow::ReplyCode(rows);
    if (!code || code->empty()) return WrongAnswer("JoinClanHandler", code);
    if (*code == "DONE") {
        engine::Log::Info("Join to clan was successful");
        // The field's present snapshot is preferred; joined also stands in when the field lives
        // but holds none.
        ClanWindow::SetMyClan(field && field->clanSnapshot() ? *field->clanSnapshot() : joined);
        // The snapshot dates from before the join, so the clan is asked for again, with
        // ForceRefresh handed over as the callback.
        ClanWindow::GetMyClan(&ClanWindow::ForceRefresh);
    } else if (*code == "ERROR_ClanIsFull") {
        engine::Log::Info("ERROR: ClanJoinField.JoinClanHandler " + *code);
        // A full clan is the one refusal the player is told about; the other known codes are only
        // logged.
        PopupWindow::Show(Localizator::s("error"), Localizator::s("clan_full"), 1, nullptr, nullptr);
    } else if (*code == "ERROR_NotAutorized" || *code == "ERROR_UserNotExist" || *code == "ERROR_UserInClan" ||
               *code == "ERROR_ClanNotExist") {
        engine::Log::Info("ERROR: ClanJoinField.JoinClanHandler " + *code);
    } else {
        WrongAnswer("JoinClanHandler", code);
    }
}

void ClanJoinField::LeaveClanHandler(const DataBaseManager::Rows& rows) {
    const auto code = ClanWindow::ReplyCode(rows);
    if (!code || code->empty()) return WrongAnswer("LeaveClanHandler", code);
    if (*code == "DONE") {
        engine::Log::Info("Leave clan was successful");
        // The held clan is dropped before the new query, and the list of clans is opened from that
        // query's callback.
        ClanWindow::ResetMyClan();
        ClanWindow::GetMyClan(
            [] { ClanWindow::ForceShow(static_cast<int32_t>(ClanWindow::ClanWindowType::ClansList)); });
    } else if (*code == "ERROR_NotAutorized" || *code == "ERROR_UserNotExist" || *code == "ERROR_UserNotInClan" ||
               *code == "ERROR_ClanNotExist") {
        engine::Log::Info("ERROR: ClanJoinField.LeaveClanHandler " + *code);
    } else {
        // An unknown code leaves the held clan and the window as they were.
        WrongAnswer("LeaveClanHandler", code);
    }
}
