#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

struct Technology;
class TechnoWindow;

// A technology row: its name, its picture, the icon of the installed level on the current tank, and a mark while a
// delivered level of it waits to be installed there.
class TechnoListElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> levelIcon;
    engine::Ref<engine::Node> warning;

    static inline engine::Ref<TechnoWindow> Window;

    void Show(const Technology& technology);
    // Asks the screen to expand this technology's card.
    void Click();

private:
    engine::RunTimeState<const Technology*> technology;
};
