/*
 * Start records the node's position and angles for the listed kinds, and Update puts the recorded
 * components back. Read and Write translate a kind into the matching node accessor, so a new kind
 * needs a case in both and in the tests of Start and Update. Entries are applied in list order,
 * each reading the node as the one before left it.
 */
#include "game/battle/world/looks/FixedTransform.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(FixedTransform)

engine::Vector3 FixedTransform::Read(FixType type) const {
    const engine::Node& node = *GetNode();
    switch (type) {
        case FixType::LocalPosition:
            return node.LocalPosition();
        case FixType::WorldPosition:
            return node.Position();
        case FixType::LocalAngle:
            return node.LocalEulerAngles();
        case FixType::WorldAngle:
            return node.EulerAngles();
        case FixType::None:
            break;
    }
    return engine::Vector3(0.0f);
}

void FixedTransform::Write(FixType type, const engine::Vector3& value) {
    engine::Node& node = *GetNode();
    switch (type) {
        case FixType::LocalPosition:
            node.SetLocalPosition(value);
            break;
        case FixType::WorldPosition:
            node.SetPosition(value);
            break;
        case FixType::LocalAngle:
            node.SetLocalEulerAngles(value);
            break;
        case FixType::WorldAngle:
            node.SetEulerAngles(value);
            break;
        case FixType::None:
            break;
    }
}

void FixedTransform::Start() {
    for (const FixTransfromInfo& info : FixTypes) {
        if (info.Type == FixType::LocalPosition || info.Type == FixType::WorldPosition) _position = Read(info.Type);
        if (info.Type == FixType::LocalAngle || info.Type == FixType::WorldAngle) _angles = Read(info.Type);
    }
}

void FixedTransform::Update() {
    for (const FixTransfromInfo& info : FixTypes) {
        // Without this skip None would be taken for an angle kind below.
        if (info.Type == FixType::None) continue;
        const bool position = info.Type == FixType::LocalPosition || info.Type == FixType::WorldPosition;
        const engine::Vector3& recorded = position ? _position : _angles;
        // Starting from the current value leaves unflagged axes free: with only y set, a record of
        // (1, 2, 3) and a current (5, 6, 7) give (5, 2, 7).
        engine::Vector3 value = Read(info.Type);
        if (info.x) value.x = recorded.x;
        if (info.y) value.y = recorded.y;
        if (info.z) value.z = recorded.z;
        Write(info.Type, value);
    }
}
