#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "game/shared/CountryFlagsList.h"

#include <cstdint>

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class FlagsMenu;

// One row of the flag menu: flag, name and background. A tap chooses its flag; a press that moves the pointer
// (a drag of the list) does not.
class FlagsMenuElement : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerExitHandler {
public:
    // A release farther than this from the press (squared, in pixels) is a drag.
    static constexpr float MaxTapDistanceSquared = 10.0f;

    FlagsMenuElement() = default;
    FlagsMenuElement(const FlagsMenuElement&);

    engine::Ref<engine::ui::Image> Field;
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::RectTransform> RectTransform;
    int32_t FlagIndex = 0;

    // The menu the rows choose for; set by the menu when it shows.
    static inline engine::Ref<::FlagsMenu> menu;

    // Shows the flag (its name in upper case, Russian in a Russian game) at that height, tinted.
    void Show(const CountryFlagsList::CountryFlagInfo& flag, int32_t flagIndex, float y, const engine::Color& color);
    void SetColor(const engine::Color& color);
    const CountryFlagsList::CountryFlagInfo& Flag() const { return _run->flag; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

private:
    struct Run {
        CountryFlagsList::CountryFlagInfo flag;
        engine::Vector2 pressPosition{0, 0};
        bool pressed = false;
    };
    engine::RunTimeState<Run> _run;
};
