#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/common/Event.h"
#include "game/core/player/Price.h"

#include <cstdint>
#include <string>
#include <vector>

class DestroybleObject;
class MapActiveObject;
namespace engine {
class Collider;
}

// The objective missions of a battle scene: targets to destroy or keep alive, and trigger zones.
class WorldMissionController : public engine::Component {
public:
    class MissionTarget {
    public:
        enum class ActionType : int32_t { Destroy = 0, Save = 1 };

        // Localisation key shown by the objectives display.
        std::string Description;
        ActionType TargetAction = ActionType::Destroy;
        std::vector<engine::Ref<MapActiveObject>> Target;
        std::vector<Price> Rewards;
        bool Completed = false;

        // One of its objects is still in play.
        bool HasActiveTarget() const;
        bool Lists(const DestroybleObject* object) const;
    };

    class MissionTriggerEvent {
    public:
        enum class TriggerType : int32_t {
            DestroyBeforeEnter = 0,
            SaveUntillEnter = 1,
            DestroyBeforeExit = 2,
            SaveUntilExit = 3,
        };

        TriggerType Type = TriggerType::DestroyBeforeEnter;
        engine::Ref<DestroybleObject> Target;
        // The zone's collider.
        engine::Ref<engine::Collider> Trigger;
        bool Complete = false;
    };

    // ---- set in the scene data ----
    std::vector<MissionTarget> Targets;
    std::vector<MissionTarget> SecondaryTargets;
    std::vector<MissionTriggerEvent> MissionTriggers;

    // A target record changed state.
    Event<MissionTarget*> OnMissionProgress;

    // Clears every completion for a new match.
    void Init();
    // Raises the progress of the first record (primary ones first) that lists the object; nothing when none does.
    void MissionStateChange(const DestroybleObject* object);
    void MissionStateChange(MissionTarget& target);
};
