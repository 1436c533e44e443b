/*
 * Keeps a map object's health and active state and finds its centre point. SetUp picks the source
 * of the centre, Init refills the health and puts the object into play, and Hit takes health away
 * until Die marks the object inactive and reports it to GameController. Hits on an inactive object
 * are ignored, so Init must run before damage counts.
 */
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"

void MapActiveObject::SetUp() {
    SetCenter();
    DestroybleObject::SetUp();
}

void MapActiveObject::SetCenter() {
    if (CenterTransform)
        _centerSource = CenterSource::Transform;
    else if (GetNode()->GetComponent<engine::Collider>())
        _centerSource = CenterSource::Collider;
    else if (GetNode()->GetComponent<engine::MeshRenderer>())
        _centerSource = CenterSource::Renderer;
    else
        _centerSource = CenterSource::Position;
}

engine::Vector3 MapActiveObject::center() const {
    // A chosen source that has since gone ends at the node's own position.
    switch (_centerSource) {
        case CenterSource::Transform:
            if (CenterTransform) return CenterTransform->Position();
            break;
        case CenterSource::Collider:
            if (auto* collider = GetNode()->GetComponent<engine::Collider>()) return collider->Bounds().center;
            break;
        case CenterSource::Renderer:
            if (auto* renderer = GetNode()->GetComponent<engine::MeshRenderer>()) return renderer->Bounds().center;
            break;
        default:
            break;
    }
    return GetNode()->Position();
}

engine::Vector3 MapActiveObject::position() const {
    return GetNode()->Position();
}

void MapActiveObject::Init() {
    // Covers an Init that comes before SetUp; a source already chosen is kept.
    if (_centerSource == CenterSource::Unset) SetCenter();
    _active = true;
    _powerOff = false;
    _health = MaxHealth;
    DestroybleObject::Init();
}

void MapActiveObject::Hit(float damage, const engine::Vector3&, const engine::Vector3&, DestroybleObject* sender,
                          Weapon::WeaponType weaponType, bool sniperShot) {
    if (!isActive()) return;
    _health -= damage;
    if (_health <= 0.0f) Die(sender, weaponType, sniperShot);
    // The killing hit is credited too, as a percentage of MaxHealth: 50 damage against 200 adds
    // 25. A null sender or the object itself earns nothing.
    auto* senderObject = dynamic_cast<MapActiveObject*>(sender);
    if (senderObject && senderObject != this && MaxHealth != 0.0f)
        DeathmatchStatistics::AddValue(senderObject, DeathmatchStatistics::StatParamType::Damage,
                                       damage / MaxHealth * 100.0f);
}

void MapActiveObject::Hide() {
    _active = false;
    GetNode()->SetActive(false);
}

void MapActiveObject::Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    // Cleared before the report, so a further Hit during ObjectDestroyed returns at once instead
    // of reporting a second death.
    _active = false;
    GameController::ObjectDestroyed(this, sender, weaponType, sniperShot);
    StopStopAnimations();
}

void MapActiveObject::SetPowerOff(float duration) {
    _powerOff = true;
    Invoke(
        "SetPowerOn", [this] { SetPowerOn(); }, duration);
}
