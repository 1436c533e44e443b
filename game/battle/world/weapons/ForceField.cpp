/*
 * Grows a sphere to a given size, cycles its material's tint and scrolls its texture, then shrinks
 * it to nothing. The three Show overloads only settle where the sphere stands and whether it
 * follows a node; CommonShow does the rest and schedules Hide. FixedUpdate works while _isActive
 * holds, which lasts until the shrink started by Hide has ended, so Covers can still answer true
 * during the shrink.
 */
#include "game/battle/world/weapons/ForceField.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"

ENGINE_REGISTER_COMPONENT(ForceField)

namespace {
constexpr const char* TintColor = "_TintColor";
}

void ForceField::Show(const engine::Vector3& position, float time, const engine::Vector3& size) {
    GetNode()->SetPosition(position);
    _followTarget = false;
    CommonShow(time, size);
}

void ForceField::Show(engine::Node* target, float time, const engine::Vector3& size) {
    _targetTransform = engine::Ref<engine::Node>(target);
    if (target) GetNode()->SetPosition(target->Position());
    _followTarget = target != nullptr;
    CommonShow(time, size);
}

// Searches upward from both ends, so a match needs one node to be the other or its ancestor; two
// siblings under a common parent do not match.
bool ForceField::Covers(const engine::Node* machine) const {
    const engine::Node* target = _targetTransform->Get();
    if (!*_isActive || !*_followTarget || !target || !machine) return false;
    for (const engine::Node* node = machine; node; node = node->Parent())
        if (node == target) return true;
    for (const engine::Node* node = target; node; node = node->Parent())
        if (node == machine) return true;
    return false;
}

void ForceField::Show(float time, const engine::Vector3& size) {
    CommonShow(time, size);
}

void ForceField::CommonShow(float time, const engine::Vector3& size) {
    // A shrink still running from an earlier Hide would otherwise keep changing the scale against
    // the new growth.
    if (_showTween->IsActive()) _showTween->Kill();
    if (!*_initialized) {
        _mesh = engine::Ref<engine::MeshRenderer>(GetNode()->GetComponentInChildren<engine::MeshRenderer>(true));
        if (*_mesh) _sphereMaterial = (*_mesh)->Material();
        _initialized = true;
    }
    GetNode()->SetLocalScale(engine::Vector3(0.0f));
    GetNode()->SetActive(true);
    *_showTween = engine::NodeTweens::Scale(GetNode(), size, GrowTime);
    if (_colorSequence->IsActive()) _colorSequence->Kill();
    if (*_sphereMaterial && !Colors.empty()) {
        *_colorSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
        std::shared_ptr<engine::Material> material = *_sphereMaterial;
        for (const engine::Color& color : Colors)
            _colorSequence->Append(engine::Tweens::To<engine::Color>(
                engine::Ref<engine::Object>(this), [material] { return material->GetColor(TintColor); },
                [material](engine::Color c) { material->SetColor(TintColor, c); }, color, ColorTime));
        _colorSequence->SetLoops(-1, engine::LoopType::Yoyo);
    }
    _isActive = true;
    // Drops the timer of an earlier Show, which would end this one early. The new time includes
    // the growth: with 5 seconds the sphere is full at 1, starts to shrink at 5 and is gone at 6.
    CancelInvoke("Hide");
    Invoke(
        "Hide", [this] { Hide(); }, time);
}

void ForceField::FixedUpdate() {
    if (!*_isActive) return;
    if (*_sphereMaterial)
        (*_sphereMaterial)->SetMainTextureOffset((*_sphereMaterial)->MainTextureOffset() + TextureOffset);
    if (*_followTarget && *_targetTransform) GetNode()->SetPosition((*_targetTransform)->Position());
}

void ForceField::Hide() {
    if (_showTween->IsActive()) _showTween->Kill();
    *_showTween = engine::NodeTweens::Scale(GetNode(), engine::Vector3(0.0f), GrowTime).OnComplete([this] {
        GetNode()->SetActive(false);
        _isActive = false;
    });
}
