#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Korvalde::Content {

// What a template's named animator states mean to the eye, where the clips carry no curves: the node's children
// show when a clip raises `ShowEvent` and go when one raises `HideEvent`. They start hidden, so a field whose state
// never plays (the result's token field after a defeat) draws nothing.
class AnimatedVisibility : public engine::Component {
public:
    static constexpr const char* ShowEvent = "show";
    static constexpr const char* HideEvent = "hide";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetChildrenShown(bool shown);

    int _listener = 0;
};

}  // namespace Korvalde::Content
