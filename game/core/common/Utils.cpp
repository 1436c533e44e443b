/*
 * Holds stateless helpers that do not call one another: a ray cast out and back, filling a node
 * with clones, folding angles, swapping materials down a tree, reading digits and totalling a
 * tank's strength. Cloning and material swapping change the nodes they are given; the others only
 * compute a result.
 */
#include "game/core/common/Utils.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "game/core/tables/TankParamsList.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool Utils::TCPRaycast(const engine::Vector3& origin, const engine::Vector3& direction, engine::RaycastHit& hitInfo,
                       float maxDistance, int32_t layerMask) {
    engine::RaycastHit first;
    engine::Vector3 start;
    float length = maxDistance;
    // A hit 30 units out of 100 makes the way back start there and cover 30, ending at the origin.
    if (engine::Physics::Raycast(origin, direction, maxDistance, layerMask, first)) {
        start = first.point;
        length = first.distance;
    } else {
        start = origin + engine::Vec3::Normalized(direction) * maxDistance;
    }
    return engine::Physics::Raycast(start, -direction, length, layerMask, hitInfo);
}

void Utils::GenerateObjects(engine::Node* parent, int32_t count) {
    if (parent == nullptr || parent->ChildCount() == 0) return;
    // Copied before cloning, so clones never serve as templates: children A, B, C and a count of 7
    // add A, B, C, A.
    const std::vector<engine::Node*> templates = parent->Children();
    size_t index = 0;
    while (static_cast<int64_t>(parent->ChildCount()) < count) {
        engine::Instantiate(templates[index], parent, true);
        index = (index + 1) % templates.size();
    }
}

engine::Vector3 Utils::NormolizedAngle(const engine::Vector3& angles) {
    engine::Vector3 out = angles;
    for (int i = 0; i < 3; ++i) {
        // -190 becomes 170; exactly -180 and 180 stay as they are.
        if (out[i] < -180.0f) {
            out[i] += 360.0f;
        } else if (out[i] > 180.0f) {
            out[i] -= 360.0f;
        }
    }
    return out;
}

void Utils::ExchangeMaterial(engine::Node* target, const std::shared_ptr<engine::Material>& targetMaterial,
                             const std::shared_ptr<engine::Material>& currentMaterial, bool inChildren) {
    if (target == nullptr) return;
    if (auto* renderer = target->GetComponent<engine::MeshRenderer>()) {
        if (!currentMaterial || renderer->SharedMaterial() == currentMaterial)
            renderer->SetSharedMaterial(targetMaterial);
    }
    if (!inChildren) return;
    for (engine::Node* child : target->Children())
        ExchangeMaterial(child, targetMaterial, currentMaterial, inChildren);
}

int32_t Utils::StringToInt(std::string_view str) {
    int64_t value = 0;
    bool anyDigit = false;
    for (char c : str) {
        // Signs and separators are skipped, not read: -1,250 gives 1250 and 3.5 gives 35.
        if (c < '0' || c > '9') continue;
        anyDigit = true;
        value = value * 10 + (c - '0');
        // Checking after each digit also keeps the 64-bit value from overflowing on long input.
        if (value > std::numeric_limits<int32_t>::max())
            throw std::out_of_range("Utils::StringToInt: the digits do not fit a 32-bit integer");
    }
    return anyDigit ? static_cast<int32_t>(value) : 0;
}

int32_t Utils::CalcTankStrenght(int32_t tankID, const std::vector<int32_t>& technologies) {
    // A Strenght of 12.9 with levels 3 and 2 gives 12 + 5 = 17; NaN, or a size of 2147483648 or
    // more, counts as 0.
    const float strenght = std::trunc(TankParamsList::GetTank(tankID).Strenght);
    // Wide sums, then clamped: levels come from the store and from server replies.
    int64_t total = std::fabs(strenght) < 2147483648.0f ? static_cast<int64_t>(strenght) : 0;
    for (int32_t level : technologies)
        total += level;
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
