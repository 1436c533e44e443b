/*
 * Keeps the completion state of a mission's targets and reports changes to listeners. A change on
 * an object is traced to the record listing it, and that record goes out through
 * OnMissionProgress.
 */
#include "game/battle/match/WorldMissionController.h"

#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WorldMissionController)

bool WorldMissionController::MissionTarget::HasActiveTarget() const {
    return std::any_of(Target.begin(), Target.end(), [](const auto& object) { return object && object->isActive(); });
}

bool WorldMissionController::MissionTarget::Lists(const DestroybleObject* object) const {
    return std::any_of(Target.begin(), Target.end(), [object](const auto& listed) { return listed.Get() == object; });
}

void WorldMissionController::Init() {
    // Replacing the event drops earlier subscribers, so listeners have to subscribe after Init.
    OnMissionProgress = Event<MissionTarget*>();
    for (MissionTriggerEvent& trigger : MissionTriggers)
        trigger.Complete = false;
    for (MissionTarget& target : Targets)
        target.Completed = false;
    for (MissionTarget& target : SecondaryTargets)
        target.Completed = false;
}

void WorldMissionController::MissionStateChange(const DestroybleObject* object) {
    // Main targets are searched before secondary ones, and only the first record listing the
    // object is reported. An unlisted object raises no event.
    for (std::vector<MissionTarget>* records : {&Targets, &SecondaryTargets})
        for (MissionTarget& target : *records)
            if (target.Lists(object)) {
                MissionStateChange(target);
                return;
            }
}

void WorldMissionController::MissionStateChange(MissionTarget& target) {
    OnMissionProgress.Invoke(&target);
}
