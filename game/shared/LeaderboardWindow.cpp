/*
 * Draws the leaderboard tabs from process-wide tables and fetches those tables from the server
 * when a tab needs them. ShowTab hides everything, then the tab's own show either draws cached
 * rows or goes through Ask and Send, where a polling object per table decides whether a request
 * may go out. Replies land in static handlers that replace the cache and raise needRefresh; the
 * next Update sees the flag and redraws the open tab. Rows and zone headers are pooled: they are
 * copied from the first one when a table outgrows them, then kept for later draws.
 */
#include "game/shared/LeaderboardWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/Price.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/ServerLeague.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/tables/LeagueList.h"
#include "game/interface/WaitPopup.h"
#include "game/shared/LeaderboardLeagueTop.h"
#include "game/shared/LeaderboardPlayer.h"
#include "game/shared/LeaderboardReward.h"

#include <algorithm>
#include <exception>
#include <utility>

ENGINE_REGISTER_COMPONENT(LeaderboardWindow)

using engine::text::DateTime;

namespace {

// Stable, so rows with equal places keep the order they arrived in: places 2, 1, 2 become 1, 2, 2
// with the two second places unswapped.
template <class Row>
void SortByPlace(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Place < b.Place; });
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ---- the screen ----

void LeaderboardWindow::Init() {
    AbstractScreen::Init();
    for (auto& tab : Tabs)
        if (tab) tab->Init();
    // Reset empties the tables for the whole process, not just for this window, and raises
    // needRefresh. The flag is lowered again right after, since nothing has been shown yet that
    // could be redrawn.
    Reset();
    needRefresh = false;
    leagueReceived = false;
}

void LeaderboardWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    ShowTab(_currentType, true);
    AbstractScreen::Show(args);
}

void LeaderboardWindow::Show(LeaderboardShowType type) {
    ShowTab(type, true);
}

// Only flips the flag that TopShow reads; the redraw goes to whichever tab is current. Being a
// fresh show, it may ask the server again.
void LeaderboardWindow::ShowLeaderboardWorld() {
    _leaderboardLocal = false;
    ShowTab(_currentType, true);
}

void LeaderboardWindow::ShowLeaderboardLocal() {
    _leaderboardLocal = true;
    ShowTab(_currentType, true);
}

// Calls Send rather than Ask, so a press is not held to one request per show, but the table's
// polling can still refuse it. The popup and the profile upload happen either way, and on the
// short league tab they are all that happens.
void LeaderboardWindow::TryRefreshRequest() {
    WaitPopup::Show(3.0f);
    DataBaseManager::SendPlayerInfo();
    switch (_currentType) {
        case LeaderboardShowType::WeekLeague:
            Send(Table::Week);
            break;
        case LeaderboardShowType::Leaderboard:
            Send(_leaderboardLocal ? Table::Local : Table::World);
            break;
        case LeaderboardShowType::Clans:
            Send(Table::Clans);
            break;
        case LeaderboardShowType::ShortLeague:
            break;
    }
}

void LeaderboardWindow::Update() {
    if (!needRefresh) return;
    // Lowered before the draw: if a reply comes back synchronously while the tab is asking, it can
    // raise the flag again and the next frame picks it up.
    needRefresh = false;
    ShowTab(_currentType, false);
}

void LeaderboardWindow::ShowTab(LeaderboardShowType type, bool fresh) {
    // A redraw after a reply never asks again: an empty answer would otherwise be asked for every frame.
    if (fresh) _askedThisShow.clear();
    // Set before RefreshTabs, which reads it to choose the pressed tab.
    _currentType = type;
    RefreshTabs();
    // Each tab's show only turns on what it uses, so whatever the previous draw left visible has
    // to go first.
    HideRows();
    switch (type) {
        case LeaderboardShowType::WeekLeague:
            WeekShow();
            break;
        case LeaderboardShowType::ShortLeague:
            ShortShow();
            break;
        case LeaderboardShowType::Leaderboard:
            TopShow();
            break;
        case LeaderboardShowType::Clans:
            ClansShow();
            break;
    }
}

// The header button is named and pictured after the player's current league, so it is refreshed on
// every draw.
void LeaderboardWindow::RefreshTabs() {
    const LeagueInfo& league = LeagueList::GetLeague(StaticData::PlayerParams.League);
    if (WeekLeagueButtonText)
        WeekLeagueButtonText->SetText(engine::text::ToUpper(Localizator::s(league.Name + "_short")));
    if (WeekLeagueIcon) WeekLeagueIcon->SetSprite(league.Icon);
    for (size_t i = 0; i < Tabs.size(); ++i) {
        if (!Tabs[i]) continue;
        // A tab's position in Tabs is its LeaderboardShowType value: 0 week, 1 short, 2
        // leaderboard, 3 clans. Reordering the template list or the enum alone would press the
        // wrong button.
        if (static_cast<int32_t>(i) == static_cast<int32_t>(_currentType))
            Tabs[i]->SetPress();
        else
            Tabs[i]->SetRelease();
    }
}

// Covers pooled rows too, so a table of 10 drawn after one of 50 leaves rows 10 to 49 hidden. The
// connecting dots are left out because every path through the tab shows sets them itself.
void LeaderboardWindow::HideRows() {
    SetShown(TopLeaderboard.Get(), false);
    if (LeaderboardLeagueTop) LeaderboardLeagueTop->GetNode()->SetActive(false);
    if (Message) Message->GetNode()->SetActive(false);
    SetShown(PlayerBorder.Get(), false);
    for (auto& row : PlayersRows)
        if (row) row->GetNode()->SetActive(false);
    for (auto& row : RewardsRows)
        if (row) row->GetNode()->SetActive(false);
    for (auto& row : ClansRows)
        if (row) row->GetNode()->SetActive(false);
}

void LeaderboardWindow::Say(const std::string& key) {
    if (!Message) return;
    Message->SetText(engine::text::ToUpper(Localizator::s(key)));
    Message->GetNode()->SetActive(true);
}

void LeaderboardWindow::SetDots(bool shown) {
    SetShown(ConnectingDots.Get(), shown);
}

// The empty check matters when nobody is signed in: an empty player id would otherwise match rows
// that carry no id.
bool LeaderboardWindow::IsPlayer(const DataBaseManager::PlayerSnapshot& row) const {
    return !row.ID.empty() && row.ID == GameCenterManager::PlayerID();
}

// Goes through three stages: no signed-in player, no table yet, and a table to draw. The countdown
// header is shown in all of them.
void LeaderboardWindow::WeekShow() {
    if (LeaderboardLeagueTop) LeaderboardLeagueTop->Show(NextWeekLeagueReset(), "weekLeague_descr");
    if (GameCenterManager::PlayerID().empty()) {
        Say("notAutorized");
        SetDots(false);
        return;
    }
    if (weekLeague.empty()) {
        // An empty table reads as still connecting until some weekly reply has come, and as an
        // error after it. The flag is read before Ask sends anything.
        Say(leagueReceived ? "get_league_error" : "connecting");
        SetDots(!leagueReceived);
        Ask(Table::Week);
        return;
    }
    needRefresh = false;
    SetDots(false);
    const bool listed =
        std::any_of(weekLeague.begin(), weekLeague.end(), [this](const WeekLeagueRow& row) { return IsPlayer(row); });
    // A table without the player is not drawn at all; HideRows has already hidden its rows, so
    // only the countdown and this message remain.
    if (!listed) {
        if (Message) {
            Message->SetText(Localizator::s("not_in_weekleague"));
            Message->GetNode()->SetActive(true);
        }
        return;
    }
    if (Message) Message->GetNode()->SetActive(false);

    // Rows 0 to 4 are the promotion zone; the demotion zone begins at row max(n - 5, 5); between them, only in
    // tables of 11 rows or more, the rows that stay.
    const size_t n = weekLeague.size();
    // The n >= 5 test keeps the unsigned subtraction from wrapping. With 20 rows demotion starts
    // at row 15; with 8 rows max(3, 5) gives 5, so rows 5 to 7 are demoted; with 4 rows the start
    // of 5 is never reached and no demotion header appears.
    const size_t demotionStart = std::max<size_t>(n >= 5 ? n - 5 : 0, 5);
    // Headers and rows share one run of sibling positions, and the promotion header takes 0. With
    // 12 rows, rows 0 to 4 get positions 1 to 5, the middle header 6, rows 5 and 6 get 7 and 8,
    // the demotion header 9, and the last five rows 10 to 14.
    int32_t sibling = 1;
    ShowLeagueReward(0, 0);
    bool playerShown = false;
    for (size_t i = 0; i < n; ++i) {
        if (n >= 11 && i == 5) ShowLeagueReward(1, sibling++);
        if (i == demotionStart) ShowLeagueReward(2, sibling++);
        const WeekLeagueRow& row = weekLeague[i];
        LeaderboardPlayer* field = GetLeaderboardPlayerField(i);
        if (!field) return;
        // There is one frame for the whole table, so only the first row with the player's id gets
        // it, together with the player's colour.
        const bool own = !playerShown && IsPlayer(row);
        playerShown = playerShown || own;
        field->Show(row.Place, row.DeltaExp, row, own ? PlayerFieldColor : DefaultFieldColor,
                    own ? PlayerBorder.Get() : nullptr);
        field->GetNode()->SetSiblingIndex(sibling++);
    }
}

// Index 0 is the promotion header, 1 the staying one, 2 the demotion one.
void LeaderboardWindow::ShowLeagueReward(int32_t index, int32_t siblingPosition) {
    const int32_t league = StaticData::PlayerParams.League;
    LeaderboardReward* header = GetLeaderboardRewardField(static_cast<size_t>(index));
    if (!header) return;
    // A zone promises what the week's result will pay: the reward row of the league the zone leads to.
    const int32_t reward = 2 - index;
    // Stays -1 when the zone leads back to the player's own league or the league is unknown; in
    // the latter case the header is still shown, with zero rewards.
    int32_t target = -1;
    int32_t coins = 0;
    int32_t crystals = 0;
    if (ServerLeague::IsKnownLeague(league, "LeaderboardWindow")) {
        const int32_t after = ServerLeague::LeagueAfter(league, reward);
        if (after != league) target = after;
        // Several prices of one currency add up; price types other than these two are left out of
        // the header.
        for (const Price& price : ServerLeague::ResultRewards(after, reward)) {
            if (price.Type == PlayerInfo::Param::Money) coins += static_cast<int32_t>(price.Value);
            if (price.Type == PlayerInfo::Param::PremiumMoney) crystals += static_cast<int32_t>(price.Value);
        }
    }
    header->Show(target, coins, crystals);
    header->GetNode()->SetSiblingIndex(siblingPosition);
}

// This tab has no table behind it, so it only shows a message and never sends a request.
void LeaderboardWindow::ShortShow() {
    Say("commingsoon");
    SetDots(false);
    needRefresh = false;
}

void LeaderboardWindow::TopShow() {
    // The window's Init only goes through Tabs, so these two inner buttons are initialised here,
    // before one is pressed and the other released.
    if (LeaderboardWorldTab) LeaderboardWorldTab->Init();
    if (LeaderboardLocalTab) LeaderboardLocalTab->Init();
    AnimatedButton* pressed = _leaderboardLocal ? LeaderboardLocalTab.Get() : LeaderboardWorldTab.Get();
    AnimatedButton* released = _leaderboardLocal ? LeaderboardWorldTab.Get() : LeaderboardLocalTab.Get();
    if (pressed) pressed->SetPress();
    if (released) released->SetRelease();
    SetShown(TopLeaderboard.Get(), true);
    if (GameCenterManager::PlayerID().empty()) {
        Say("notAutorized");
        SetDots(false);
        return;
    }
    const Table table = _leaderboardLocal ? Table::Local : Table::World;
    // The regional top is also stale when it was fetched for another region than the player's
    // present one.
    const bool needsRequest =
        _leaderboardLocal ? localTop.empty() || localTopRegion != StaticData::PlayerParams.Region : worldTop.empty();
    // Ask comes first because it is what sends the request. When it refuses, a request from an
    // earlier show may still be under way, which also counts as connecting. If neither holds and
    // the last request did not fail, the code falls through and draws what is cached.
    if (needsRequest) {
        // Once asked for in this show, the answer stands: an empty top shows as empty until the next show.
        if (Ask(table) || Polling(table).InFlight(Now())) {
            Say("connecting");
            SetDots(true);
            return;
        }
        if (Polling(table).Failed()) {
            Say("get_league_error");
            SetDots(false);
            return;
        }
    }
    needRefresh = false;
    SetDots(false);
    const std::vector<TopRow>& rows = _leaderboardLocal ? localTop : worldTop;
    bool playerShown = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        LeaderboardPlayer* field = GetLeaderboardPlayerField(i);
        if (!field) return;
        const bool own = !playerShown && IsPlayer(rows[i]);
        playerShown = playerShown || own;
        // The tops show Experience where the weekly table shows DeltaExp.
        field->Show(rows[i].Place, rows[i].Experience, rows[i], own ? PlayerFieldColor : DefaultFieldColor,
                    own ? PlayerBorder.Get() : nullptr);
    }
}

void LeaderboardWindow::ClansShow() {
    if (GameCenterManager::PlayerID().empty()) {
        Say("notAutorized");
        SetDots(false);
        return;
    }
    // Calling an empty std::function throws, so an unregistered clan screen is handled as having
    // no clans yet. RequestClans then records the request as failed.
    if (!clansTab.HasClans || !clansTab.HasClans()) {
        Say("connecting");
        SetDots(true);
        Ask(Table::Clans);
        return;
    }
    needRefresh = false;
    SetDots(false);
    if (clansTab.ShowRows) clansTab.ShowRows(*this);
}

bool LeaderboardWindow::Ask(Table table) {
    if (_askedThisShow.contains(table)) return false;
    // Marked before Send and whatever it returns: an ask that polling refuses is not retried by
    // redraws, only by the next fresh show.
    _askedThisShow.insert(table);
    return Send(table);
}

// Grows the pool by one row at a time, so callers must walk the indices upwards from 0. A null
// result, from an unset reference or a missing model, makes them stop drawing.
LeaderboardPlayer* LeaderboardWindow::GetLeaderboardPlayerField(size_t index) {
    if (index < PlayersRows.size()) return PlayersRows[index].Get();
    LeaderboardPlayer* model = PlayersRows.empty() ? nullptr : PlayersRows.front().Get();
    if (!model) {
        engine::Log::Error("LeaderboardWindow: no player row to copy");
        return nullptr;
    }
    // The player's frame may sit in the model row; copies never carry it.
    engine::Node* border = PlayerBorder.Get();
    engine::Node* borderParent = border ? border->Parent() : nullptr;
    const bool inModel = border && borderParent == model->GetNode();
    // Taken out just for the copy and put back right after; otherwise each new row would be cloned
    // with a frame of its own.
    if (inModel) border->SetParent(model->GetNode()->Parent(), false);
    LeaderboardPlayer* copy = engine::Instantiate(model, model->GetNode()->Parent());
    if (inModel) border->SetParent(model->GetNode(), false);
    PlayersRows.emplace_back(copy);
    return copy;
}

LeaderboardReward* LeaderboardWindow::GetLeaderboardRewardField(size_t index) {
    while (RewardsRows.size() <= index) {
        LeaderboardReward* model = RewardsRows.empty() ? nullptr : RewardsRows.front().Get();
        if (!model) {
            engine::Log::Error("LeaderboardWindow: no zone header to copy");
            return nullptr;
        }
        LeaderboardReward* copy = engine::Instantiate(model, model->GetNode()->Parent());
        // Copies start hidden because the loop may make headers that this table does not use. With
        // one header in the template and 8 rows, asking for index 2 creates 1 and 2, and the
        // staying header must not appear.
        copy->GetNode()->SetActive(false);
        RewardsRows.emplace_back(copy);
    }
    return RewardsRows[index].Get();
}

// ---- requests ----

double LeaderboardWindow::Now() {
    return engine::Time::RealtimeSinceStartup();
}

// Each table has its own polling, so waiting on one never holds back another. Clans leaves the
// switch to reach the final return.
LeaderboardPolling& LeaderboardWindow::Polling(Table table) {
    switch (table) {
        case Table::Week:
            return weekPolling;
        case Table::World:
            return worldPolling;
        case Table::Local:
            return localPolling;
        case Table::Clans:
            break;
    }
    return clansPolling;
}

bool LeaderboardWindow::Send(Table table) {
    LeaderboardPolling& polling = Polling(table);
    if (!polling.CanAsk(Now())) return false;
    // Recorded before the request goes out, because an answer may come within the call, as
    // RequestClans does when nothing is registered. Recorded afterwards, Sent would follow its own
    // Answered.
    polling.Sent(Now());
    switch (table) {
        case Table::Week:
            DataBaseManager::GetWeekLeague(&LeaderboardWindow::OnWeekLeagueReply);
            break;
        case Table::World:
            RequestLeaderboard(false);
            break;
        case Table::Local:
            RequestLeaderboard(true);
            break;
        case Table::Clans:
            RequestClans();
            break;
    }
    return true;
}

// Lets code without a window refresh the weekly table; polling still applies, the once-per-show
// rule does not.
void LeaderboardWindow::RequestWeekLeague() {
    Send(Table::Week);
}

// Meant to be reached through Send, which has checked and stamped the polling; a direct call would
// go out unrecorded.
void LeaderboardWindow::RequestLeaderboard(bool local) {
    if (local)
        DataBaseManager::GetTopLocal(&LeaderboardWindow::OnLocalTopReply);
    else
        DataBaseManager::GetTop(&LeaderboardWindow::OnWorldTopReply);
}

void LeaderboardWindow::RequestClans() {
    if (!clansTab.Request) {
        // Answered as a failure at once, so the request just stamped by Send does not stay open
        // with nobody to reply.
        clansPolling.Answered(false, Now());
        return;
    }
    // Captures no window, only static state is touched, so the answer may arrive after the window
    // that asked is gone.
    clansTab.Request([] {
        clansPolling.Answered(true, Now());
        needRefresh = true;
    });
}

// ---- replies ----

template <class Row>
bool LeaderboardWindow::ReadTable(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows,
                                  std::vector<Row>& table, const char* name) {
    // A reply missing its columns or rows leaves the old table in place, while a complete reply
    // with zero rows empties it.
    if (!columns || !rows) return false;
    // Read whole before the cache changes, so a bad row never leaves it half-filled.
    std::vector<Row> read;
    for (const DataBaseManager::Row& row : *rows) {
        // A row shorter than the column list is skipped without a warning; a longer one is still
        // read.
        if (row.size() < columns->size()) continue;
        try {
            // The row's constructor may throw on values it cannot read. Catching here costs that
            // one row instead of the whole table.
            read.emplace_back(*columns, row);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("LeaderboardWindow: a row of the ") + name +
                                 " cannot be read, it is skipped: " + e.what());
        }
    }
    SortByPlace(read);
    table = std::move(read);
    return true;
}

void LeaderboardWindow::OnWeekLeagueReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows) {
    // Raised even by a failed reply, since WeekShow uses it to tell waiting from having been
    // answered.
    leagueReceived = true;
    const bool received = columns && rows;
    weekPolling.Answered(received, Now());
    if (!received) return;
    ReadTable(columns, rows, weekLeague, "weekly league");
    // Raised once the new table is in the cache, so listeners can already read it through
    // GetWeekLeague.
    OnLeagueGet.Invoke(GetWeekLeaguePlace());
    if (!weekLeague.empty()) needRefresh = true;
}

void LeaderboardWindow::OnWorldTopReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows) {
    // Reported before the table is read, so that a failed reply is recorded too. An empty but
    // complete top still asks for a redraw, which replaces the connecting message.
    worldPolling.Answered(columns && rows, Now());
    if (!ReadTable(columns, rows, worldTop, "world top")) return;
    needRefresh = true;
}

void LeaderboardWindow::OnLocalTopReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows) {
    localPolling.Answered(columns && rows, Now());
    if (!ReadTable(columns, rows, localTop, "local top")) return;
    // The region is taken from the first row of the answer. An empty answer leaves the old value,
    // which does no harm because TopShow checks for an empty table first.
    if (!localTop.empty()) localTopRegion = localTop.front().PlayerParams.Region;
    needRefresh = true;
}

// ---- the tables ----

int32_t LeaderboardWindow::GetWeekLeaguePlace() {
    for (const WeekLeagueRow& row : weekLeague)
        if (row.ID == GameCenterManager::PlayerID()) return row.Place;
    return -1;
}

// Changes the cache only: neither OnLeagueGet nor needRefresh is raised, so an open window does
// not redraw because of it.
void LeaderboardWindow::SetWeekLeague(std::vector<WeekLeagueRow> rows) {
    SortByPlace(rows);
    weekLeague = std::move(rows);
}

// leagueReceived and the polling states stay as they are, so emptying the tables does not lift the
// limits on asking again.
void LeaderboardWindow::Reset() {
    worldTop.clear();
    localTop.clear();
    weekLeague.clear();
    localTopRegion.clear();
    needRefresh = true;
}

DateTime LeaderboardWindow::NextWeekLeagueReset() {
    return NextWeekLeagueReset(SynchronizedTime::Time());
}

DateTime LeaderboardWindow::NextWeekLeagueReset(DateTime now) {
    // A tick is 100 ns, so an hour is 3600 times 10,000,000 ticks.
    constexpr int64_t ticksPerHour = 36'000'000'000;
    constexpr int64_t ticksPerDay = 24 * ticksPerHour;
    const DateTime day = now.Date();
    // Counts days with Sunday as 0: Monday gives 7 % 7 = 0, Wednesday 5, Sunday 8 % 7 = 1.
    const int32_t daysToMonday = (8 - static_cast<int32_t>(day.DayOfWeek())) % 7;
    DateTime reset = day.AddTicks(daysToMonday * ticksPerDay + 3 * ticksPerHour);
    // Only matters on a Monday: at 02:00 the reset is that same day, while at 03:00 sharp or later
    // it moves on a week.
    if (reset <= now) reset = reset.AddTicks(7 * ticksPerDay);
    return reset;
}

void LeaderboardWindow::ResetForTests() {
    Reset();
    // Lowered after Reset, which raises it. The clan callbacks and the OnLeagueGet listeners are
    // dropped below, so a test that needs them must register them again.
    needRefresh = false;
    leagueReceived = false;
    weekPolling.Reset();
    worldPolling.Reset();
    localPolling.Reset();
    clansPolling.Reset();
    clansTab = {};
    OnLeagueGet.RemoveAllListeners();
}
