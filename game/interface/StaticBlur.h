#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <memory>

namespace engine {
class Camera;
class Material;
class RenderTexture;
namespace ui {
class RawImage;
}
}  // namespace engine

// A blurred still picture of what a camera sees, a quarter of the screen in each direction, for a raw image. The
// blur is made once per request, at the end of the frame, by two passes of the effect material.
class StaticBlur : public engine::Component {
public:
    StaticBlur() = default;
    // A copy has the settings; it makes its own picture when it starts.
    StaticBlur(const StaticBlur&);

    engine::Ref<engine::ui::RawImage> TargetImage;
    std::shared_ptr<engine::Material> EffectMaterial;
    engine::Ref<engine::Camera> Camera;
    // A blur is due at the end of this frame.
    engine::RunTimeState<bool> bluring;
    engine::RunTimeState<std::shared_ptr<engine::RenderTexture>> renderTexture;
    // Kept with the component's data; nothing uses it.
    engine::RunTimeState<std::shared_ptr<engine::RenderTexture>> renderTexture2;

    // Asks for a blurred picture at the end of the current frame; twice in one frame still blurs once.
    void Blur() { *bluring = true; }

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine BlurAtEndOfFrames();
    void MakeTexture();
    void MakeBlur();
};
