/*
 * Keeps the ambient light in a service of the current runtime, added with a default colour on
 * first use, so each runtime holds its own value.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Runtime.h"

#include <memory>

namespace engine {

namespace {
struct Settings : EngineService {
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
};

Settings& S() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<Settings>()) return *s;
    return rt.AddService(std::make_unique<Settings>());
}
}  // namespace

Color RenderSettings::AmbientLight() {
    return S().ambient;
}

void RenderSettings::SetAmbientLight(const Color& color) {
    S().ambient = color;
}

}  // namespace engine
