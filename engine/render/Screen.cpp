/*
 * Keeps the screen's settings in a service of the current runtime, which S() adds with its
 * defaults at first use, so a change made under one runtime leaves the others alone.
 */
#include "engine/render/Screen.h"

#include "engine/core/Runtime.h"

#include <memory>

namespace engine {

namespace {
struct ScreenState : EngineService {
    int width = 1920;
    int height = 1080;
    bool fullScreen = true;
    int sleepTimeout = Screen::SystemSetting;
};

ScreenState& S() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<ScreenState>()) return *s;
    return rt.AddService(std::make_unique<ScreenState>());
}
}  // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
bool Screen::FullScreen() {
    return S().fullScreen;
}
float Screen::Dpi() {
    return 326.0f;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // A zero or negative side drops the whole call, the full-screen flag included, so the stored
    // size stays at least 1 × 1.
    if (width <= 0 || height <= 0) return;
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}

int Screen::SleepTimeout() {
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds) {
    S().sleepTimeout = seconds;
}

}  // namespace engine
