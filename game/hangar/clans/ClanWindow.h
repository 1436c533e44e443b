#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/server/DataBaseManager.h"
#include "game/interface/AbstractScreen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

class AnimatedButton;
class ClanJoinField;
class ClanNameField;
class ClanRow;
class ClanSearchField;
class LeaderboardPlayerWithButton;

// The clan screen: the list of clans with a name search, the members of the player's own clan or of a chosen one,
// and the join, leave or disband button. The clan tables and the player's clan are kept for the whole run, so the
// leaderboard's clan tab and the chat's clan channel read the same ones.
class ClanWindow : public Korvalde::UI::AbstractScreen {
public:
    enum class ClanWindowType : int32_t { Lock = 0, ClansList = 1, MembersList = 2, OtherMembersList = 3 };
    using Columns = DataBaseManager::Columns;
    using Rows = DataBaseManager::Rows;

    // A clan as one reply row describes it. Reading throws for a row shorter than the columns or a number that
    // does not parse; a column or a cell that is empty leaves its field as it is.
    struct ClanSnapshot {
        ClanSnapshot() = default;
        ClanSnapshot(const DataBaseManager::Row& columns, const DataBaseManager::Row& row);

        std::string Id;
        std::string Name;
        std::string Owner;
        std::string OwnerId;
        int32_t Members = 0;
        int32_t Place = 0;
        int32_t Score = 0;
    };

    // A member: the player record and the member's score and place.
    struct PlayerSnapshotWithScore : DataBaseManager::PlayerSnapshot {
        PlayerSnapshotWithScore() = default;
        PlayerSnapshotWithScore(const DataBaseManager::Row& columns, const DataBaseManager::Row& row);

        int32_t Score = 0;
        int32_t Place = 0;
    };

    ClanWindow() = default;
    ClanWindow(const ClanWindow&);

    static constexpr int32_t levelRequest = 5;
    static constexpr int32_t maxMembers = 50;

    // ---- set in the template ----
    engine::Ref<AnimatedButton> clansTab;
    engine::Ref<AnimatedButton> membersTab;
    engine::Ref<AnimatedButton> createTab;
    engine::Ref<engine::ui::Text> message;
    engine::Ref<engine::Node> connectiongDots;
    engine::Ref<ClanJoinField> clanJoinField;
    engine::Ref<ClanSearchField> searchField;
    engine::Ref<ClanNameField> clanNameField;
    engine::Color defaultFieldColor = engine::Color::White();
    engine::Color selectedFieldColor = engine::Color::White();
    engine::Ref<engine::Node> selectBorder;
    engine::Ref<engine::Node> rowsParent;

    // ---- the run's clan state ----
    static inline std::vector<PlayerSnapshotWithScore> membersList;
    static inline std::vector<ClanSnapshot> ClansList;
    static inline engine::Ref<ClanWindow> instance;
    static inline std::optional<ClanSnapshot> myClan;
    static inline std::optional<ClanSnapshot> selectedClan;
    static inline std::optional<ClanSnapshot> currentClan;

    // ---- requests; each is sent only while the player is signed in and the server answers ----
    static void GetMyClan(std::function<void()> completion = {});
    static void GetClans(int32_t count, std::function<void()> completion = {});
    static void GetMembers(const std::string& clanId);
    static void KickMemberRequest(const DataBaseManager::PlayerSnapshot& member);

    // ---- reply handlers ----
    static void MyClanHandler(const std::function<void()>& completion, const DataBaseManager::Columns& columns,
                              const DataBaseManager::Rows& rows);
    static void ClansListHandler(const std::function<void()>& completion, const DataBaseManager::Columns& columns,
                                 const DataBaseManager::Rows& rows);
    static void MembersHandler(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);
    static void KickMemberHandler(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);

    static void SetMyClan(const ClanSnapshot& clan);
    static void ResetMyClan();
    // Shows the live, active screen again in its view (or in `type`; a negative one keeps the view).
    static void ForceRefresh();
    static void ForceShow(int32_t type);

    // The action replies' first cell, when there is one.
    static std::optional<std::string> ReplyCode(const DataBaseManager::Rows& rows);
    // Both the request gate and the player id the requests carry.
    static bool CanAsk();
    // Queues the request the statement writes and logs `done`; a statement that cannot be written logs `failure`
    // and the reason, and nothing is sent.
    static void SendRequest(const std::function<std::string()>& statement, SQLCommand::ReadOver onReply,
                            const std::string& title, std::string_view done, std::string_view failure);

    // ---- the screen ----
    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    using AbstractScreen::Show;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    void Show(int32_t type);
    void CreateClan();

    ClanWindowType currentType() const { return _run->currentType; }
    const std::vector<engine::Ref<ClanRow>>& clanRows() const { return _run->clanRows; }
    const std::vector<engine::Ref<LeaderboardPlayerWithButton>>& playerRows() const { return _run->playerRows; }

    // Lends the leaderboard's clans tab the clan table and its request (the leaderboard lives below the clans).
    static void RegisterLeaderboardTab();

    // As in the run: empty tables, no clan, no screen.
    static void ResetForTests();

private:
    void DrawClans(const std::string& filter);
    void SelectClan(const ClanSnapshot& clan);
    void ShowMembers();
    void DrawMembers();
    void AskKick(const DataBaseManager::PlayerSnapshot& member);
    ClanRow* GetClanRow(size_t index);
    LeaderboardPlayerWithButton* GetLeaderboardPlayerField(size_t index);
    void HideRows();

    struct Run {
        ClanWindowType currentType = ClanWindowType::Lock;
        std::vector<engine::Ref<LeaderboardPlayerWithButton>> playerRows;
        std::vector<engine::Ref<ClanRow>> clanRows;
    };
    engine::RunTimeState<Run> _run;
};
