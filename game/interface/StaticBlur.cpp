/*
 * Renders a camera into a small texture and blurs it in place through a temporary one. A routine
 * started on enabling waits for the end of each frame and calls MakeBlur when the request flag is
 * set.
 */
#include "game/interface/StaticBlur.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/RawImage.h"

ENGINE_REGISTER_COMPONENT(StaticBlur)

StaticBlur::StaticBlur(const StaticBlur&) = default;

void StaticBlur::Start() {
    MakeTexture();
}

void StaticBlur::MakeTexture() {
    // Start and MakeBlur both come here, and whichever is first creates the texture; a 1920 by
    // 1080 screen gives 480 by 270.
    if (*renderTexture) return;
    renderTexture =
        std::make_shared<engine::RenderTexture>(engine::Screen::Width() / 4, engine::Screen::Height() / 4, 0);
    (*renderTexture)->Create();
}

void StaticBlur::OnEnable() {
    StartRoutine(BlurAtEndOfFrames());
}

engine::Routine StaticBlur::BlurAtEndOfFrames() {
    while (true) {
        co_await engine::EndOfFrame();
        if (*bluring) MakeBlur();
    }
}

void StaticBlur::MakeBlur() {
    *bluring = false;
    // A request in the frame the component woke in may come before its Start.
    MakeTexture();
    // The flag is already cleared, so a request made without a camera is dropped and not retried.
    if (!Camera) return;
    auto temporary = engine::RenderTexture::GetTemporary((*renderTexture)->width, (*renderTexture)->height, 0);
    Camera->SetTargetTexture(*renderTexture);
    Camera->Render();
    // The first pass writes to the temporary and the second back, so no pass reads the texture it
    // writes.
    engine::Graphics::Blit(**renderTexture, *temporary, EffectMaterial.get(), 0);
    engine::Graphics::Blit(*temporary, **renderTexture, EffectMaterial.get(), 1);
    // Without this the camera would go on drawing into the picture.
    Camera->SetTargetTexture(nullptr);
    if (TargetImage) TargetImage->SetTexture(*renderTexture);
    engine::RenderTexture::ReleaseTemporary(temporary);
}
