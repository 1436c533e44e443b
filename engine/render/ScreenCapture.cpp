/*
 * Draws the screen on demand and writes requested captures of it. CaptureScreenshot only queues a
 * path in the runtime's Captures service; the service's hook later draws the screen once through
 * ReadScreen and writes that one picture to each queued file.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/ScreenOverlay.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
class Captures : public EngineService {
public:
    Captures() {
        hook_ = Runtime::Current().AddHook(FrameStage::ScreenCapture, [this] { WritePending(); });
    }

    std::filesystem::path folder;
    std::vector<std::filesystem::path> pending;

private:
    void WritePending() {
        // Without a request the hook draws nothing, which spares the frame a full ReadScreen.
        if (pending.empty()) return;
        const PixelBuffer& screen = ScreenCapture::ReadScreen();
        // The queue is emptied before the first write, so each request is tried once: a file that
        // fails is logged, not retried, and the rest still follow.
        for (auto& file : std::exchange(pending, {}))
            if (!Png::WriteFile(file, screen, false)) Log::Error("Screen capture failed to write " + file.string());
    }
    Subscription hook_;
};

// The screen starts black and empty; what the first screen camera's clear overwrites whole anyway is left to it.
void StartFromBlack(const std::vector<Camera*>& cameras, PixelBuffer& screen, std::vector<float>& depth) {
    // ReadScreen walks the same list, so this is also the first camera it renders to the screen.
    // With no such camera both flags stay false and everything is filled here.
    auto first = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->TargetTexture(); });
    SceneRenderer::WholeClear cleared;
    if (first != cameras.end()) cleared = SceneRenderer::ClearsWholeTarget(**first, screen);
    if (!cleared.color) screen.Fill({0, 0, 0, 255});
    if (!cleared.depth) std::fill(depth.begin(), depth.end(), 0.0f);
}

Captures& State() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<Captures>()) return *s;
    return rt.AddService(std::make_unique<Captures>());
}
}  // namespace

const PixelBuffer& ScreenCapture::ReadScreen() {
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Render textures first, so that the screen shows what their cameras see now.
    for (Camera* c : cameras)
        if (c->TargetTexture()) c->TargetTexture()->DrawPendingCameras();
    PixelBuffer& screen = ScreenBuffer::Color();
    StartFromBlack(cameras, screen, ScreenBuffer::Depth());
    for (Camera* c : cameras)
        if (!c->TargetTexture()) c->Render();
    ScreenOverlay::Paint(screen);
    return screen;
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    Captures& s = State();
    std::filesystem::path file(fileName);
    // With the folder "shots", "a.png" becomes "shots/a.png"; an absolute name is kept. The path
    // is settled now, so a later SetFolder does not move a queued file.
    if (file.is_relative() && !s.folder.empty()) file = s.folder / file;
    s.pending.push_back(std::move(file));
}

void ScreenCapture::SetFolder(std::filesystem::path folder) {
    State().folder = std::move(folder);
}

const std::filesystem::path& ScreenCapture::Folder() {
    return State().folder;
}

}  // namespace engine
