#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

// An authored blast that knocks loose every collider tagged "CanDestroy" within Radius and then removes itself.
// Never put on a pooled template: it destroys its own object.
class PhysicalExplosion : public engine::Component {
public:
    float Radius = 0.0f;
    float Force = 0.0f;

    static constexpr float LifeTime = 0.2f;

private:
    void Update() override;

    engine::RunTimeState<bool> _destroyScheduled;
};
