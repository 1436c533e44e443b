/*
 * Places and sizes an aim cursor from a ray cast along its fire point. Each late frame while
 * active, the hit distance and its projected screen position go into two ring buffers, and the
 * averages of those drive the image. Init has to come first, as it supplies the image fallback and
 * the display that does the projection; Show then clears the buffers for a new target.
 */
#include "game/battle/display/WeaponCursorObject.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Utils.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FightUI::WeaponCursorObject)

namespace FightUI {

namespace {

// Anything this close in front of the muzzle (or around it) puts the aim on the muzzle itself.
constexpr float kNearCheck = 50.0f;
// Also the distance assumed when the ray meets nothing.
constexpr float kAimRay = 1000.0f;

}  // namespace

void WeaponCursorObject::Init(FightUI* fightUi) {
    if (!_image) _image.Reset(GetNode()->GetComponent<engine::ui::Image>());
    _fightUI->Reset(fightUi);
    GetNode()->SetActive(false);
    Active = false;
}

void WeaponCursorObject::Show(engine::Node* target, std::shared_ptr<const engine::Sprite> sprite,
                              const engine::Color& color) {
    _target->Reset(target);
    if (_image) {
        _image->SetSprite(std::move(sprite));
        _image->SetColor(color);
    }
    // Emptied so that the previous target's frames do not mix in. Until five frames are recorded
    // the zeros still count: a first distance of 300 gives an average of 60.
    _positionPull->fill(engine::Vector2(0.0f));
    _distancePull->fill(0.0f);
    _lastPullElement = 0;
    _distanceSum = 0.0f;
    _positionSum = engine::Vector2(0.0f);
    Active = true;
    // Run before the node is switched on, so the cursor is not seen where its last target left it.
    Refresh();
    GetNode()->SetActive(true);
}

void WeaponCursorObject::Hide() {
    Active = false;
    GetNode()->SetActive(false);
}

float WeaponCursorObject::Distance() const {
    return *_distanceSum / _LerpCount;
}

void WeaponCursorObject::LateUpdate() {
    if (Active) Refresh();
}

void WeaponCursorObject::Refresh() {
    const engine::Node* firePoint = _target->Get();
    // Without a fire point nothing is recorded, and the cursor keeps its last place and size.
    if (!firePoint) return;
    const engine::Vector3 origin = firePoint->Position();
    const engine::Vector3 forward = firePoint->Forward();

    float d = 0.0f;
    engine::RaycastHit hit;
    if (!Utils::TCPRaycast(origin, forward, hit, kNearCheck, Constants::TARGET_LAYER_MASK))
        d = engine::Physics::Raycast(origin, forward, kAimRay, Constants::TARGET_LAYER_MASK, hit) ? hit.distance
                                                                                                  : kAimRay;
    const FightUI* display = _fightUI->Get();
    const engine::Vector2 onDisplay =
        display ? display->GetScreenPosition(origin + forward * d) : engine::Vector2(-100.0f, -100.0f);

    const auto slot = static_cast<size_t>(*_lastPullElement);
    (*_distancePull)[slot] = d;
    (*_positionPull)[slot] = onDisplay;
    // The index wraps from 4 to 0, so the next write replaces the oldest frame.
    _lastPullElement = (*_lastPullElement + 1) % _LerpCount;
    Resum();

    if (!_image) return;
    _image->GetRectTransform().SetAnchoredPosition(*_positionSum / static_cast<float>(_LerpCount));
    // The size falls linearly with the averaged distance: 100 gives 1.0, 300 gives 1 - 0.5 * 0.4 =
    // 0.8 and 500 gives 0.6. The clamp holds those ends for nearer and farther points.
    const float s = 1.0f - (Distance() - _MinDistance) / (_MaxDistance - _MinDistance) * (_MaxSize - _MinSize);
    FloatingMarker::SetUniformScale(_image->GetNode(), std::clamp(s, _MinSize, _MaxSize));
}

void WeaponCursorObject::Resum() {
    float distance = 0.0f;
    engine::Vector2 position(0.0f);
    for (int i = 0; i < _LerpCount; ++i) {
        distance += (*_distancePull)[static_cast<size_t>(i)];
        position += (*_positionPull)[static_cast<size_t>(i)];
    }
    _distanceSum = distance;
    _positionSum = position;
}

}  // namespace FightUI
