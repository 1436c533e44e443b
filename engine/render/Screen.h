#pragma once

namespace engine {

// The device screen: its size in pixels, full-screen flag and sleep time-out. Headless, it has the size it is
// given (1920 × 1080 until then).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetResolution(int width, int height, bool fullScreen);
    static bool FullScreen();
    static float Dpi();
    // Seconds of inactivity before the screen dims; NeverSleep keeps it on.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace engine
