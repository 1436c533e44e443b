#pragma once

#include "engine/core/Component.h"

namespace Korvalde {

// The banner's place in the layer; this build shows no banner.
class KorvaldeBannerWrapper : public engine::Component {
public:
    bool isEnabled = true;

    void Load(bool showAtLoad) { isEnabled = showAtLoad; }
    void Show() { isEnabled = true; }
    void Hide() {}
    void RequestAdmobBanner() {}
};

}  // namespace Korvalde
