#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <vector>

struct TankParams;
class TechnoTankParamElem;

// The tank shop's stat block: one bar per stat kind comparing the current tank with the selected one, each with
// the technology levels installed on it.
class TankShopParamField : public engine::Component {
public:
    engine::Ref<engine::Node> ElemsParent;

    void Show(const TankParams& tank);

    // The bars under ElemsParent in child order, found on first use.
    const std::vector<engine::Ref<TechnoTankParamElem>>& Elems();

private:
    engine::RunTimeState<std::vector<engine::Ref<TechnoTankParamElem>>> elems;
    engine::RunTimeState<bool> found;
};
