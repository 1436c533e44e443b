#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips the drawing and the hit tests of everything under its node (its own graphics included) to its rectangle on
// the screen, upright: the bounding box of the rectangle's four corners. Masks inside masks clip to the
// intersection. A pixel is drawn when its centre lies inside; a touch on the edge counts as inside, as a widget's
// own rectangle takes it.
class RectMask : public Component {
public:
    RectMask() = default;
    RectMask(const RectMask&) = default;
};

}  // namespace engine::ui
