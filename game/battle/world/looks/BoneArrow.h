#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <vector>

// A bendable ground arrow: a chain of bones bent from a start direction to an end direction and laid on the ground;
// over uneven or missing ground it shortens itself once and lays out again.
class BoneArrow : public engine::Component {
public:
    // ---- set in the template ----
    float NormalBoneDistance = 1.0f;
    std::vector<engine::Ref<engine::Node>> Bones;

    static constexpr float HeightOverGround = 0.7f;
    static constexpr float MaxStep = 0.5f;

    void Show(const engine::Vector3& startPosition, const engine::Vector3& startDirection,
              const engine::Vector3& endDirection, bool rebuild);
    void Hide();

    const std::vector<engine::Vector3>& BonesPosition() const { return _bonesPosition; }

    void Awake() override;

private:
    std::vector<engine::Vector3> _bonesPosition;
    engine::Vector3 _raycastOffset{0.0f, 50.0f, 0.0f};
};
