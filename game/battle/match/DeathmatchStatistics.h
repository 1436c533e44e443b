#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/core/common/Event.h"
#include "game/core/tables/MissionData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AnimatedButton;
class DeathmatchStatisticsElement;
class DeathmatchStatisticsTeamElement;
class ElementAnimator;
class GameController;
class MapActiveObject;
namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

// The match scoreboard (static) and its window (the component): score, damage, kills and deaths of every
// participant, the winner, and the window's five situations.
class DeathmatchStatistics : public engine::Component {
public:
    enum class StatParamType : int32_t { Score = 0, Damage = 1, Kill = 2, Death = 3 };
    enum class ShowTypeEnum : int32_t { None = 0, Result = 1, Restore = 2, Info = 3, Connect = 4 };

    // One participant's values; every type is present from the start.
    class StatParams {
    public:
        StatParams() = default;
        explicit StatParams(MapActiveObject* target);

        float Get(StatParamType type) const;
        // Ordered by score.
        bool operator<(const StatParams& other) const;

        engine::Ref<MapActiveObject> Target;
        std::map<StatParamType, float> Stats;
    };

    static constexpr const char* TemplateName = "Prefab/Game/Windows/DeathmatchStatistics";

    // ---- set in the template ----
    // The first one carries the chained callbacks.
    std::vector<engine::Ref<ElementAnimator>> ShowHideMoves;
    engine::Ref<engine::ui::Text> HeadText;
    engine::Color HeadTextDeadColor{0.9f, 0.2f, 0.15f, 1.0f};
    engine::Color HeadTextNormalColor = engine::Color::White();
    engine::Ref<AnimatedButton> NextButton;
    engine::Ref<AnimatedButton> RestoreButton;
    engine::Ref<AnimatedButton> CloseButton;
    engine::Ref<AnimatedButton> FreeRestoreButton;
    engine::Ref<engine::ui::Text> RestorePrice;
    std::vector<engine::Ref<DeathmatchStatisticsElement>> Elements;
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::Node> PlayerBorder;
    engine::Color PlayerTeam{0.2f, 0.55f, 1.0f, 1.0f};
    engine::Color EnemyTeam{1.0f, 0.3f, 0.2f, 1.0f};
    engine::Ref<engine::Node> KilledByImage;
    engine::Ref<engine::Node> RewardImage;
    std::vector<engine::Ref<DeathmatchStatisticsTeamElement>> teamElements;

    // The outcome of the result.
    bool won = false;
    // Init ran for this battle scene.
    bool initialized() const { return *_initialized; }

    // ---- the scoreboard, valid while its window lives ----
    // Compared only, never followed: each record's Target is the participant.
    static inline std::map<const MapActiveObject*, StatParams> stats;
    // The participants in insertion order.
    static inline std::vector<engine::Ref<MapActiveObject>> statsKeys;
    static inline engine::Ref<GameController> gameController;
    // A change of one of the player's values.
    static inline Event<StatParamType, float> OnParamChanged;
    // The player's last shown position on the board, -1 before the first.
    static inline int32_t playerPlace = -1;

    // ---- the window ----
    static inline engine::Ref<DeathmatchStatistics> instance;
    // A situation is showing.
    static inline bool active = false;
    static inline ShowTypeEnum showType = ShowTypeEnum::None;
    // Real time of the last match-end interstitial.
    static inline float adShowTime = 0.0f;
    // The between-battle advert the result brings; the hangar fills it in (HungarController::ShowAd).
    static inline void (*betweenBattleAdvert)() = nullptr;

    static void Init(const std::vector<MapActiveObject*>& participants, GameController* gameController);
    static void AddValue(MapActiveObject* target, StatParamType paramType, float value);
    static float GetValue(MapActiveObject* target, StatParamType paramType);
    // The player's score over the best opponent's (counted from 0).
    static float GetScoreToSecond();
    // Whether the player wins by the scoreboard; none for a mission of another kind.
    static std::optional<bool> PlayerWon(Mission::MissionType type);
    // The records, highest score first.
    static std::vector<const StatParams*> BoardOrder();
    // "1st", "2nd", "3rd", "4th", ... (Russian "1ом", "2ом", "3ем", "4ом", ...).
    static std::string PlaceText(int32_t place);

    static void ShowResult();
    static void ShowRestore();
    static void ShowInfo();
    static void ShowConnect();
    static void HideStatic();
    static void SetTimerText(float time);

    // The window in the scene, created from its template when there is none.
    static DeathmatchStatistics* FindOrCreate();

    // ---- bound to the window's buttons ----
    void Hungar();
    void Restore();
    void Hide();

    void Show(ShowTypeEnum type);
    void RefreshGrid();
    void RefreshConnectingGrid(int32_t count);

    void Awake() override;
    void OnDestroy() override;

private:
    static StatParams* Find(const MapActiveObject* target);
    // The paid restore is offered to experienced players only.
    static bool PaidRestore();
    void PrepareAnimators();
    bool HasAnimators() const;
    ElementAnimator* FirstAnimator() const;
    void ShowBetweenBattleAdvert();
    // The first animator's hide callback runs `then`; the others hide first, so that none is cut short.
    void HideAnimators(std::function<void()> then, bool onlyActive);
    void ShowOverCurrent(ShowTypeEnum type);
    void SetButtons(bool next, bool restore, bool close, bool freeRestore);
    void SetHead(const std::string& key, const engine::Color& color);
    void SetTimerShown(bool shown);
    void MoveMark(const engine::Ref<engine::Node>& mark, engine::Node* row, bool atOrigin);
    // The participant each filled row shows, in row order.
    using Rows = std::vector<const MapActiveObject*>;
    void RefreshDeathmatch(const std::vector<const StatParams*>& board, Rows& rows);
    void RefreshTeams(const std::vector<const StatParams*>& board, Rows& rows);
    // On the next free row.
    void ShowRow(Rows& rows, int32_t place, const StatParams& record, const engine::Color& color, int32_t sibling);
    void HideRowsFrom(size_t row);
    engine::Routine Connecting();
    // The final board in the log, so that a battle can be followed from outside.
    void LogBoard() const;

    engine::RunTimeState<bool> _initialized;
    engine::RunTimeState<engine::Tween> _timeSlide;
    engine::RunTimeState<engine::RoutineHandle> _connecting;
};
