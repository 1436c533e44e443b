#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/match/WorldMissionController.h"

#include <deque>
#include <string>
#include <vector>

class MapActiveObject;
namespace engine {
class Node;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace FightUI {

class TargetMessageReward;

// The objective messages of a mission battle, one at a time, with the floating reward labels over destroyed
// objects and the name plate of the aimed target. Nothing in the battle initialises it yet.
class TargetMessageController : public engine::Component {
public:
    // 0: a destroyed object; 1: an objective's progress.
    struct MessageInfo {
        int32_t type = 0;
        engine::Ref<MapActiveObject> object;
        WorldMissionController::MissionTarget* target = nullptr;
    };
    // What a message shows.
    struct MessageText {
        std::string head;
        std::string body;
        engine::Color color = engine::Color::White();
    };

    // ---- set in the template ----
    engine::Ref<engine::ui::CanvasGroup> Message;
    engine::Ref<engine::ui::CanvasGroup> Target;
    engine::Ref<engine::ui::Text> MessageHead;
    engine::Ref<engine::ui::Text> MessageBody;
    engine::Ref<engine::ui::Text> TargetName;
    engine::Ref<engine::ui::Text> MoneyCount;
    engine::Ref<engine::ui::Text> PremiumCount;
    engine::Ref<engine::ui::Text> ExpCount;
    engine::Ref<engine::Node> Money;
    engine::Ref<engine::Node> Premium;
    engine::Ref<engine::Node> Exp;
    engine::Ref<engine::ui::Image> HealthFill;
    engine::Color TargetColor{1.0f, 0.3f, 0.2f, 1.0f};
    engine::Color SecondaryColor{1.0f, 0.6f, 0.1f, 1.0f};
    engine::Color FriendlyColor{0.3f, 0.8f, 0.3f, 1.0f};
    std::vector<engine::Ref<TargetMessageReward>> Rewards;

    static constexpr float FadeTime = 0.2f;
    static constexpr float HoldTime = 1.5f;

    void Init(WorldMissionController* missionController);
    // A destroyed object: its reward label, and a message when it was a mission target.
    void ShowDestroyed(MapActiveObject* object);
    // An objective's progress.
    void ShowTarget(WorldMissionController::MissionTarget* target);
    // The name plate of the aimed object.
    void Refreshtarget(MapActiveObject* object);

    // The texts of a destroyed object's message and of an objective's progress.
    MessageText DestroyedText(const MapActiveObject& object) const;
    MessageText TargetText(const WorldMissionController::MissionTarget& target) const;
    // The objects a target counts: destroyed ones when they are to be destroyed, surviving ones when to be kept.
    static int32_t Count(const WorldMissionController::MissionTarget& target);

    size_t QueueCount() const { return _run->queue.size(); }

private:
    // The record that lists the object, primary ones first; none when no record does.
    const WorldMissionController::MissionTarget* TargetOf(const MapActiveObject& object, bool& primary) const;
    engine::Color ColorOf(const MapActiveObject& object) const;
    void Enqueue(MessageInfo info);
    engine::Routine ShowQueue();
    void Fill(const MessageInfo& info);

    struct Run {
        engine::Ref<WorldMissionController> missionController;
        std::deque<MessageInfo> queue;
        size_t nextReward = 0;
        engine::RoutineHandle showing;
        bool running = false;
    };
    engine::RunTimeState<Run> _run;
};

}  // namespace FightUI
