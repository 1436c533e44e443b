/*
 * Moves its own node onto a target each late frame and fills its bars from a callback polled at
 * the same time.
 */
#include "game/battle/display/WeaponCursorReload.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WeaponCursorReload)

void WeaponCursorReload::Init(engine::Node* target, std::function<float()> reload) {
    ShowHideType = HideSideType::Alpha;
    ShowHideMove::Init();
    _target->Reset(target);
    _myTransform->Reset(GetNode());
    _reload = std::move(reload);
    Show();
}

void WeaponCursorReload::LateUpdate() {
    engine::Node* target = _target->Get();
    engine::Node* self = _myTransform->Get();
    if (!target || !self) return;
    self->SetPosition(target->Position());
    // A remaining delay of 0.25 fills to 0.75; zero, a negative delay or no callback fills
    // completely.
    const float fill = 1.0f - std::max(0.0f, *_reload ? (*_reload)() : 0.0f);
    for (const auto& bar : Bars)
        if (bar) bar->SetFillAmount(fill);
}
