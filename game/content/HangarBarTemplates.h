#pragma once

namespace engine {
class Node;
class Resources;
}  // namespace engine

class ElementAnimator;

namespace Korvalde::Content {

// The hangar's bars: the top bar with the player's status and the bottom bar with its side bars.
void RegisterHangarBarTemplates(engine::Resources& resources);

// The hangar's fade in and out over 0.3 seconds of real time, on `node`.
ElementAnimator* Fading(engine::Node& node);

}  // namespace Korvalde::Content
