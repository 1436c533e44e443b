#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

class DestroybleObject;
class MapActiveObject;
class Tavro_AIWaypointsContainer;
namespace engine {
class Node;
}

// Brings destroyed tanks back: one pending respawn per tank on game time, then the spawn point farthest from
// everybody.
class DuelRespController : public engine::Component {
public:
    engine::Ref<Tavro_AIWaypointsContainer> RespPoints;

    // Schedules the tank's respawn after `time` seconds of game time; a new request replaces a pending one.
    void Resp(DestroybleObject* tank, float time, std::function<void()> onResp);
    virtual engine::Node* GetPoint(MapActiveObject* target);
    void SetPlace(MapActiveObject* target);
    engine::Node* ChoosePoint(Tavro_AIWaypointsContainer* points);
    // Kills every pending respawn.
    void Clear();
};
