#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Application services: quit, pause and focus state, the version text and opening outside addresses.
class Application {
public:
    // Ends the frame loop after this frame; components get OnQuit.
    static void Quit();
    static bool IsQuitting();
    static bool IsFocused();
    static bool IsPaused();
    static const std::string& Version();
    static void SetVersion(std::string version);
    // Recorded and logged; nothing is started.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedURLs();
};

struct ApplicationState {
    bool quitRequested = false;
    bool quitting = false;
    bool focused = true;
    bool paused = false;
    std::string version = "1.0.0";
    std::vector<std::string> openedUrls;
};

}  // namespace engine
