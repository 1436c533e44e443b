#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <memory>

namespace engine {
class Material;
class RenderTexture;
class Texture2D;
struct Shader;
namespace ui {
class CanvasGroup;
class RawImage;
}  // namespace ui
}  // namespace engine

// A blurred still picture of the finished screen for a raw image on the same object: captured at the end of the
// frame each time the component is enabled or asked to, blurred at a downsampled size, and faded with the
// object's group-alpha control.
class AutoStaticBlur : public engine::Component {
public:
    AutoStaticBlur() = default;
    // A copy has the settings; it makes its own textures and material at its first capture.
    AutoStaticBlur(const AutoStaticBlur&);

    // The blur works at the screen size divided by 2 to this power.
    int32_t downsample = 1;
    // Sample spread of the blur passes.
    float blurSize = 4.5f;
    // Two-pass iterations after the first downsampling pass.
    int32_t blurIterations = 2;
    std::shared_ptr<const engine::Shader> blurShader;
    // The material the passes start from; without one they use a new material of blurShader. The passes set
    // their offsets on the component's own copy of it, so this one stays as configured.
    std::shared_ptr<engine::Material> blurMaterial;
    engine::Ref<engine::ui::RawImage> targetImage;
    engine::RunTimeState<std::shared_ptr<engine::RenderTexture>> renderTexture;
    engine::RunTimeState<engine::Color> currentColor;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::RunTimeState<bool> initialized;

    // The blur passes' offsets.
    static constexpr const char* ParameterProperty = "_Parameter";

    // Starts a new capture at the end of this frame.
    void UseBlur();
    // The texture the captures read the screen into.
    const std::shared_ptr<engine::Texture2D>& ScreenGrab() const { return *_screenGrab; }
    // The material the passes run with, made at the first capture.
    const std::shared_ptr<engine::Material>& PrivateBlurMaterial() const { return *_blurMaterial; }

    void OnEnable() override;

private:
    void LateUpdate() override;
    engine::Routine Capture();
    void Prepare();
    void BlurInto(engine::Texture2D& source, engine::RenderTexture& destination);

    // The screen grab, one texture reused by every capture while the screen keeps its size.
    engine::RunTimeState<std::shared_ptr<engine::Texture2D>> _screenGrab;
    engine::RunTimeState<std::shared_ptr<engine::Material>> _blurMaterial;
};
