/*
 * Matches markers to targets on each Update by marking and sweeping. The targets bound so far
 * start out as stale; BindOrKeep strikes those still wanted and gives new ones a marker from the
 * pool, then ReleaseStale hides what is left and returns it. Brackets and health bars go through
 * the same templates, each kind with its own pool and binding list. Init must run first, since
 * Update does nothing until then.
 */
#include "game/battle/display/AutotargetSupport.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/weapons/AutoTargetController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FightUI::AutotargetSupport)

namespace FightUI {

namespace {

template <class Marker>
using Bindings = std::vector<AutotargetSupport::Binding<Marker>>;

// Null covers two cases: no binding for the target, or a binding whose marker has been destroyed.
// The target is compared by address and not dereferenced.
template <class Marker>
Marker* Bound(const Bindings<Marker>& active, const MapActiveObject* target) {
    for (const auto& binding : active)
        if (binding.target == target) return binding.marker.Get();
    return nullptr;
}

template <class Marker>
std::vector<const MapActiveObject*> Keys(const Bindings<Marker>& active) {
    std::vector<const MapActiveObject*> keys;
    keys.reserve(active.size());
    for (const auto& binding : active)
        keys.push_back(binding.target);
    return keys;
}

void Strike(std::vector<const MapActiveObject*>& stale, const MapActiveObject* target) {
    stale.erase(std::remove(stale.begin(), stale.end(), target), stale.end());
}

// The target's marker: the one it has (struck from the stale ones), or the first of the pool, shown and bound; none
// when the pool is empty.
template <class Marker, class ShowMarker>
Marker* BindOrKeep(Bindings<Marker>& active, std::vector<engine::Ref<Marker>>& pool,
                   std::vector<const MapActiveObject*>& stale, MapActiveObject* target, ShowMarker show) {
    if (Marker* marker = Bound(active, target)) {
        Strike(stale, target);
        return marker;
    }
    // A pool member destroyed with its scene cannot be handed out.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const engine::Ref<Marker>& m) { return !m; }), pool.end());
    if (pool.empty()) return nullptr;
    engine::Ref<Marker> marker = pool.front();
    pool.erase(pool.begin());
    // Bound before show runs, so BracketOf and HealthBarOf already find the marker during the
    // callback.
    active.push_back({target, marker});
    show(*marker);
    return marker.Get();
}

template <class Marker>
void ReleaseStale(Bindings<Marker>& active, std::vector<engine::Ref<Marker>>& pool,
                  const std::vector<const MapActiveObject*>& stale) {
    for (const MapActiveObject* target : stale) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& b) { return b.target == target; });
        if (it == active.end()) continue;
        // A marker destroyed meanwhile loses its binding but does not return to the pool. Released
        // ones join at the back while BindOrKeep takes from the front, so the one released last is
        // reused last.
        if (it->marker) {
            it->marker->Hide();
            pool.push_back(it->marker);
        }
        active.erase(it);
    }
}

// Markers still bound from an earlier level start go back to the pool at once, hidden.
template <class Marker>
void ResetPool(Bindings<Marker>& active, std::vector<engine::Ref<Marker>>& pool, AutotargetSupport* owner) {
    for (const auto& marker : pool) {
        if (!marker) continue;
        marker->Init(owner, WorldController::FightUi.Get());
        marker->InstantHide();
    }
    for (const auto& binding : active) {
        if (!binding.marker) continue;
        binding.marker->InstantHide();
        pool.push_back(binding.marker);
    }
    active.clear();
}

}  // namespace

void AutotargetSupport::Init(::AutoTargetController* autoTargetController, TankCameraControll* cameraControll) {
    _autoTargetController->Reset(autoTargetController);
    _cameraControll->Reset(cameraControll);
    ResetPool(*_activeTargetElements, TargetElements, this);
    ResetPool(*_activeEnemyHealthBars, HealthBars, this);
    _initialized = true;
}

AutotargetSupportElement* AutotargetSupport::BracketOf(const MapActiveObject* target) const {
    return Bound(*_activeTargetElements, target);
}

EnemyHealthBar* AutotargetSupport::HealthBarOf(const MapActiveObject* target) const {
    return Bound(*_activeEnemyHealthBars, target);
}

void AutotargetSupport::Update() {
    ::AutoTargetController* service = _autoTargetController->Get();
    if (!*_initialized || !service) return;
    TankCameraControll* camera = _cameraControll->Get();
    service->CheckPlayerTarget(true, camera ? camera->CameraTransform() : nullptr);

    std::vector<const MapActiveObject*> staleBrackets = Keys(*_activeTargetElements);
    std::vector<const MapActiveObject*> staleBars = Keys(*_activeEnemyHealthBars);

    // Copies: showing a marker may not reach into the service, but the lists are the service's to refill.
    const std::vector<engine::Ref<MapActiveObject>> near = service->NearTargets;
    const std::vector<engine::Ref<MapActiveObject>> visible = service->VisibleTargets;
    // Near targets go first and so have first claim on a scarce pool. With an unseen friend F and
    // an unseen enemy E near, and an enemy G only in the visible list, F gets a bracket and a bar,
    // E gets neither, and G gets just a bar from the second loop.
    for (const auto& ref : near) {
        MapActiveObject* target = ref.Get();
        if (!target) continue;
        const bool seen = std::find(visible.begin(), visible.end(), ref) != visible.end();
        if (target->MyFaction != DestroybleObject::Faction::Friend && !seen) continue;
        MarkBracket(target, staleBrackets);
        MarkHealthBar(target, staleBars);
    }
    // Brackets can be released now, as only the near loop hands them out; bars wait until the
    // visible loop has had its chance to keep them.
    ReleaseStale(*_activeTargetElements, TargetElements, staleBrackets);

    for (const auto& ref : visible)
        if (MapActiveObject* target = ref.Get()) MarkHealthBar(target, staleBars);
    // Releasing comes after binding, so with a single bar bound to A, a frame that swaps A for B
    // leaves B without one; the next frame finds it in the pool.
    ReleaseStale(*_activeEnemyHealthBars, HealthBars, staleBars);
}

void AutotargetSupport::MarkBracket(MapActiveObject* target, std::vector<const MapActiveObject*>& staleBrackets) {
    AutotargetSupportElement* bracket = BindOrKeep(*_activeTargetElements, TargetElements, staleBrackets, target,
                                                   [target](AutotargetSupportElement& e) { e.Show(target); });
    if (bracket) bracket->Refresh();
}

void AutotargetSupport::MarkHealthBar(MapActiveObject* target, std::vector<const MapActiveObject*>& staleBars) {
    // The callback runs only when a bar is newly taken from the pool, so the skull is chosen at
    // that moment, for the target that KilledBy gives for the player's machine.
    EnemyHealthBar* bar = BindOrKeep(*_activeEnemyHealthBars, HealthBars, staleBars, target, [&](EnemyHealthBar& b) {
        const bool killer = FightMedalsCounter::KilledBy(WorldController::PlayerMachine.Get()) == target;
        b.Show(target, killer ? Skull.Get() : nullptr);
    });
    if (bar) bar->Refresh();
}

}  // namespace FightUI
