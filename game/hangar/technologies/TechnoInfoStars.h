#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::ui {
class Image;
}

// The level stars of a technology: a row of dark stars, one per level, with a lit star over each installed level
// and one marked star (the next level) that may pulse.
class TechnoInfoStars : public engine::Component {
public:
    engine::Ref<engine::Node> starsParent;
    std::shared_ptr<const engine::Sprite> whiteStar;
    std::shared_ptr<const engine::Sprite> blackStar;
    std::shared_ptr<const engine::Sprite> bronzeStar;
    std::shared_ptr<const engine::Sprite> silverStar;
    std::shared_ptr<const engine::Sprite> goldStar;

    void Show(int32_t active, int32_t total, int32_t tankClass);
    void ShowStar(int32_t index, const engine::Color& color, bool wave);
    void HideStar(int32_t index);
    void ResetAdditionStar() { HideStar(AdditionStar()); }

    // The down stars, one per child of starsParent in child order, and the upper star over each that has one.
    const std::vector<engine::Ref<engine::ui::Image>>& DownStars();
    const std::vector<engine::Ref<engine::ui::Image>>& UpperStars();
    // The marked star, or -1.
    int32_t AdditionStar() const { return additionStar->index; }
    // The star that pulses, or -1.
    int32_t WavingStar() const { return wavingStar->index; }

private:
    void Collect();

    engine::RunTimeState<std::vector<engine::Ref<engine::ui::Image>>> downStars;
    engine::RunTimeState<std::vector<engine::Ref<engine::ui::Image>>> upperStars;
    engine::RunTimeState<bool> collected;
    // An index that starts at -1 (no star), also in a copy.
    struct Marker {
        int32_t index = -1;
    };
    engine::RunTimeState<Marker> additionStar;
    engine::RunTimeState<Marker> wavingStar;
};
