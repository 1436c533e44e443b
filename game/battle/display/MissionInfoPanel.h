#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>
#include <string>
#include <vector>

class MissionInfoString;
class WorldMissionController;
namespace engine {
class Node;
namespace ui {
class Image;
}
}  // namespace engine

// The collapsible list of a mission's targets with their progress. Nothing in the battle fills it yet.
class MissionInfoPanel : public engine::Component {
public:
    enum class Point { None, Red, Green, Orange };
    struct Line {
        std::string text;
        Point point = Point::None;
        bool operator==(const Line&) const = default;
    };

    // ---- set in the template ----
    // Collapsed and open sizes; the open height is worked out from the lines.
    engine::Vector2 BaseSize{400.0f, 60.0f};
    engine::Vector2 FullSize{400.0f, 60.0f};
    engine::Ref<engine::ui::Image> Icon;
    // Holds the lines; its first line is the model of the others.
    engine::Ref<engine::Node> MissionTextParent;
    std::shared_ptr<const engine::Sprite> RedPoint;
    std::shared_ptr<const engine::Sprite> GreenPoint;
    std::shared_ptr<const engine::Sprite> OrangePoint;
    // Open.
    bool isActive = false;
    // Blocks toggling.
    bool Lock = false;

    static constexpr float ToggleTime = 1.0f;
    static constexpr float Padding = 20.0f;

    // The lines of the mission's targets: a header, then one line per primary target, then the secondary ones.
    static std::vector<Line> Lines(const WorldMissionController& missionController);
    void Refresh(const WorldMissionController& missionController);
    // Tapping the panel opens or closes it.
    void Toggle();

private:
    engine::RunTimeState<engine::Tween> _resize;
};
