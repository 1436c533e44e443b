#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace Korvalde::Example {

// The advertising demo scene's buttons, each calling one operation of the layer. The demo scenes are not among
// the game's scenes.
class KorvaldeAdsController : public engine::Component {
public:
    static constexpr const char* SecondDemoScene = "KorvaldeAdsTestScene2";
    // Whether the banner is meant to show; shared by every demo scene.
    static inline bool bannerShown = true;

    engine::Ref<engine::ui::Text> bannerText;
    engine::Ref<engine::ui::Text> rewardedText;
    engine::Ref<engine::ui::Text> eventsText;
    engine::Ref<engine::ui::Image> nativeIcon;
    engine::Ref<engine::ui::Text> nativeLabel;

    void Start() override;

    void ShowInterstitial();
    void ToggleBanner();
    void LoadNative();
    void RunNative();
    void ShowRewarded();
    void SendEvents();
    void LoadSecondScene();

private:
    engine::RunTimeState<std::function<void()>> nativeAction;
};

}  // namespace Korvalde::Example
