#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
struct Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One line of the mission objectives list: its text and its point icon.
class MissionInfoString : public engine::Component {
public:
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::Image> Icon;

    // A line without a point (a header) hides its icon.
    void Show(const std::string& text, std::shared_ptr<const engine::Sprite> point);
};
