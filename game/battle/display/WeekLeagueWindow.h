#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/shared/LeaderboardWindow.h"

#include <functional>
#include <vector>

class ElementAnimator;
class LeaderboardPlayer;
namespace engine {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace FightUI {

// After the result: how the battle's experience lifts the player up the weekly league table. The player's row
// swells, slides up past every row whose weekly experience it now exceeds, the places are renumbered, and the
// continuation runs. Without a table, or without passing the row above, the continuation runs at once.
class WeekLeagueWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/Game/Windows/WeekLeagueWindow";
    static constexpr float RowHeight = 70.0f;

    // ---- set in the template ----
    // Row 0, and the model of the others.
    engine::Ref<LeaderboardPlayer> baseRow;
    engine::Color defaultFieldColor{1.0f, 1.0f, 1.0f, 0.1f};
    engine::Color playerFieldColor{1.0f, 0.8f, 0.2f, 0.35f};
    engine::Ref<engine::Node> playerBorder;
    // Holds the rows and scrolls.
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> viewport;

    static inline engine::Ref<WeekLeagueWindow> instance;
    // From the moment the window shows until its object is destroyed; further calls are ignored meanwhile.
    static inline bool showing = false;

    static void Show(float expGain, std::function<void()> onHide);

    // How long the player's row takes to climb from `currentIndex` to `nextIndex`.
    static float ClimbTime(int32_t currentIndex, int32_t nextIndex);

    LeaderboardPlayer* playerRow() const { return _run->playerRow.Get(); }
    const std::vector<engine::Ref<LeaderboardPlayer>>& Rows() const { return _run->rows; }

    void Awake() override;
    void OnDestroy() override;

private:
    static WeekLeagueWindow* FindOrCreate();
    void ShowWindow(const std::vector<LeaderboardWindow::WeekLeagueRow>& table, float newExp,
                    std::function<void()> onHide);
    void StartAnimation(int32_t currentIndex, int32_t nextIndex, std::function<void()> onHide);
    void RefreshPlaces(int32_t currentIndex, int32_t nextIndex);
    static engine::Vector3 RowPosition(int32_t index);
    void Update() override;

    struct Run {
        engine::Ref<ElementAnimator> animator;
        engine::Ref<LeaderboardPlayer> playerRow;
        float viewportHeight = 0.0f;
        std::vector<engine::Ref<LeaderboardPlayer>> rows;
        // The places the rows showed when laid out, for the renumbering.
        std::vector<int32_t> places;
        engine::Sequence climb;
    };
    engine::RunTimeState<Run> _run;
};

}  // namespace FightUI
