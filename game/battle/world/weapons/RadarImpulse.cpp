/*
 * Shows a coloured ring on a point or a node, scrolls its mask and pulses its alpha until it is
 * hidden. The Show overrides pass their damage argument on as the duration in seconds; ShowImpulse
 * picks the position and base colour, and CommonShow resets the transform, starts the tweens and
 * schedules Hide. FixedUpdate then follows the target and hides the pulse early once that target
 * is no longer active. _isActive stays set until the shrink has ended, so the ring goes on
 * following and scrolling while it shrinks.
 */
#include "game/battle/world/weapons/RadarImpulse.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

ENGINE_REGISTER_COMPONENT(RadarImpulse)

namespace {
constexpr const char* Mask = "_Mask";
}

void RadarImpulse::Show(const engine::Vector3& position, float damage, DestroybleObject::Faction, float, float,
                        DestroybleObject*, Weapon::WeaponType) {
    ShowImpulse(position, damage);
}

void RadarImpulse::Show(engine::Node* target, float damage, DestroybleObject::Faction, float, float, bool,
                        DestroybleObject*, Weapon::WeaponType) {
    ShowImpulse(target, damage);
}

// CommonShow calls this only while _initialized is unset. Without a renderer the material stays
// empty, and the pulse grows and shrinks without any colour work.
void RadarImpulse::Init() {
    if (!MeshRenderer)
        MeshRenderer = engine::Ref<engine::MeshRenderer>(GetNode()->GetComponentInChildren<engine::MeshRenderer>(true));
    if (MeshRenderer) _currentMaterial = MeshRenderer->Material();
    _initialized = true;
}

void RadarImpulse::ShowImpulse(const engine::Vector3& position, float time) {
    _followTarget = false;
    GetNode()->SetPosition(position);
    _baseColor = DefaultColor;
    CommonShow(time);
}

void RadarImpulse::ShowImpulse(engine::Node* target, float time) {
    // A null target leaves a pulse that is already showing as it was.
    if (!target) return;
    _followTarget = true;
    _targetTransform = engine::Ref<engine::Node>(target);
    _targetMapActiveObject = engine::Ref<MapActiveObject>(target->GetComponent<MapActiveObject>());
    GetNode()->SetPosition(FollowedPosition());
    _baseColor = TargetColorOf(target);
    CommonShow(time);
}

// Compares nodes by identity, so a child of a listed object takes the default colour. The primary
// groups are searched first, and an object in both lists gets a primary colour. Only there does
// the faction count; a secondary target has one colour for all sides.
engine::Color RadarImpulse::TargetColorOf(const engine::Node* target) const {
    // The mission's target groups colour the pulse; without a mission controller every pulse takes the default.
    GameController* game = GameController::instance.Get();
    const WorldMissionController* mission = game ? game->WorldMissionController.Get() : nullptr;
    if (!mission) return DefaultColor;
    auto find = [target](const std::vector<WorldMissionController::MissionTarget>& groups) -> const MapActiveObject* {
        for (const WorldMissionController::MissionTarget& group : groups)
            for (const engine::Ref<MapActiveObject>& object : group.Target)
                if (object && object->GetNode() == target) return object.Get();
        return nullptr;
    };
    if (const MapActiveObject* primary = find(mission->Targets))
        return primary->faction() == DestroybleObject::Faction::Friend ? FriendlyTargetColor : TargetColor;
    if (find(mission->SecondaryTargets)) return SecondaryTargetColor;
    return DefaultColor;
}

// Prefers the object's centre, then the node's position; with neither, the pulse stays where it
// is.
engine::Vector3 RadarImpulse::FollowedPosition() const {
    if (*_targetMapActiveObject) return (*_targetMapActiveObject)->center();
    return *_targetTransform ? (*_targetTransform)->Position() : GetNode()->Position();
}

void RadarImpulse::CommonShow(float time) {
    if (!*_initialized) Init();
    const engine::Color base = *_baseColor;
    // The faded end of the pulse keeps 60 per cent of the base alpha: 1 goes down to 0.6, and 0.5
    // to 0.3.
    _fadeColor = engine::Color{base.r, base.g, base.b, base.a * 0.6f};
    _currentOffset = engine::Vector2(0.0f);
    if (*_currentMaterial) (*_currentMaterial)->SetColorValue(base);
    GetNode()->SetLocalScale(engine::Vector3(0.0f));
    GetNode()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    GetNode()->SetActive(true);
    if (_showTween->IsActive()) _showTween->Kill();
    *_showTween = engine::NodeTweens::Scale(GetNode(), 1.0f, GrowTime);
    if (_colorSequence->IsActive()) _colorSequence->Kill();
    if (std::shared_ptr<engine::Material> material = *_currentMaterial) {
        const engine::Color fade = *_fadeColor;
        auto color = [this, material](const engine::Color& to) {
            return engine::Tweens::To<engine::Color>(
                engine::Ref<engine::Object>(this), [material] { return material->GetColorValue(); },
                [material](engine::Color c) { material->SetColorValue(c); }, to, PulseStep);
        };
        *_colorSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
        // The first step runs from the base colour to itself and so holds it for half a second,
        // and the second fades for another half. Yoyo then plays the pair backwards and forwards
        // without end.
        _colorSequence->Append(color(base)).Append(color(fade)).SetLoops(-1, engine::LoopType::Yoyo);
    }
    _isActive = true;
    // The timer of an earlier show would cut this one short, and an endless pulse must have none
    // at all.
    CancelInvoke("Hide");
    if (time != Endless)
        Invoke(
            "Hide", [this] { Hide(); }, time);
}

void RadarImpulse::FixedUpdate() {
    if (!*_isActive) return;
    _currentOffset = *_currentOffset + TextureOffset;
    if (*_currentMaterial) (*_currentMaterial)->SetTextureOffset(Mask, *_currentOffset);
    if (*_followTarget) GetNode()->SetPosition(FollowedPosition());
    // Clearing the reference keeps this branch from running again on the next step, where another
    // Hide would kill the shrink and start it afresh, so that it never finished. FollowedPosition
    // then falls back to the node's own position.
    if (*_targetMapActiveObject && !(*_targetMapActiveObject)->isActive()) {
        // Once: the shrink is under way and the target stays gone.
        _targetMapActiveObject = engine::Ref<MapActiveObject>();
        Hide();
    }
}

void RadarImpulse::Hide() {
    if (_showTween->IsActive()) _showTween->Kill();
    *_showTween = engine::NodeTweens::Scale(GetNode(), 0.0f, GrowTime).OnComplete([this] {
        GetNode()->SetActive(false);
        _isActive = false;
    });
}
