/*
 * Collects the box colliders under the node, lists the angles that a step of DeltaAngle allows and
 * gives each box one of them. The default step of 20 makes n = 18, so ten values about X by
 * eighteen about Z give 180 angles; a step above 360 gives none and switches the boxes off.
 */
#include "game/battle/world/weapons/VoidSphere.h"

#include "engine/core/Node.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(VoidSphere)

void VoidSphere::BuildCollider() {
    _colliders.clear();
    // Inactive boxes are included, so that those switched off by an earlier build can return when
    // the step gets smaller.
    for (engine::BoxCollider* box : GetNode()->GetComponentsInChildren<engine::BoxCollider>(true))
        _colliders.emplace_back(box);
    _angles.clear();
    // A step that does not fit a turn at least once would give no angles, or loop without end.
    const int n = DeltaAngle > 0.0f ? static_cast<int>(360.0f / DeltaAngle) : 0;
    for (int i = 0; i <= n / 2; ++i)
        for (int j = 0; j < n; ++j) {
            const engine::Vector3 angle(static_cast<float>(i) * DeltaAngle, 0.0f, static_cast<float>(j) * DeltaAngle);
            if (std::find(_angles.begin(), _angles.end(), angle) == _angles.end()) _angles.push_back(angle);
        }
    for (size_t k = 0; k < _colliders.size(); ++k) {
        engine::BoxCollider* box = _colliders[k].Get();
        if (!box) continue;
        if (k < _angles.size()) {
            box->GetNode()->SetLocalEulerAngles(_angles[k]);
            box->GetNode()->SetActive(true);
        } else {
            box->GetNode()->SetActive(false);
        }
    }
}
