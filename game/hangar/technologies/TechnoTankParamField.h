#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <vector>

struct Technology;
class TechnoTankParamElem;

// A stat preview: the current tank's stat bars against the same tank with one more level of a technology.
class TechnoTankParamField : public engine::Component {
public:
    engine::Ref<engine::Node> ElemsParent;

    void Show(const Technology& technology);

private:
    engine::RunTimeState<std::vector<engine::Ref<TechnoTankParamElem>>> elems;
    engine::RunTimeState<bool> found;
};
