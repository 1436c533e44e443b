#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"

#include <vector>

namespace engine {

namespace {
class Captures : public EngineService {
public:
    Captures() {
        hook_ = Runtime::Current().AddHook(FramePhase::EndOfFrame, [this] { WritePending(); });
    }
    ~Captures() override {
        if (auto* rt = Runtime::TryCurrent()) rt->RemoveHook(hook_);
    }

    std::filesystem::path folder;
    std::vector<std::filesystem::path> pending;

private:
    void WritePending() {
        if (pending.empty()) return;
        PixelBuffer screen = ScreenCapture::ReadScreen();
        for (auto& file : std::exchange(pending, {}))
            if (!Png::WriteFile(file, screen, false)) Log::Error("Screen capture failed to write " + file.string());
    }
    int hook_ = 0;
};

Captures& State() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<Captures>()) return *s;
    return rt.AddService(std::make_unique<Captures>());
}
}  // namespace

PixelBuffer ScreenCapture::ReadScreen() {
    PixelBuffer screen(Screen::Width(), Screen::Height());
    const Camera* top = nullptr;
    for (Camera* c : Camera::AllCameras())
        if (!c->TargetTexture()) top = c;
    if (top)
        top->DrawTestPattern(screen);
    else
        Camera::DrawTestPattern(screen, Color::Black());
    ScreenOverlay::Paint(screen);
    return screen;
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    Captures& s = State();
    std::filesystem::path file(fileName);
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
