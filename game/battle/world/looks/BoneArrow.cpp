#include "game/battle/world/looks/BoneArrow.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(BoneArrow)

using engine::Vector3;

void BoneArrow::Awake() {
    _bonesPosition.assign(Bones.size(), engine::Vec3::Zero);
    GetNode()->SetActive(false);
}

void BoneArrow::Hide() {
    GetNode()->SetActive(false);
}

void BoneArrow::Show(const Vector3& start, const Vector3& startDirection, const Vector3& endDirection, bool rebuild) {
    const size_t n = Bones.size();
    if (n == 0) return;
    _bonesPosition.resize(n);
    const Vector3 step = (endDirection - startDirection) / static_cast<float>(n);
    const float spacing = NormalBoneDistance * engine::Vec3::Magnitude(endDirection);
    for (size_t i = 0; i < n; ++i) {
        Vector3 position = start;
        if (i > 0) {
            const Vector3 previousForward = startDirection + step * static_cast<float>(i - 1);
            position = _bonesPosition[i - 1] + previousForward * spacing;
        }
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(position + _raycastOffset, engine::Vec3::Down, 100.0f, 1, hit)) {
            position.y = hit.point.y + HeightOverGround;
            if (rebuild && i >= 1 && std::fabs(position.y - _bonesPosition[i - 1].y) > MaxStep) {
                // Aim the arrow at the last bone that lay well; a zero spacing leaves nothing to shorten.
                const float scale = static_cast<float>(n) * spacing;
                const Vector3 end = scale != 0.0f ? (_bonesPosition[i - 1] - start) / scale : engine::Vec3::Zero;
                Show(start, startDirection, end, false);
                return;
            }
        } else if (rebuild && i >= 1) {
            Show(start, startDirection, _bonesPosition[i - 1] - start, false);
            return;
        }
        _bonesPosition[i] = position;
        if (Bones[i]) Bones[i]->SetPosition(position);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3 look = _bonesPosition[i + 1] - _bonesPosition[i];
        // Two bones in one place give no direction; the bone keeps the one it had.
        if (Bones[i] && engine::Vec3::SqrMagnitude(look) > 1e-10f)
            Bones[i]->SetRotation(engine::Quat::LookRotation(look));
    }
    // The head has no next bone to look at: it takes its own axis, the last step of the bend.
    const Vector3 headForward = startDirection + step * static_cast<float>(n - 1);
    if (Bones[n - 1] && engine::Vec3::SqrMagnitude(headForward) > 1e-10f)
        Bones[n - 1]->SetRotation(engine::Quat::LookRotation(headForward));
    GetNode()->SetActive(true);
}
