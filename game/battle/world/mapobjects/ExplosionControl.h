#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

// A test scene's switchboard: holding Q sets off the first explosion, W swaps the intact wall for the broken one,
// E sets off the second explosion.
class ExplosionControl : public engine::Component {
public:
    engine::Ref<engine::Node> explosion1;
    engine::Ref<engine::Node> explosion2;
    engine::Ref<engine::Node> wall1;
    engine::Ref<engine::Node> wall2;

private:
    void Update() override;
};
