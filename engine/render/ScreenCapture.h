#pragma once

#include "engine/render/PixelBuffer.h"

#include <filesystem>
#include <string>

namespace engine {

// The finished screen and captures of it. The screen shows what the deepest enabled camera that renders to the
// screen draws (its test pattern), or a black test pattern when there is none, at the screen's size.
class ScreenCapture {
public:
    static PixelBuffer ReadScreen();
    // Writes the screen as a PNG file at the end of this frame, after all per-frame work. A relative name is taken
    // inside the capture folder. A file that cannot be written is logged as an error.
    static void CaptureScreenshot(const std::string& fileName);
    // The folder of relative capture names; the working directory until set.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
};

}  // namespace engine
