#pragma once

namespace engine {
class Node;
}

class HungarChat;

namespace Korvalde::Content {

// The hangar's chat panel, switched off, beside the right bar that opens it.
HungarChat* BuildChatPanel(engine::Node* parent);

}  // namespace Korvalde::Content
