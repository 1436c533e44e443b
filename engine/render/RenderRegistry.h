#pragma once

#include "engine/core/Runtime.h"

#include <vector>

namespace engine {

class Light;
class ParticleSystem;
class Renderer;

// What a camera may draw, per runtime: the enabled renderers, lights and particle systems, in the order they were
// enabled. Each type adds and removes itself as it enters and leaves the enabled state.
struct RenderRegistry : EngineService {
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;

    static RenderRegistry& Get();
};

}  // namespace engine
