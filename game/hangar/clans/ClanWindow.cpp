/*
 * Runs the clan screen and the requests behind it. SendRequest sends each statement and a static
 * handler takes the reply; the two list handlers fill static tables and redraw the live screen if
 * its view matches. The clan list and the player's own members view ask the server and draw at
 * once from the tables already held, so rows show before the reply. The player's clan is kept in
 * myClan, the profile and the chat channel together, and the profile decides the view and the
 * tabs. Init has to collect the template rows first, since further rows are copies of the first
 * one.
 */
#include "game/hangar/clans/ClanWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/Placeholders.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/NumberText.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "game/hangar/chat/HungarChatData.h"
#include "game/hangar/chat/HungarChatMessage.h"
#include "game/hangar/clans/ClanJoinField.h"
#include "game/hangar/clans/ClanNameField.h"
#include "game/hangar/clans/ClanRow.h"
#include "game/hangar/clans/ClanSearchField.h"
#include "game/hangar/clans/CreateClanPopup.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/PopupWindow.h"
#include "game/shared/LeaderboardPlayerWithButton.h"
#include "game/shared/LeaderboardWindow.h"

#include <stdexcept>

ENGINE_REGISTER_COMPONENT(ClanWindow)

ClanWindow::ClanWindow(const ClanWindow&) = default;

namespace {

// Text shorter than the prefix simply fails to match: "cl" against "clan" compares two characters
// with four and gives false, without throwing.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// ---- reply rows ----

ClanWindow::ClanSnapshot::ClanSnapshot(const DataBaseManager::Row& columns, const DataBaseManager::Row& row) {
    if (row.size() < columns.size()) throw std::invalid_argument("clan row shorter than its columns");
    // Cells are matched to fields by column name, so the order of the columns does not matter and
    // unknown names are skipped. Columns id, name, members with the cells "clan7", "Foxes" and an
    // empty one give Id and Name and leave Members at 0. Cells beyond the last column are not
    // read.
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string& name = columns[i];
        const std::string& cell = row[i];
        if (name.empty() || cell.empty()) continue;
        if (name == "place")
            Place = NumberText::ParseInt32(cell);
        else if (name == "members")
            Members = NumberText::ParseInt32(cell);
        else if (name == "score")
            Score = NumberText::ParseInt32(cell);
        else if (name == "id")
            Id = cell;
        else if (name == "name")
            Name = cell;
        else if (name == "owner")
            Owner = cell;
        else if (name == "ownerid")
            OwnerId = cell;
    }
}

ClanWindow::PlayerSnapshotWithScore::PlayerSnapshotWithScore(const DataBaseManager::Row& columns,
                                                             const DataBaseManager::Row& row) {
    // Score and place belong to this type and are taken here; every other column goes to the
    // player record's own ReadColumn.
    ForEachCell(columns, row, [this](const std::string& name, const std::string& cell) {
        if (name == "score")
            Score = NumberText::ParseInt32(cell);
        else if (name == "place")
            Place = NumberText::ParseInt32(cell);
        else
            ReadColumn(name, cell);
    });
}

// ---- requests ----

void ClanWindow::SendRequest(const std::function<std::string()>& statement, SQLCommand::ReadOver onReply,
                             const std::string& title, std::string_view done, std::string_view failure) {
    // The statement is built inside the try and before this call returns, so callers may capture
    // their locals by reference in `statement`. `onReply` runs later and must own what it uses. An
    // exception stops here: the caller is not told, and the reply handler of a statement that
    // failed to build does not run.
    try {
        DataBaseManager::ExecuteSQLCommand(
            std::make_shared<SQLCommandGetValues>(statement(), std::move(onReply), false, 2.0f, title));
        engine::Log::Info(done);
    } catch (const std::exception& e) {
        engine::Log::Info(failure);
        engine::Log::Info(e.what());
    }
}

bool ClanWindow::CanAsk() {
    return DataBasePing::IsOnline() && GameCenterManager::Autorized() && !GameCenterManager::PlayerID().empty();
}

// Tells "no cell" (nullopt) from "a cell that is empty" (an empty string). Callers have to test
// for both before they compare the code.
std::optional<std::string> ClanWindow::ReplyCode(const DataBaseManager::Rows& rows) {
    if (!rows || rows->empty() || rows->front().empty()) return std::nullopt;
    return rows->front().front();
}

// `completion` is run by MyClanHandler, not here. When CanAsk refuses, it is dropped without being
// called, so nothing that must happen in every case may depend on it.
void ClanWindow::GetMyClan(std::function<void()> completion) {
    if (!CanAsk()) return;
    SendRequest([] { return SQLStatement::SelectAllFrom("getMyClan").Text(GameCenterManager::PlayerID()).Build(); },
                [completion](const Columns& columns, const Rows& rows) { MyClanHandler(completion, columns, rows); },
                "getMyClan", "get my clan from sql done", "Exception: ClanWindow.GetMyClan sql fail");
}

void ClanWindow::GetClans(int32_t count, std::function<void()> completion) {
    if (!CanAsk()) return;
    SendRequest(
        [count] {
            return SQLStatement::SelectAllFrom("getClansTop")
                .Text(GameCenterManager::PlayerID())
                .Integer(count)
                .Build();
        },
        [completion](const Columns& columns, const Rows& rows) { ClansListHandler(completion, columns, rows); },
        "getClans", "get clans from sql done", "Exception: ClanWindow.GetClans sql fail");
}

void ClanWindow::GetMembers(const std::string& clanId) {
    if (!CanAsk()) return;
    SendRequest([clanId] { return SQLStatement::SelectAllFrom("getClanMembers").Text(clanId).Build(); },
                &MembersHandler, "getClanMembers", "get clan members from sql done",
                "Exception: ClanWindow.GetMembers sql fail");
}

void ClanWindow::KickMemberRequest(const DataBaseManager::PlayerSnapshot& member) {
    if (!CanAsk()) return;
    const std::string clanId = currentClan ? currentClan->Id : std::string();
    // Both captures by reference hold because SendRequest calls the statement before it returns;
    // the clan is the one ShowMembers last put in currentClan.
    SendRequest(
        [&member, &clanId] {
            return SQLStatement::SelectAllFrom("kickFromClan")
                .Text(GameCenterManager::PlayerID())
                .Text(member.ID)
                .Text(clanId)
                .Build();
        },
        &KickMemberHandler, "kickFromClan", "kick member from sql done",
        "Exception: ClanWindow.KickMemberRequest sql fail");
}

// ---- replies ----

void ClanWindow::MyClanHandler(const std::function<void()>& completion, const Columns& columns, const Rows& rows) {
    // A reply without a usable first row leaves the player's clan as it was and skips
    // `completion`: a failed answer must not look like having left the clan.
    if (!columns || !rows || rows->empty() || rows->front().empty()) return;
    ClanSnapshot clan;
    try {
        clan = ClanSnapshot(*columns, rows->front());
    } catch (const std::exception&) {
        return;
    }
    if (clan.Id.empty()) return;
    // Lower case serves the comparison only; SetMyClan gets the id as it was sent. "NoClan" clears
    // the clan, "Clan12" sets it, and an id with neither form changes nothing, though `completion`
    // still runs.
    const std::string id = engine::text::ToLower(clan.Id);
    if (id == "noclan")
        ResetMyClan();
    else if (StartsWith(id, "clan"))
        SetMyClan(clan);
    if (completion) completion();
}

void ClanWindow::ClansListHandler(const std::function<void()>& completion, const Columns& columns, const Rows& rows) {
    if (!columns || !rows) return;
    std::vector<ClanSnapshot> clans;
    for (const auto& row : *rows) {
        // Each row has its own try, so one that cannot be read is dropped and the others stay. The
        // same holds for members below.
        try {
            ClanSnapshot clan(*columns, row);
            if (StartsWith(clan.Id, "clan")) clans.push_back(std::move(clan));
        } catch (const std::exception&) {
        }
    }
    // A reply with no usable row keeps the table from before, so the list does not go blank; the
    // redraw and `completion` follow in either case.
    if (!clans.empty()) ClansList = std::move(clans);
    if (instance && instance->_run->currentType == ClanWindowType::ClansList) instance->DrawClans({});
    if (completion) completion();
}

void ClanWindow::MembersHandler(const Columns& columns, const Rows& rows) {
    if (!columns || !rows) return;
    std::vector<PlayerSnapshotWithScore> members;
    for (const auto& row : *rows) {
        try {
            PlayerSnapshotWithScore member(*columns, row);
            // Only ids that begin with "w" count as members; rows with other ids are left out.
            if (StartsWith(member.ID, "w")) members.push_back(std::move(member));
        } catch (const std::exception&) {
        }
    }
    if (!members.empty()) membersList = std::move(members);
    // Only the rows: the view's own request would ask again with every answer.
    if (instance && instance->_run->currentType == ClanWindowType::MembersList) instance->DrawMembers();
}

void ClanWindow::KickMemberHandler(const Columns& /*columns*/, const Rows& rows) {
    const auto code = ReplyCode(rows);
    if (!code || code->empty()) {
        engine::Log::Info("ERROR: ClanWindow.KickMemberHandler wrong anser from sql");
        if (code) engine::Log::Info(*code);
        return;
    }
    // ForceRefresh shows the current view again. In the owner's members view that asks for the
    // list anew, and the row goes once the new list arrives. The other codes are only logged and
    // leave the screen alone.
    if (*code == "DONE") {
        engine::Log::Info("kick from clan was successful");
        ForceRefresh();
    } else if (*code == "ERROR_NotAutorized" || *code == "ERROR_WrongUserId" || *code == "ERROR_ClanNotExist" ||
               *code == "ERROR_IsNotOwner") {
        engine::Log::Info("ERROR: ClanWindow.KickMemberHandler " + *code);
    } else {
        engine::Log::Info("ERROR: ClanWindow.KickMemberHandler wrong anser from sql");
        engine::Log::Info(*code);
    }
}

// ---- the player's clan ----

void ClanWindow::SetMyClan(const ClanSnapshot& clan) {
    myClan = clan;
    StaticData::PlayerParams.Clan = clan.Id;
    StaticData::PlayerParams.ClanName = clan.Name;
    HungarChatData::SetClanChannel(clan.Id);
}

void ClanWindow::ResetMyClan() {
    myClan.reset();
    StaticData::PlayerParams.Clan.clear();
    StaticData::PlayerParams.ClanName.clear();
    HungarChatData::SetClanChannel({});
}

void ClanWindow::ForceRefresh() {
    ForceShow(-1);
}

void ClanWindow::ForceShow(int32_t type) {
    // Replies can arrive after the screen was closed or destroyed; then there is nothing to show,
    // and the next opening picks its view from the profile.
    if (!instance || !instance->GetNode()->ActiveInHierarchy()) return;
    instance->Show(type < 0 ? static_cast<int32_t>(instance->_run->currentType) : type);
}

// ---- the screen ----

void ClanWindow::Awake() {
    instance.Reset(this);
    GetMyClan();
}

void ClanWindow::OnDestroy() {
    // Clears the reference only if it still points here, so destroying one screen does not unhook
    // another that has registered since.
    if (instance == this) instance.Reset();
}

void ClanWindow::Init() {
    AbstractScreen::Init();
    // Emptied first, so a second Init does not list the same rows twice.
    _run->playerRows.clear();
    _run->clanRows.clear();
    if (rowsParent) {
        for (auto* row : rowsParent->GetComponentsInChildren<LeaderboardPlayerWithButton>(true))
            _run->playerRows.emplace_back(row);
        for (auto* row : rowsParent->GetComponentsInChildren<ClanRow>(true))
            _run->clanRows.emplace_back(row);
    }
    // The listener holds a reference that is checked on each call, because the field may announce
    // text after the screen is gone. Text changes in another view draw nothing, since clan rows
    // would then appear among the members.
    if (searchField)
        searchField->OnTextUpdate.AddListener([self = engine::Ref<ClanWindow>(this)](std::string text) {
            if (self && self->_run->currentType == ClanWindowType::ClansList) self->DrawClans(text);
        });
}

void ClanWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    GetMyClan();
    AbstractScreen::Show(args);
    const PlayerParams& profile = StaticData::PlayerParams;
    // Level is tested before clan: a level 4 player gets Lock even with a clan, while at level 5
    // an empty clan id opens the clan list and any other opens the members. The choice uses the
    // profile as it stands here.
    const ClanWindowType type = profile.Level < levelRequest ? ClanWindowType::Lock
                                : profile.Clan.empty()       ? ClanWindowType::ClansList
                                                             : ClanWindowType::MembersList;
    Show(static_cast<int32_t>(type));
}

void ClanWindow::HideRows() {
    for (auto& row : _run->playerRows)
        if (row) row->GetNode()->SetActive(false);
    for (auto& row : _run->clanRows)
        if (row) row->GetNode()->SetActive(false);
}

void ClanWindow::Show(int32_t type) {
    const auto view = static_cast<ClanWindowType>(type);
    _run->currentType = view;
    // Everything optional is switched off first, so each case below turns on only what its view
    // needs and nothing is left over from the view before.
    HideRows();
    for (engine::Node* node : {connectiongDots.Get(), selectBorder.Get()})
        if (node) node->SetActive(false);
    if (searchField) searchField->Hide();
    if (clanNameField) clanNameField->Hide();
    if (clanJoinField) clanJoinField->Hide();
    if (message) message->GetNode()->SetActive(false);

    const PlayerParams& profile = StaticData::PlayerParams;
    const bool unlocked = profile.Level >= levelRequest;
    const bool inClan = !profile.Clan.empty();
    // Level 4 shows no tab; level 5 without a clan shows the create and clans tabs; level 5 in a
    // clan shows the members and clans tabs.
    if (createTab) createTab->GetNode()->SetActive(unlocked && !inClan);
    if (membersTab) membersTab->GetNode()->SetActive(unlocked && inClan);
    if (clansTab) clansTab->GetNode()->SetActive(unlocked);
    if (clansTab && membersTab) {
        if (view == ClanWindowType::ClansList) {
            clansTab->SetPress();
            membersTab->SetRelease();
        } else {
            clansTab->SetRelease();
            membersTab->SetPress();
        }
    }

    switch (view) {
        case ClanWindowType::Lock:
            if (message) {
                message->SetText(
                    engine::text::FormatPlaceholders(Localizator::s("clan_req_level"), {std::to_string(levelRequest)}));
                message->GetNode()->SetActive(true);
            }
            break;
        case ClanWindowType::ClansList:
            // Only a player without a clan gets the search field, and the count asked for differs
            // as well: 10 in a clan, -1 outside. The draw that follows uses the table already
            // held, and ClansListHandler draws again when the reply comes.
            if (!inClan && searchField) searchField->Show();
            GetClans(inClan ? 10 : -1);
            DrawClans(searchField ? searchField->SearchPath() : std::string());
            break;
        case ClanWindowType::MembersList:
            // Dropping the selection is what makes ShowMembers take the player's own clan; the
            // case below keeps it to show the chosen one.
            selectedClan.reset();
            ShowMembers();
            break;
        case ClanWindowType::OtherMembersList:
            // Stored as MembersList because MembersHandler redraws only for that type. A later
            // ForceRefresh therefore goes through the case above and returns to the player's own
            // clan.
            _run->currentType = ClanWindowType::MembersList;
            ShowMembers();
            break;
    }
}

void ClanWindow::CreateClan() {
    CreateClanPopup::ShowStatic();
}

void ClanWindow::DrawClans(const std::string& filter) {
    for (auto& row : _run->clanRows)
        if (row) row->GetNode()->SetActive(false);
    const std::string needle = engine::text::ToLower(filter);
    // Clan i uses row i even when a filter hides others: with three clans and the second filtered
    // out, rows 0 and 2 show and row 1 stays off. The match ignores case and may be anywhere in
    // the name, and an empty filter lets every clan through.
    for (size_t i = 0; i < ClansList.size(); ++i) {
        const ClanSnapshot& clan = ClansList[i];
        if (!needle.empty() && engine::text::ToLower(clan.Name).find(needle) == std::string::npos) continue;
        ClanRow* row = GetClanRow(i);
        if (!row) continue;
        const bool mine = clan.Id == StaticData::PlayerParams.Clan;
        row->Show(clan.Place, clan.Score, clan, mine ? selectedFieldColor : defaultFieldColor,
                  mine ? selectBorder.Get() : nullptr,
                  [self = engine::Ref<ClanWindow>(this)](const ClanSnapshot& chosen) {
                      if (self) self->SelectClan(chosen);
                  });
    }
}

void ClanWindow::SelectClan(const ClanSnapshot& clan) {
    selectedClan = clan;
    // Cleared so that the members of the clan seen before are not drawn under the new name while
    // the reply is on its way. The request is made here because ShowMembers asks only for the
    // player's own clan.
    membersList.clear();
    GetMembers(clan.Id);
    Show(static_cast<int32_t>(ClanWindowType::OtherMembersList));
}

void ClanWindow::ShowMembers() {
    // Choosing one's own clan in the list counts as the own view too, so it offers leaving rather
    // than joining. For another clan the join button shows only to a player with no clan.
    const bool ownView = !selectedClan || (myClan && selectedClan->Id == myClan->Id);
    if (ownView) {
        if (clanNameField) clanNameField->Show(myClan);
        if (clanJoinField) clanJoinField->ShowLeave(myClan);
        // Before the clan's own record has been read, the id in the profile is enough to ask for
        // its members.
        GetMembers(myClan ? myClan->Id : StaticData::PlayerParams.Clan);
        currentClan = myClan;
    } else {
        if (clanNameField) clanNameField->Show(selectedClan);
        if (clanJoinField && StaticData::PlayerParams.Clan.empty()) clanJoinField->ShowJoin(*selectedClan);
        currentClan = selectedClan;
    }
    // currentClan has to be set by now: DrawMembers compares its owner with the player to decide
    // who sees the kick button.
    DrawMembers();
}

void ClanWindow::DrawMembers() {
    for (auto& row : _run->playerRows)
        if (row) row->GetNode()->SetActive(false);
    const std::string& me = GameCenterManager::PlayerID();
    const bool owner = currentClan && !me.empty() && currentClan->OwnerId == me;
    for (size_t i = 0; i < membersList.size(); ++i) {
        LeaderboardPlayerWithButton* row = GetLeaderboardPlayerField(i);
        if (!row) continue;
        const PlayerSnapshotWithScore& member = membersList[i];
        // Numbered by position in the list, from 1, and not by the member's Place.
        const int32_t place = static_cast<int32_t>(i) + 1;
        // Member lists carry handles, not ids: the player's own row is the one under the player's own name.
        const bool own = (!me.empty() && member.ID == me) || member.PlayerParams.Name == StaticData::PlayerParams.Name;
        // Tested before ownership, so an owner gets no kick button on their own row.
        if (own) {
            row->Show(place, member.Score, member, selectedFieldColor, selectBorder.Get(), {}, {});
        } else if (owner) {
            row->Show(
                place, member.Score, member, defaultFieldColor, nullptr,
                [self = engine::Ref<ClanWindow>(this)](const DataBaseManager::PlayerSnapshot& chosen) {
                    if (self) self->AskKick(chosen);
                },
                Localizator::s("kick"));
        } else {
            row->Show(place, member.Score, member, defaultFieldColor, nullptr, {}, {});
        }
    }
}

void ClanWindow::AskKick(const DataBaseManager::PlayerSnapshot& member) {
    // The name is another player's: shown as typed, never read as markup.
    const std::string text = engine::text::FormatPlaceholders(Localizator::s("realykickmember"),
                                                              {HungarChatMessage::Plain(member.PlayerParams.Name)});
    // The callback takes a copy of the member: a reply can replace membersList while the question
    // is open, and a reference into it would be left dangling.
    PopupWindow::Show(
        Localizator::s("Warning!"), text, engine::text::ToUpper(Localizator::s("kick")),
        engine::text::ToUpper(Localizator::s("cancel")), 2,
        [member] {
            KickMemberRequest(member);
            PopupWindow::HideStatic();
        },
        nullptr);
}

namespace {

// Index i of a pool, making copies of its first row as needed; the frame is taken out of the first row while it is
// copied, so no copy ever carries it.
template <class T, class Stored>
T* PoolRow(std::vector<engine::Ref<Stored>>& rows, size_t index, engine::Node* border) {
    // Copies are added until the index exists: one row and index 3 make three copies. An empty
    // pool, or one whose first row is gone, has nothing to copy and gives null, which callers must
    // check.
    while (rows.size() <= index) {
        if (rows.empty() || !rows.front()) return nullptr;
        engine::Node* first = rows.front()->GetNode();
        engine::Node* borderParent = nullptr;
        if (border && border->Parent() == first) {
            borderParent = first;
            border->SetParent(first->Parent());
        }
        engine::Node* copy = engine::Instantiate(first, first->Parent());
        if (borderParent) border->SetParent(borderParent);
        rows.emplace_back(copy->GetComponent<T>());
    }
    // The stored type may be a base of T, hence the cast; a row that is gone or of another type
    // gives null.
    return dynamic_cast<T*>(rows[index].Get());
}

}  // namespace

ClanRow* ClanWindow::GetClanRow(size_t index) {
    return PoolRow<ClanRow>(_run->clanRows, index, selectBorder.Get());
}

LeaderboardPlayerWithButton* ClanWindow::GetLeaderboardPlayerField(size_t index) {
    return PoolRow<LeaderboardPlayerWithButton>(_run->playerRows, index, selectBorder.Get());
}

void ClanWindow::RegisterLeaderboardTab() {
    // The hooks read the static tables, so the tab works with no clan screen alive. `done` travels
    // with the clan list request alone; the reply about the player's own clan does not trigger it.
    LeaderboardWindow::clansTab.HasClans = [] { return !ClansList.empty(); };
    LeaderboardWindow::clansTab.Request = [](std::function<void()> done) {
        GetMyClan();
        GetClans(10, std::move(done));
    };
    LeaderboardWindow::clansTab.ShowRows = [](LeaderboardWindow& board) {
        engine::Node* border = board.PlayerBorder.Get();
        for (size_t i = 0; i < ClansList.size(); ++i) {
            ClanRow* row = PoolRow<ClanRow>(board.ClansRows, i, border);
            // A null row ends the loop here, as a pool that cannot supply this index has no row to
            // copy for later ones either.
            if (!row) return;
            const ClanSnapshot& clan = ClansList[i];
            const bool mine = clan.Id == StaticData::PlayerParams.Clan;
            // No callback is given, so tapping a row in the leaderboard does nothing.
            row->Show(clan.Place, clan.Score, clan, mine ? board.PlayerFieldColor : board.DefaultFieldColor,
                      mine ? border : nullptr, nullptr);
        }
    };
}

void ClanWindow::ResetForTests() {
    // These are static and would otherwise carry over from one test to the next.
    membersList.clear();
    ClansList.clear();
    instance.Reset();
    myClan.reset();
    selectedClan.reset();
    currentClan.reset();
}
