/*
 * Works out from a material's names, properties and pass count which blur a pass stands for.
 * ForPass asks Blurs first, then takes the strength from Spread and the direction from the pass
 * number.
 */
#include "engine/render/BlurMaterial.h"

#include "engine/render/Material.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

namespace {
// Ignores case by lowering the name's characters only, so the searched word must itself stay
// lower-case.
bool NamesBlur(std::string_view name) {
    constexpr std::string_view word = "blur";
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != name.end();
}
}  // namespace

bool BlurMaterial::Blurs(const Material& material) {
    // A shader without the word decides against blurring even if the material's own name has it.
    const auto& shader = material.GetShader();
    return shader ? NamesBlur(shader->name) : NamesBlur(material.Name());
}

float BlurMaterial::Spread(const Material& material) {
    if (material.HasProperty("_Parameter")) return material.GetVector("_Parameter").x;
    if (material.HasProperty("_Size")) return material.GetFloat("_Size");
    return 1.0f;
}

std::optional<BlurMaterial::Step> BlurMaterial::ForPass(const Material& material, int pass) {
    if (!Blurs(material)) return std::nullopt;
    // A negative spread counts as 0.
    Step step{std::max(0.0f, Spread(material)), PixelBlur::Direction::Both};
    const int passes = material.PassCount();
    if (passes == 3 && pass == 0) return std::nullopt;
    if (passes == 3 && pass == 1) step.direction = PixelBlur::Direction::Vertical;
    if (passes == 3 && pass == 2) step.direction = PixelBlur::Direction::Horizontal;
    // Two-pass shaders go horizontally first, the reverse of three-pass ones.
    if (passes == 2 && pass == 0) step.direction = PixelBlur::Direction::Horizontal;
    if (passes == 2 && pass == 1) step.direction = PixelBlur::Direction::Vertical;
    return step;
}

}  // namespace engine
