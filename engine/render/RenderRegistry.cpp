/*
 * Finds the current runtime's registry of drawable objects, adding an empty one on first use.
 */
#include "engine/render/RenderRegistry.h"

#include <memory>

namespace engine {

RenderRegistry& RenderRegistry::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<RenderRegistry>()) return *s;
    return rt.AddService(std::make_unique<RenderRegistry>());
}

}  // namespace engine
