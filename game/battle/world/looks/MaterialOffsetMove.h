#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <memory>

// Scrolls a material's main texture by a fixed amount every physics step.
class MaterialOffsetMove : public engine::Component {
public:
    std::shared_ptr<engine::Material> Material;
    engine::Vector2 MoveSpeed{0.0f};

    void Awake() override;
    void FixedUpdate() override;
};
