#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/ElementAnimator.h"
#include "game/shared/CountryFlagsList.h"

#include <cstddef>
#include <vector>

namespace engine::ui {
class RectTransform;
}

class FlagsMenuElement;
class PlayerNameWindow;

// The scrolling list of country flags of the name screen. It has fewer rows than there are flags: as the list
// scrolls, the row that leaves one end is moved to the other end with the next flag, so any number of flags costs
// the same few rows.
class FlagsMenu : public ElementAnimator {
public:
    FlagsMenu() = default;
    FlagsMenu(const FlagsMenu&);

    std::vector<engine::Ref<FlagsMenuElement>> Elements;
    // The scrolled content; rows sit in it at −(flag index × pitch).
    engine::Ref<engine::ui::RectTransform> ContentField;
    engine::Color NormalColor = engine::Color::White();
    engine::Color SelectedColor = engine::Color::White();

    using ElementAnimator::Show;
    // Lays the rows out around the profile's region and shows the menu.
    void Show(PlayerNameWindow* window);
    // Bound to the scroll view's value change: recycles rows as the content moves.
    void ContentMove(engine::Vector2 value);
    // The profile takes the flag; the menu hides and the name screen redraws its flag.
    void Choose(int32_t flagIndex);

    // Where the content starts for the current flag: its row near the middle, clamped to the list's ends.
    static float StartPosition(size_t current, size_t count, float pitch, float centre);

    // The rows' first and last flag indices as they stand.
    int32_t TopFlagIndex() const;
    int32_t BottomFlagIndex() const;

private:
    struct State {
        std::vector<CountryFlagsList::CountryFlagInfo> flags;
        size_t current = 0;
        float pitch = 0;
        size_t topRow = 0;
        size_t bottomRow = 0;
        float lastPosition = 0;
        float centre = 0;
        engine::Ref<PlayerNameWindow> window;
    };

    void PlaceRow(size_t row, size_t flagIndex);
    float ContentY() const;

    engine::RunTimeState<State> _state;
};
