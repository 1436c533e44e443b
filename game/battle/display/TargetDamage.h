#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/display/TargetDamageElement.h"
#include "game/core/common/ListIterator.h"

#include <string>

// The floating damage numbers of the battle display: a fixed set of numbers under it, handed out in turn, so the
// count of its children is the most numbers on screen at once.
class TargetDamage : public engine::Component {
public:
    TargetDamage() = default;
    TargetDamage(const TargetDamage&) = default;

    // Called by the display at every level start.
    void Init();
    // Raises a number at `position`; nothing without a display.
    static void Show(const std::string& text, const engine::Vector3& position, float scaleKoef);

    static TargetDamage* Instance() { return _instance.Get(); }

    void OnDestroy() override;

private:
    static inline engine::Ref<TargetDamage> _instance;
    engine::RunTimeState<ListIterator<engine::Ref<TargetDamageElement>>> _elementsIterator;
};
