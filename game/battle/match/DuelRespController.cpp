#include "game/battle/match/DuelRespController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER_COMPONENT(DuelRespController)

namespace {

// Beyond this distance from every tank a spawn point is as good as the farthest one.
constexpr float kFarDistance = 300.0f;
// Points whose distances differ by no more than this are drawn between.
constexpr float kTieDistance = 1.0f;

}  // namespace

void DuelRespController::Resp(DestroybleObject* tank, float time, std::function<void()> onResp) {
    if (!tank) return;
    auto& pending = *queue;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->tank.Get() != tank) continue;
        it->call.Kill();
        pending.erase(it);
        break;
    }

    const bool player = tank->Type == DestroybleObject::ObjectType::CurrentPlayer;
    if (!player && !tank->GetComponent<TankDuelist>()) return;

    // A respawn due now comes now, not on the clock: at the level's start game time is frozen until the waiting
    // window ends, and a tank queued for then would stand where its template put it (every bot at the map's
    // centre) through every frame before, and through the first physics step after.
    if (time <= 0.0f) {
        if (player)
            PlayerResp(tank, onResp);
        else
            BotResp(tank, onResp);
        return;
    }

    const uint64_t serial = ++*_nextSerial;
    engine::Ref<DestroybleObject> target(tank);
    // The owner is this controller, so leaving the scene (or a kill of every tween) drops the call with it.
    engine::Tween call = engine::Tweens::DelayedCall(engine::Ref<engine::Object>(this), time,
                                                     [this, serial, target, player, onResp = std::move(onResp)] {
                                                         Remove(serial);
                                                         DestroybleObject* tank = target.Get();
                                                         if (!tank) return;
                                                         if (player)
                                                             PlayerResp(tank, onResp);
                                                         else
                                                             BotResp(tank, onResp);
                                                     });
    pending.push_back({target, call, serial});
}

void DuelRespController::PlayerResp(DestroybleObject* tank, const std::function<void()>& onResp) {
    if (!GameController::isGame) return;
    FightUI::FightUI* display = WorldController::FightUi.Get();
    if (display) display->PlayerReInit();
    SetPlace(dynamic_cast<MapActiveObject*>(tank));
    if (display && display->CameraControll) display->CameraControll->Reset();
    if (onResp) onResp();
}

void DuelRespController::BotResp(DestroybleObject* tank, const std::function<void()>& onResp) {
    if (!GameController::isGame) return;
    auto* duelist = tank->GetComponent<TankDuelist>();
    if (!duelist) return;
    duelist->ReInit();
    SetPlace(duelist->mapActiveObject());
    if (onResp) onResp();
}

void DuelRespController::Remove(uint64_t serial) {
    auto& pending = *queue;
    std::erase_if(pending, [serial](const Pending& entry) { return entry.serial == serial; });
}

bool DuelRespController::IsPending(const DestroybleObject* tank) const {
    return std::any_of(queue->begin(), queue->end(), [tank](const Pending& entry) { return entry.tank.Get() == tank; });
}

engine::Node* DuelRespController::GetPoint(MapActiveObject* /*target*/) {
    return ChoosePoint(RespPoints.Get());
}

void DuelRespController::SetPlace(MapActiveObject* target) {
    if (!target) return;
    engine::Node* point = GetPoint(target);
    if (!point) return;
    engine::Node* node = target->GetNode();
    node->SetPosition(point->Position() + engine::Vec3::Up);
    node->SetEulerAngles(point->EulerAngles());
}

engine::Node* DuelRespController::ChoosePoint(Tavro_AIWaypointsContainer* points) {
    std::vector<engine::Node*> candidates;
    if (points)
        for (const auto& waypoint : points->waypoints)
            if (waypoint) candidates.push_back(waypoint.Get());
    if (candidates.empty()) {
        // A map without spawn points leaves the tank where it stands rather than failing the respawn.
        engine::Log::Error("DuelRespController: the spawn set holds no point");
        return nullptr;
    }

    std::vector<engine::Vector3> tanks;
    for (const auto& duelist : WorldController::TankDuelistList)
        if (duelist) tanks.push_back(duelist->GetNode()->Position());
    if (MapActiveObject* player = WorldController::PlayerMachine.Get()) tanks.push_back(player->GetNode()->Position());

    std::vector<engine::Node*> far;
    engine::Node* best = candidates.front();
    float bestDistance = 0.0f;
    for (engine::Node* point : candidates) {
        float distance = std::numeric_limits<float>::max();
        for (const engine::Vector3& tank : tanks)
            distance = std::min(distance, engine::Vec3::Distance(point->Position(), tank));
        if (distance > kFarDistance) far.push_back(point);
        if (std::abs(distance - bestDistance) <= kTieDistance) {
            if (engine::Random::Value() > 0.5f) {
                best = point;
                bestDistance = distance;
            }
        } else if (distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    if (std::find(far.begin(), far.end(), best) == far.end()) far.push_back(best);
    return far[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(far.size())))];
}

void DuelRespController::Clear() {
    for (auto& entry : *queue)
        entry.call.Kill();
    queue->clear();
}

void DuelRespController::OnDestroy() {
    Clear();
}
