#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Korvalde::Content {

// A scrolling list of rows of one width, stacked from the top 6 units apart; hidden rows take no room. Returns the
// rectangle the rows go under, `contentHeight` tall.
engine::ui::RectTransform* RowList(engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                                   float contentHeight, const std::string& contentName = "Content");

}  // namespace Korvalde::Content
