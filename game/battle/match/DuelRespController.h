#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <functional>
#include <vector>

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
    DuelRespController() = default;
    DuelRespController(const DuelRespController&) = default;

    engine::Ref<Tavro_AIWaypointsContainer> RespPoints;

    // Schedules the tank's respawn after `time` seconds of game time, or respawns it at once when `time` is 0 or
    // less, frozen time or not; a new request replaces a pending one.
    void Resp(DestroybleObject* tank, float time, std::function<void()> onResp);
    // None (logged) when the target's spawn set holds no point.
    virtual engine::Node* GetPoint(MapActiveObject* target);
    void SetPlace(MapActiveObject* target);
    engine::Node* ChoosePoint(Tavro_AIWaypointsContainer* points);
    // Kills every pending respawn.
    void Clear();

    // A respawn of this tank is waiting.
    bool IsPending(const DestroybleObject* tank) const;

    void OnDestroy() override;

private:
    void PlayerResp(DestroybleObject* tank, const std::function<void()>& onResp);
    void BotResp(DestroybleObject* tank, const std::function<void()>& onResp);

    struct Pending {
        engine::Ref<DestroybleObject> tank;
        engine::Tween call;
        uint64_t serial = 0;
    };
    // Takes the entry out of the queue when it is still there.
    void Remove(uint64_t serial);

    engine::RunTimeState<std::vector<Pending>> queue;
    engine::RunTimeState<uint64_t> _nextSerial;
};
