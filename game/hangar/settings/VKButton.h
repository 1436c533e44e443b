#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine::ui {
class Image;
}

// The social-network button: the game's VK page for players who read Russian (by the device or by the game's
// language), its Facebook page for everyone else.
class VKButton : public engine::Component {
public:
    VKButton() = default;
    VKButton(const VKButton&);

    engine::Ref<engine::ui::Image> iconImage;
    std::shared_ptr<const engine::Sprite> vkIcon;
    std::shared_ptr<const engine::Sprite> fbIcon;
    // Decided when the button is made.
    bool isRussian = false;

    // Bound to the button.
    void ShowVKGroup();

    void Awake() override;
};
