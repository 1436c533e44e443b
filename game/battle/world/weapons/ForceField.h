#pragma once

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

// The shield of the force-field action: a sphere that grows around the machine, shimmers for a time and shrinks
// away. It protects only through the collider its template puts on the shield layer.
class ForceField : public engine::Component {
public:
    std::vector<engine::Color> Colors;
    engine::Vector2 TextureOffset{0.0f};

    static constexpr float GrowTime = 1.0f;
    static constexpr float ColorTime = 2.0f;

    bool isActive() const { return *_isActive; }
    // Whether this shield is up around `machine` (the node it follows, or one above or below it).
    bool Covers(const engine::Node* machine) const;

    void Show(const engine::Vector3& position, float time, const engine::Vector3& size);
    void Show(engine::Node* target, float time, const engine::Vector3& size);
    void Show(float time, const engine::Vector3& size);
    void Hide();

private:
    void FixedUpdate() override;
    void CommonShow(float time, const engine::Vector3& size);

    engine::RunTimeState<std::shared_ptr<engine::Material>> _sphereMaterial;
    engine::RunTimeState<engine::Ref<engine::MeshRenderer>> _mesh;
    engine::RunTimeState<bool> _initialized;
    engine::RunTimeState<engine::Tween> _showTween;
    engine::RunTimeState<engine::Sequence> _colorSequence;
    engine::RunTimeState<engine::Ref<engine::Node>> _targetTransform;
    engine::RunTimeState<bool> _followTarget;
    engine::RunTimeState<bool> _isActive;
};
