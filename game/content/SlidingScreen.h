#pragma once

namespace engine {
class Node;
}

namespace Korvalde::Content {

// A full hangar screen that slides in from the right over a plain background, drawn in `sortingOrder`.
void SlidingScreen(engine::Node& root, int sortingOrder);

}  // namespace Korvalde::Content
