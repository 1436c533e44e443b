/*
 * Button handlers of the advertising demo. Those that need the plugin fetch it through
 * KorvaldeLocator on each press and keep no pointer, since the plugin goes with its scene.
 * LoadNative has to come before RunNative, because it stores the action that RunNative runs.
 */
#include "game/services/example/KorvaldeAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"

ENGINE_REGISTER_COMPONENT(Korvalde::Example::KorvaldeAdsController)

namespace Korvalde::Example {

void KorvaldeAdsController::Start() {
    KorvaldeLocator::getPlugin()->Init();
}

void KorvaldeAdsController::ShowInterstitial() {
    KorvaldeLocator::getPlugin()->ShowInterstitial();
}

void KorvaldeAdsController::ToggleBanner() {
    // The flag starts true, so the first press of a run hides the banner and writes "Banner:
    // False".
    bannerShown = !bannerShown;
    if (bannerShown)
        KorvaldeLocator::getPlugin()->ShowBanner();
    else
        KorvaldeLocator::getPlugin()->HideBanner();
    if (bannerText) bannerText->SetText(std::string("Banner: ") + (bannerShown ? "True" : "False"));
}

// Each call overwrites the stored action, even with an empty one, so RunNative can't open an
// earlier advert.
void KorvaldeAdsController::LoadNative() {
    *nativeAction = KorvaldeLocator::getPlugin()->ShowNativeOn(nativeIcon.Get(), nativeLabel.Get());
    engine::Log::Info(*nativeAction ? "Loaded native!" : "No native :(");
}

void KorvaldeAdsController::RunNative() {
    if (*nativeAction) (*nativeAction)();
}

void KorvaldeAdsController::ShowRewarded() {
    // The callback captures a copy of this Ref instead of the controller, as the video may end
    // after the controller has gone.
    const engine::Ref<engine::ui::Text> text = rewardedText;
    KorvaldeLocator::getPlugin()->ShowRewardedVideoAd(
        [text] {
            engine::Log::Info("Rewarded ads rewarded");
            if (text) text->SetText("Rewarded");
        },
        nullptr);
}

// Calls each SendEvent overload once, from no parameters up to four.
void KorvaldeAdsController::SendEvents() {
    IKorvalde* layer = KorvaldeLocator::getPlugin();
    layer->SendEvent("test1");
    layer->SendEvent("test1", "test2");
    layer->SendEvent("test1", "test2", "test3");
    layer->SendEvent("test1", "test2", "test3", "test4");
    layer->SendEvent("test1", "test2", "test3", "test4", "test5");
    if (eventsText) eventsText->SetText("Events sent");
}

void KorvaldeAdsController::LoadSecondScene() {
    engine::SceneManager::LoadScene(SecondDemoScene);
}

}  // namespace Korvalde::Example
