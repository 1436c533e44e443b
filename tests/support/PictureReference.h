#pragma once

#include "engine/render/PixelBuffer.h"

#include <filesystem>

namespace testsupport {

// Compares a drawn picture with a reference PNG: each channel within `tolerance`, except for one pixel in 200 (edges
// move by a pixel with any change of rounding). With TB_UPDATE_RENDER_REFERENCE set (not "0") the reference is
// rewritten from the picture instead and the test skips; look at the new picture before committing it.
void ExpectLikeReference(const engine::PixelBuffer& picture, const std::filesystem::path& reference, int tolerance = 6);
bool UpdatingRenderReferences();

}  // namespace testsupport
