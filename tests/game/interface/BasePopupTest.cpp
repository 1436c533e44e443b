/*
 * Checks how a popup with a blurred backdrop shows and hides, and how two backdrop components
 * capture and blur the screen. The fixture builds the popup without initialising it and records
 * its events in one list; a popup test then calls Init, starts a show or hide, lets real time run
 * and compares blur size, panel alpha, animator state and the order of the events. Game time is
 * stopped by the fixture, and two of the backdrop tests set it running again before they build
 * their scene.
 */
#include "InterfaceTest.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/interface/AutoStaticBlur.h"
#include "game/interface/BasePopup.h"
#include "game/interface/StaticBlur.h"

#include <memory>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Strings = std::vector<std::string>;

class BasePopupTest : public InterfaceTest {
protected:
    BasePopupTest() {
        // Popups count real time: game time standing still must not matter.
        engine::Time::SetTimeScale(0.0f);
    }

    // A popup with a blurred backdrop; with a panel animation whose show and hide clips last these seconds.
    BasePopup* MakePopup(bool animated = false, float showClip = 0.3f, float hideClip = 0.3f) {
        engine::Node* root = engine::Node::Create("Popup");
        auto* popup = root->AddComponent<BasePopup>();
        popup->Background.Reset(engine::Node::Create("Background", root)->AddComponent<engine::ui::Image>());
        // This is just the template: Init gives the popup a private material, which is the one
        // that fades and that Blur reads.
        popup->BlurMaterial = std::make_shared<engine::Material>(
            std::make_shared<const engine::Shader>(engine::Shader{"Blur", 1}), "Blur");
        engine::Node* window = engine::Node::Create("MainWindow", root);
        popup->MainWindow.Reset(window);
        if (animated) {
            engine::AnimatorController states;
            states.states = {{"default", {{"default", 1.0f, true, {}}}, 1.0f},
                             {"PopupShow", {{"PopupShow", showClip, false, {}}}, 1.0f},
                             {"PopupHide", {{"PopupHide", hideClip, false, {}}}, 1.0f}};
            states.defaultState = "default";
            popup->MainShowAnimator.Reset(window->AddComponent<engine::Animator>(states));
        }
        popup->OnShow([this] { events.push_back("OnShow"); });
        popup->OnHide([this] { events.push_back("OnHide"); });
        return popup;
    }
    // There is no private material before Init, so this needs an initialised popup.
    static float Blur(BasePopup* p) { return p->PrivateBlurMaterial()->GetFloat(BasePopup::BlurSizeProperty); }
    static float Alpha(BasePopup* p) { return p->MainWindow->GetComponent<engine::ui::CanvasGroup>()->Alpha(); }
    static std::string State(BasePopup* p) { return p->MainShowAnimator->GetCurrentAnimatorStateInfo().name; }
    void Real(float seconds) { Rt().RunForReal(seconds); }

    // Shared by the popups a test makes and filled in the order things happen. Tests that loop
    // over cases clear it before building the next popup.
    Strings events;
};

// The fade takes 0.4 s up to a blur of 1.8, so after 0.2 s the blur is near 0.9 and the alpha near
// 0.5; the tolerance leaves room for time moving in whole frames. Another 0.25 s makes 0.45 s,
// past the end, where the values must be exact.
TEST_F(BasePopupTest, BlurAndAlphaFadeTogetherOnRealTime) {
    BasePopup* popup = MakePopup();
    popup->Init(false);
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
    EXPECT_EQ(Blur(popup), 0.0f);
    EXPECT_EQ(Alpha(popup), 0.0f);
    EXPECT_EQ(popup->Background->GetMaterial(), popup->PrivateBlurMaterial());

    popup->Show();
    EXPECT_TRUE(popup->GetNode()->ActiveSelf());
    Real(0.2f);
    EXPECT_NEAR(Blur(popup), 0.9f, 0.1f);
    EXPECT_NEAR(Alpha(popup), 0.5f, 0.05f);
    Real(0.25f);
    EXPECT_EQ(Blur(popup), 1.8f);
    EXPECT_EQ(Alpha(popup), 1.0f);
    EXPECT_EQ(events, Strings{"OnShow"}) << "without a panel animation the show ends with the fade";

    popup->Hide(nullptr);
    Real(0.2f);
    EXPECT_NEAR(Blur(popup), 0.9f, 0.1f);
    EXPECT_NEAR(Alpha(popup), 0.5f, 0.05f);
    Real(0.25f);
    EXPECT_EQ(Blur(popup), 0.0f);
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
    EXPECT_EQ(events, (Strings{"OnShow", "OnHide"}));
}

TEST_F(BasePopupTest, AShowOrHideStopsTheOtherOnesEnd) {
    BasePopup* popup = MakePopup();
    // With this flag the hide callback waits for the end of the fade. That makes it something a
    // later show can cancel; without the flag it would already have run inside Hide.
    popup->Init(true);
    popup->Show();
    Real(0.1f);
    popup->Hide([this] { events.push_back("callback"); });
    // The show was stopped at 0.1 of its 0.4 s, with a blur near 0.45. One frame into the hide the
    // blur is just below 1.8, so a limit of 1.6 tells a restart from a continued fade.
    Frames(1);
    EXPECT_GT(Blur(popup), 1.6f) << "the hide fades from the full values, not from where the show stood";
    Real(0.1f);
    popup->Show();
    Real(1.0f);
    EXPECT_EQ(events, Strings{"OnShow"}) << "the stopped hide raises nothing, not even its callback";

    popup->Hide(nullptr);
    Real(0.1f);
    // This show stops the hide above and is itself stopped in the same frame by the next hide, so
    // three calls leave one OnHide.
    popup->Show();
    popup->Hide(nullptr);
    Real(1.0f);
    EXPECT_EQ(events, (Strings{"OnShow", "OnHide"})) << "the stopped show raised no OnShow";
}

// Cutting the alpha to an integer marks the moment of the callback: 1 means a panel still fully
// shown, while a partly faded or hidden one gives 0.
TEST_F(BasePopupTest, HideCallbackTiming) {
    struct Case {
        bool callbackAfterAnimation;
        Strings order;
    };
    for (const Case& c :
         {Case{false, {"callback@1", "returned", "OnHide"}}, Case{true, {"returned", "OnHide", "callback@0"}}}) {
        SCOPED_TRACE(c.callbackAfterAnimation);
        events.clear();
        BasePopup* popup = MakePopup();
        popup->Init(c.callbackAfterAnimation);
        popup->InstantShow();
        popup->Hide([&] { events.push_back("callback@" + std::to_string(static_cast<int>(Alpha(popup)))); });
        events.push_back("returned");
        Real(0.6f);
        EXPECT_EQ(events, c.order);
    }
}

// A hide must not end before its clip nor before its own 0.4 s: a clip of 0.6 s gives 0.6 s, one
// of 0.3 s gives 0.4 s. The list must be empty 0.05 s before that moment and hold OnHide 0.05 s
// after it.
TEST_F(BasePopupTest, HideLastsTheLongerOfHideTimeAndTheHideClip) {
    struct Case {
        float clip;
        float lasts;
    };
    for (const Case& c : {Case{0.6f, 0.6f}, Case{0.3f, 0.4f}}) {
        SCOPED_TRACE(c.clip);
        events.clear();
        BasePopup* popup = MakePopup(true, 0.3f, c.clip);
        popup->Init(false);
        popup->InstantShow();
        popup->Hide(nullptr);
        EXPECT_EQ(State(popup), "PopupHide");
        Real(c.lasts - 0.05f);
        EXPECT_TRUE(events.empty());
        Real(0.1f);
        EXPECT_EQ(events, Strings{"OnHide"});
    }
}

TEST_F(BasePopupTest, ShowTimelineWithAPanelAnimation) {
    BasePopup* popup = MakePopup(true, 0.3f, 0.3f);
    popup->Init(false);
    popup->MainWindow->SetLocalScale({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(popup->MainShowAnimator->GetUpdateMode(), engine::UpdateMode::RealTime);

    popup->Show();
    EXPECT_EQ(State(popup), "PopupShow");
    Frames(1);
    EXPECT_EQ(State(popup), "default") << "one frame later";
    // The fade ends at 0.4 s and the 0.3 s clip then starts, so the show lasts about 0.7 s. The
    // first check falls near 0.44 s, inside the clip, and the second near 0.79 s, after it.
    Real(0.42f);
    EXPECT_EQ(State(popup), "PopupShow") << "played again when the fade ends";
    EXPECT_TRUE(events.empty()) << "the show ends after the show clip";
    Real(0.35f);
    EXPECT_EQ(events, Strings{"OnShow"});
    EXPECT_EQ(popup->MainWindow->LocalScale(), engine::Vec3::One);
}

TEST_F(BasePopupTest, InstantOperationsAndHidingAHiddenPopup) {
    BasePopup* popup = MakePopup(true);
    popup->Init(true);
    popup->InstantShow();
    EXPECT_TRUE(popup->GetNode()->ActiveSelf());
    EXPECT_EQ(Blur(popup), 1.8f);
    EXPECT_EQ(Alpha(popup), 1.0f);
    EXPECT_EQ(State(popup), "PopupShow");
    popup->InstantHide();
    EXPECT_EQ(Blur(popup), 0.0f);
    EXPECT_TRUE(events.empty());

    popup->Hide([this] { events.push_back("callback"); });
    Real(0.6f);
    EXPECT_EQ(events, (Strings{"OnHide", "callback"})) << "the whole fade runs on a hidden popup";
}

TEST_F(BasePopupTest, EveryPopupBlursWithItsOwnMaterial) {
    BasePopup* first = MakePopup();
    BasePopup* second = MakePopup();
    // Both popups share one template, so if Init used it directly, showing the first would blur
    // the second as well.
    second->BlurMaterial = first->BlurMaterial;
    first->Init(false);
    second->Init(false);
    ASSERT_NE(first->PrivateBlurMaterial(), second->PrivateBlurMaterial());
    EXPECT_NE(first->PrivateBlurMaterial(), first->BlurMaterial);
    first->InstantShow();
    EXPECT_EQ(Blur(first), 1.8f);
    EXPECT_EQ(Blur(second), 0.0f);
    EXPECT_EQ(first->BlurMaterial->GetFloat(BasePopup::BlurSizeProperty), 0.0f) << "the template is untouched";
}

TEST_F(BasePopupTest, StaticBlurRendersOnceAtQuarterSize) {
    engine::Time::SetTimeScale(1.0f);
    auto* camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();
    engine::Node* node = engine::Node::Create("Backdrop");
    auto* blur = node->AddComponent<StaticBlur>();
    blur->Camera.Reset(camera);
    blur->TargetImage.Reset(node->AddComponent<engine::ui::RawImage>());
    blur->EffectMaterial = std::make_shared<engine::Material>(nullptr, "BlurPasses");
    Frames(1);
    ASSERT_TRUE(*blur->renderTexture);
    EXPECT_EQ((*blur->renderTexture)->width, 270);
    EXPECT_EQ((*blur->renderTexture)->height, 480);

    engine::Graphics::ClearBlits();
    // Two requests before the next frame count as one: the camera renders once and each of the two
    // passes runs once.
    blur->Blur();
    blur->Blur();
    Frames(1);
    EXPECT_EQ(camera->RenderCount(), 1);
    EXPECT_EQ(camera->TargetTexture(), nullptr) << "the camera draws to the screen again";
    const auto& blits = engine::Graphics::Blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].pass, 0);
    EXPECT_EQ(blits[1].pass, 1);
    EXPECT_EQ(blur->TargetImage->GetTexture(), *blur->renderTexture);
    EXPECT_EQ(engine::RenderTexture::TemporaryInUse(), 0);
    Frames(2);
    EXPECT_EQ(camera->RenderCount(), 1) << "nothing more until the next request";
}

TEST_F(BasePopupTest, AutoStaticBlurPassesAndOffsets) {
    struct Case {
        int32_t downsample, iterations;
        std::vector<std::pair<int, float>> passes;  // pass and its first offset, before the plain copy
        int width;
    };
    // Downsampling by 1 halves the width from 1080 to 540 and the offset from 4.5 to 2.25, and the
    // second iteration adds 1 to the offset. Two iterations give one pass 0 plus two times passes
    // 1 and 2, five in total; with no iterations just pass 0 runs.
    const std::vector<Case> cases = {
        {1, 2, {{0, 2.25f}, {1, 2.25f}, {2, 2.25f}, {1, 3.25f}, {2, 3.25f}}, 540},
        {0, 0, {{0, 4.5f}}, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downsample);
        engine::Node* node = engine::Node::Create("Backdrop");
        // Kept inactive until the settings are in place, so the blur that follows activation works
        // with this case's values.
        node->SetActive(false);
        auto* blur = node->AddComponent<AutoStaticBlur>();
        blur->downsample = c.downsample;
        blur->blurIterations = c.iterations;
        engine::Graphics::ClearBlits();
        node->SetActive(true);
        Frames(1);
        const auto& blits = engine::Graphics::Blits();
        ASSERT_EQ(blits.size(), c.passes.size() + 1);
        for (size_t i = 0; i < c.passes.size(); ++i) {
            EXPECT_EQ(blits[i].pass, c.passes[i].first) << i;
            ASSERT_TRUE(blits[i].material);
            const engine::Vector4 offsets = blits[i].material->GetVector(AutoStaticBlur::ParameterProperty);
            EXPECT_FLOAT_EQ(offsets.x, c.passes[i].second) << i;
            EXPECT_FLOAT_EQ(offsets.y, -c.passes[i].second) << i;
            EXPECT_EQ(blits[i].destinationWidth, c.width);
        }
        EXPECT_EQ(blits.back().pass, -1) << "a plain copy into the picture";
        EXPECT_EQ(blits.back().destinationWidth, 1080);
        EXPECT_EQ(node->GetComponent<engine::ui::RawImage>()->GetTexture(), *blur->renderTexture);
        EXPECT_EQ(engine::RenderTexture::TemporaryInUse(), 0);
    }
}

TEST_F(BasePopupTest, AutoStaticBlurReusesItsScreenGrabAndFadesWithItsGroup) {
    engine::Time::SetTimeScale(1.0f);
    engine::Node* node = engine::Node::Create("Backdrop");
    node->SetActive(false);
    node->AddComponent<engine::ui::RawImage>()->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* group = node->AddComponent<engine::ui::CanvasGroup>();
    auto* blur = node->AddComponent<AutoStaticBlur>();
    node->SetActive(true);
    Frames(1);
    const std::shared_ptr<engine::Texture2D> grab = blur->ScreenGrab();
    ASSERT_TRUE(grab);
    blur->UseBlur();
    Frames(1);
    blur->UseBlur();
    Frames(1);
    EXPECT_EQ(blur->ScreenGrab(), grab) << "one texture for every capture";
    // Activation makes the first capture and each UseBlur one more, so three uploads into the same
    // texture show that it is refilled and not just kept.
    EXPECT_EQ(grab->ApplyCount(), 3);

    group->SetAlpha(0.3f);
    Frames(1);
    const engine::Color shown = node->GetComponent<engine::ui::RawImage>()->GetColor();
    EXPECT_FLOAT_EQ(shown.a, 0.3f);
    EXPECT_FLOAT_EQ(shown.b, 0.6f);
}

}  // namespace
}  // namespace interfacetest
