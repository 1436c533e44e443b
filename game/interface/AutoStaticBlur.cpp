/*
 * Copies the finished frame into a texture, blurs it at reduced size and hands the result to the
 * node's raw image. Enabling the component starts a routine that waits for the end of the frame,
 * sets up on its first run, reads the screen and blurs the grab into one render texture kept for
 * later captures. LateUpdate separately carries the canvas group's alpha onto the image, and does
 * nothing until that set-up has run.
 */
#include "game/interface/AutoStaticBlur.h"

#include "engine/core/Node.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"

ENGINE_REGISTER_COMPONENT(AutoStaticBlur)

AutoStaticBlur::AutoStaticBlur(const AutoStaticBlur&) = default;

void AutoStaticBlur::OnEnable() {
    UseBlur();
}

void AutoStaticBlur::UseBlur() {
    StartRoutine(Capture());
}

void AutoStaticBlur::Prepare() {
    engine::Node* node = GetNode();
    engine::ui::RawImage* image = node->GetComponent<engine::ui::RawImage>();
    targetImage.Reset(image ? image : node->AddComponent<engine::ui::RawImage>());
    *currentColor = targetImage->GetColor();
    // Optional: without a group, LateUpdate leaves the image's colour alone.
    canvasGroup.Reset(node->GetComponent<engine::ui::CanvasGroup>());
    *renderTexture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), 0);
    (*renderTexture)->Create();
    *_blurMaterial = blurMaterial ? std::make_shared<engine::Material>(*blurMaterial)
                                  : std::make_shared<engine::Material>(blurShader);
    *initialized = true;
}

engine::Routine AutoStaticBlur::Capture() {
    // The frame must be complete before ReadPixels, or the grab would miss whatever is still to be
    // drawn.
    co_await engine::EndOfFrame();
    if (!*initialized) Prepare();
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    std::shared_ptr<engine::Texture2D>& grab = *_screenGrab;
    if (!grab || grab->width != width || grab->height != height)
        grab = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
    grab->ReadPixels({0, 0, width, height}, 0, 0);
    grab->Apply();
    BlurInto(*grab, **renderTexture);
    if (targetImage) targetImage->SetTexture(*renderTexture);
}

void AutoStaticBlur::LateUpdate() {
    if (!*initialized || !canvasGroup || !targetImage) return;
    currentColor->a = canvasGroup->Alpha();
    targetImage->SetColor(*currentColor);
}

void AutoStaticBlur::BlurInto(engine::Texture2D& source, engine::RenderTexture& destination) {
    // A downsample of 1 gives 1 / 2 = 0.5, so a blurSize of 4.5 becomes offsets of 2.25 and -2.25;
    // the spread shrinks with the working size.
    const float widthMod = 1.0f / static_cast<float>(1 << downsample);
    engine::Material& material = **_blurMaterial;
    material.SetVector(ParameterProperty, {blurSize * widthMod, -blurSize * widthMod, 0.0f, 0.0f});
    source.SetFilter(engine::FilterMode::Bilinear);
    const int width = source.width >> downsample;
    const int height = source.height >> downsample;

    auto buffer = engine::RenderTexture::GetTemporary(width, height, 0);
    buffer->SetFilter(engine::FilterMode::Bilinear);
    engine::Graphics::Blit(source, *buffer, &material, 0);
    // Each iteration runs pass 1, then pass 2, and widens the offset by one: 2.25, then 3.25 with
    // the default settings. A temporary is released only after the blit that reads it. With zero
    // iterations just the first pass's result is copied out.
    for (int32_t i = 0; i < blurIterations; ++i) {
        const float offset = static_cast<float>(i);
        material.SetVector(ParameterProperty, {blurSize * widthMod + offset, -blurSize * widthMod - offset, 0, 0});
        auto vertical = engine::RenderTexture::GetTemporary(width, height, 0);
        vertical->SetFilter(engine::FilterMode::Bilinear);
        engine::Graphics::Blit(*buffer, *vertical, &material, 1);
        engine::RenderTexture::ReleaseTemporary(buffer);
        buffer = engine::RenderTexture::GetTemporary(width, height, 0);
        buffer->SetFilter(engine::FilterMode::Bilinear);
        engine::Graphics::Blit(*vertical, *buffer, &material, 2);
        engine::RenderTexture::ReleaseTemporary(vertical);
    }
    engine::Graphics::Blit(*buffer, destination);
    engine::RenderTexture::ReleaseTemporary(buffer);
}
