#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/ShowHideMove.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}

// Reload bars that follow a transform and fill as the remaining delay runs out. Nothing in the battle display
// initialises them yet.
class WeaponCursorReload : public ShowHideMove {
public:
    WeaponCursorReload() = default;
    WeaponCursorReload(const WeaponCursorReload&) = default;

    // ---- set in the template ----
    std::vector<engine::Ref<engine::ui::Image>> Bars;

    // `reload` gives the remaining delay.
    void Init(engine::Node* target, std::function<float()> reload);

private:
    void LateUpdate() override;

    engine::RunTimeState<engine::Ref<engine::Node>> _target;
    engine::RunTimeState<engine::Ref<engine::Node>> _myTransform;
    engine::RunTimeState<std::function<float()>> _reload;
};
