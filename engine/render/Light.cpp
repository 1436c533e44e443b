/*
 * Keeps a light listed in the shared render registry from its enabling until its disabling.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

void Light::EngineEnable() {
    RenderRegistry::Get().lights.push_back(this);
}

void Light::EngineDisable() {
    std::erase(RenderRegistry::Get().lights, this);
}

}  // namespace engine
