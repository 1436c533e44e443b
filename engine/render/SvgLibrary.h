#pragma once

#include "engine/platform/RunTimeLibrary.h"

namespace engine {

// The SVG decoder, opened the first time a sprite's vector source is drawn (engine/render/SvgLibrary.cpp): a run
// that draws no picture loads none of it, nor the graphics, text and XML libraries it pulls in.
const RunTimeLibrary& SvgLibrary();

}  // namespace engine
