#pragma once

#include "engine/render/PixelBuffer.h"

#include <filesystem>
#include <string>

namespace engine {

// The finished screen and captures of it. Reading the screen draws it now, at the screen's size: the cameras that
// render into textures and have not drawn in this frame, then, from black, every enabled camera that renders to
// the screen by depth, then the overlay canvases.
class ScreenCapture {
public:
    // The screen's own pixels, valid until the next read or a change of resolution.
    static const PixelBuffer& ReadScreen();
    // Writes the screen as a PNG file at the end of this frame, after all per-frame work. A relative name is taken
    // inside the capture folder. A file that cannot be written is logged as an error.
    static void CaptureScreenshot(const std::string& fileName);
    // The folder of relative capture names; the working directory until set.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
};

}  // namespace engine
