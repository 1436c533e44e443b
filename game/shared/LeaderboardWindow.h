#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/text/DateTime.h"
#include "game/core/common/Event.h"
#include "game/core/server/DataBaseManager.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/LeaderboardLeagueTop.h"
#include "game/shared/LeaderboardPlayer.h"
#include "game/shared/LeaderboardPolling.h"
#include "game/shared/LeaderboardReward.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The leaderboard screen: the weekly league with its zones and the countdown to the reset, the short league to
// come, the world and regional tops, and the top of clans. The fetched tables are process-wide, so the battle's
// league window and the hangar's league button read the weekly table the screen fetched, and hear when it arrives.
class LeaderboardWindow : public Korvalde::UI::AbstractScreen {
public:
    enum class LeaderboardShowType : int32_t { WeekLeague = 0, ShortLeague = 1, Leaderboard = 2, Clans = 3 };
    using WeekLeagueRow = DataBaseManager::PlayerSnapshotWithPlaceAndDelta;
    using TopRow = DataBaseManager::PlayerSnapshotWithPlace;

    // The clan room's side of the clans tab; the clan screen registers it (the clans live above this folder).
    struct ClansTab {
        std::function<bool()> HasClans;
        // Asks for the player's clan and the top of clans; `done` runs when the clan table has arrived.
        std::function<void(std::function<void()> done)> Request;
        // Shows the cached clans on the window's `ClansRows`, the player's own highlighted; clicks do nothing here.
        std::function<void(LeaderboardWindow&)> ShowRows;
    };
    static inline ClansTab clansTab;

    LeaderboardWindow() = default;
    LeaderboardWindow(const LeaderboardWindow&) = default;

    // ---- set in the template ----
    std::vector<engine::Ref<AnimatedButton>> Tabs;
    engine::Ref<engine::ui::Text> Message;
    engine::Ref<engine::Node> ConnectingDots;
    engine::Ref<engine::Node> TopLeaderboard;
    engine::Ref<::LeaderboardLeagueTop> LeaderboardLeagueTop;
    std::vector<engine::Ref<LeaderboardPlayer>> PlayersRows;
    std::vector<engine::Ref<LeaderboardReward>> RewardsRows;
    // Clan rows; their type lives with the clan room, which fills them (see `clansTab`).
    std::vector<engine::Ref<engine::Component>> ClansRows;
    engine::Ref<AnimatedButton> LeaderboardWorldTab;
    engine::Ref<AnimatedButton> LeaderboardLocalTab;
    engine::Ref<engine::ui::Text> WeekLeagueButtonText;
    engine::Ref<engine::ui::Image> WeekLeagueIcon;
    engine::Color DefaultFieldColor = engine::Color::White();
    engine::Color PlayerFieldColor = engine::Color::White();
    engine::Ref<engine::Node> PlayerBorder;

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    // The tab buttons.
    void Show(LeaderboardShowType type);
    void ShowLeaderboardWorld();
    void ShowLeaderboardLocal();
    // The refresh button: uploads the profile, then asks again for the open tab's table.
    void TryRefreshRequest();

    LeaderboardShowType currentType() const { return _currentType; }
    bool leaderboardLocal() const { return _leaderboardLocal; }

    void Update() override;

    // ---- the process-wide tables ----
    static void RequestWeekLeague();
    static const std::vector<WeekLeagueRow>& GetWeekLeague() { return weekLeague; }
    // The place of the first cached row whose id is the player's; -1 without a table or without such a row.
    static int32_t GetWeekLeaguePlace();
    // Replaces the cached table, reordered by place (equal places keep their order), as a weekly reply does.
    static void SetWeekLeague(std::vector<WeekLeagueRow> rows);
    // Raised with GetWeekLeaguePlace after every weekly reply that held a table.
    static inline Event<int32_t> OnLeagueGet;
    static void Reset();
    // The first Monday 03:00:00 UTC strictly after `now` (the game clock when not given).
    static engine::text::DateTime NextWeekLeagueReset();
    static engine::text::DateTime NextWeekLeagueReset(engine::text::DateTime now);

    static const std::vector<TopRow>& WorldTop() { return worldTop; }
    static const std::vector<TopRow>& LocalTop() { return localTop; }
    static bool NeedRefresh() { return needRefresh; }
    static bool LeagueReceived() { return leagueReceived; }

    // The reply handlers of the three tables.
    static void OnWeekLeagueReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);
    static void OnWorldTopReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);
    static void OnLocalTopReply(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);

    // Tables, flags and request state as at the start of a run.
    static void ResetForTests();

private:
    enum class Table { Week, World, Local, Clans };

    // Runs the tab's show; `fresh` (a show or a press, not a redraw) may ask the server again.
    void ShowTab(LeaderboardShowType type, bool fresh);
    void RefreshTabs();
    void HideRows();
    void Say(const std::string& key);
    void SetDots(bool shown);
    void WeekShow();
    void ShortShow();
    void TopShow();
    void ClansShow();
    void ShowLeagueReward(int32_t index, int32_t siblingPosition);
    // A table asked for at most once per show, and only when its polling allows it. True when the request went out.
    bool Ask(Table table);
    bool IsPlayer(const DataBaseManager::PlayerSnapshot& row) const;
    LeaderboardPlayer* GetLeaderboardPlayerField(size_t index);
    LeaderboardReward* GetLeaderboardRewardField(size_t index);

    static bool Send(Table table);
    static LeaderboardPolling& Polling(Table table);
    static void RequestLeaderboard(bool local);
    static void RequestClans();
    static double Now();
    template <class Row>
    static bool ReadTable(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows,
                          std::vector<Row>& table, const char* name);

    LeaderboardShowType _currentType = LeaderboardShowType::WeekLeague;
    bool _leaderboardLocal = false;
    std::set<Table> _askedThisShow;

    static inline bool needRefresh = false;
    static inline bool leagueReceived = false;
    static inline std::vector<TopRow> worldTop;
    static inline std::vector<TopRow> localTop;
    static inline std::string localTopRegion;
    static inline std::vector<WeekLeagueRow> weekLeague;
    static inline LeaderboardPolling weekPolling;
    static inline LeaderboardPolling worldPolling;
    static inline LeaderboardPolling localPolling;
    static inline LeaderboardPolling clansPolling;
};
