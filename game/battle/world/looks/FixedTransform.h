#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

// Keeps chosen components of an object's position or angles at the values they had when the scene started it.
class FixedTransform : public engine::Component {
public:
    enum class FixType : int32_t { None = 0, LocalPosition = 1, WorldPosition = 2, LocalAngle = 3, WorldAngle = 4 };
    struct FixTransfromInfo {
        FixType Type = FixType::None;
        bool x = false;
        bool y = false;
        bool z = false;
    };

    std::vector<FixTransfromInfo> FixTypes;

    void Start() override;
    void Update() override;

private:
    engine::Vector3 Read(FixType type) const;
    void Write(FixType type, const engine::Vector3& value);

    // One record for both position kinds and one for both angle kinds.
    engine::Vector3 _position{0.0f};
    engine::Vector3 _angles{0.0f};
};
