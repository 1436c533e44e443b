/*
 * Checks how a button reacts to touch, with colours, a skeleton animation, a sound and its click
 * event, and how a separate component replays an animation after a delay. The button is built
 * switched off, so a test can change its settings before Wake() activates it. The button's fades
 * run on real time and the delayed replay on game time, so tests choose RunForReal or RunFor
 * accordingly and stop the time scale to tell the two apart.
 */
#include "InterfaceTest.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/SkeletalGraphic.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/AnimationWithDelay.h"

#include <string>
#include <vector>

namespace interfacetest {
namespace {

using engine::Color;
using Strings = std::vector<std::string>;

// The look of a disabled button; halfway there from white is 0.75.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// A button with an image of its own, an icon and a label under it, and a second set of one image.
class AnimatedButtonTest : public InterfaceTest {
protected:
    AnimatedButtonTest() {
        engine::ui::RectTransform* canvas = MakeCanvas();
        rect = Box(canvas->GetNode(), "Button", {0, 0}, {300, 100});
        node = rect->GetNode();
        // Switched off before the button component is added, so it first wakes with the settings
        // each test gives it.
        node->SetActive(false);
        node->AddComponent<engine::ui::Image>();
        icon = Box(node, "Icon", {-100, 0}, {50, 50})->GetNode()->AddComponent<engine::ui::Image>();
        label = Box(node, "Label", {50, 0}, {150, 50})->GetNode()->AddComponent<engine::ui::Text>();
        // The icon and label lie on top of the button's image. Without this they could take the
        // touches meant for the button.
        icon->SetRaycastTarget(false);
        label->SetRaycastTarget(false);
        // A child of the canvas and not of the button, so automatic collection from the button's
        // own tree does not add it to the main set.
        secondary = Box(canvas->GetNode(), "Frame", {0, 300}, {50, 50})->GetNode()->AddComponent<engine::ui::Image>();
        button = node->AddComponent<AnimatedButton>();
        button->AutoGetImages = true;
        button->AutoGetText = true;
        button->ColoredImagesSecondary = {engine::Ref<engine::ui::Image>(secondary)};
        button->OnClick.AddListener([this] { journal.push_back("OnClick"); });
    }
    // Wakes the button with its settings.
    void Wake() {
        node->SetActive(true);
        // Fades take about half a second of real time, so after 0.6 a look has settled.
        Rt().RunForReal(0.6f);
    }
    void Press() { Events().Touch(0).Down(rect->ScreenCenter()); }
    void Release() { Events().Touch(0).Up(); }
    void Click() {
        // The click event writes to the journal by itself; the sounds are added here. They are
        // then reset, so that a later click does not count them again.
        Events().ClickNode(node);
        for (const std::string& sound : Sounds())
            journal.push_back(sound);
        Korvalde::SoundManager::ResetForTests();
    }
    static void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.a, expected.a, tolerance);
    }
    // Every tinted widget shows `main`, the second set `second`.
    void ExpectLook(const Color& main, const Color& second, float tolerance = 1e-4f) {
        ExpectColor(node->GetComponent<engine::ui::Image>()->GetColor(), main, tolerance);
        ExpectColor(icon->GetColor(), main, tolerance);
        ExpectColor(label->GetColor(), main, tolerance);
        ExpectColor(secondary->GetColor(), second, tolerance);
    }

    engine::ui::RectTransform* rect = nullptr;
    engine::Node* node = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Image* secondary = nullptr;
    AnimatedButton* button = nullptr;
    Strings journal;
};

TEST_F(AnimatedButtonTest, PressFadesToThePressedColoursOnRealTime) {
    button->PressedColor = Color::Black();
    button->PressedColorSecondary = {1, 0, 0, 1};
    Wake();
    ExpectLook(Color::White(), Color::White());
    // With game time stopped the fade must still run, which proves that it uses real time, for
    // instance in a paused game.
    engine::Time::SetTimeScale(0.0f);

    Press();
    EXPECT_TRUE(button->IsPressed());
    Rt().RunForReal(0.25f);
    // Halfway through the fade black has reached 0.5, and red on the second set has lost half of
    // its green and blue. Frame steps make the moment inexact, hence the wide tolerance.
    ExpectLook({0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0.5f, 1}, 0.05f);
    Rt().RunForReal(0.3f);
    ExpectLook(Color::Black(), {1, 0, 0, 1});

    Release();
    EXPECT_FALSE(button->IsPressed());
    Rt().RunForReal(0.6f);
    {
        SCOPED_TRACE("without ReturnOnRelease the pressed look stays");
        ExpectLook(Color::Black(), {1, 0, 0, 1});
    }
    // Activation sets the released look again, so a button left in its pressed colour does not
    // keep it when shown anew.
    node->SetActive(false);
    node->SetActive(true);
    Rt().RunForReal(0.6f);
    {
        SCOPED_TRACE("reactivated, it shows the released look");
        ExpectLook(Color::White(), Color::White());
    }

    // The same press and release now end in white; only this setting differs from the first part.
    button->ReturnOnRelease = true;
    Press();
    Rt().RunForReal(0.6f);
    Release();
    Rt().RunForReal(0.6f);
    ExpectLook(Color::White(), Color::White());
}

TEST_F(AnimatedButtonTest, DefaultColoursShowNoChangeButThePressCounts) {
    Wake();
    // The pressed colour is left at its default, so the look stays white and only the flag shows
    // the press.
    Press();
    Rt().RunForReal(0.6f);
    ExpectLook(Color::White(), Color::White());
    EXPECT_TRUE(button->IsPressed());
}

TEST_F(AnimatedButtonTest, NonInteractableButtonLooksDisabledAndIgnoresTheUser) {
    button->PressedColor = Color::Black();
    Wake();
    // Disabling fades both sets to grey over the same half second as a press.
    button->interactable(false);
    Rt().RunForReal(0.25f);
    ExpectLook({0.75f, 0.75f, 0.75f, 1}, {0.75f, 0.75f, 0.75f, 1}, 0.05f);
    Rt().RunForReal(0.3f);
    ExpectLook(kGrey, kGrey);

    // Neither the flag nor the journal may react. A pressed colour of black is set, so a press
    // that slipped through would also show.
    Press();
    EXPECT_FALSE(button->IsPressed());
    Release();
    Click();
    EXPECT_TRUE(journal.empty()) << "no OnClick and no click sound";

    // Switched off and on again while disabled, it still looks disabled, at once.
    node->SetActive(false);
    node->SetActive(true);
    // Checked before time runs on: activation applies the disabled look directly and does not fade
    // from white to grey.
    ExpectLook(kGrey, kGrey);
    Rt().RunForReal(0.6f);
    ExpectLook(kGrey, kGrey);

    button->interactable(true);
    {
        SCOPED_TRACE("back to the default look at once; the second set keeps its colour");
        // Enabling resets only the main set, and at once. The second set still has its grey after
        // another 0.6 seconds, so no fade is under way either.
        ExpectLook(Color::White(), kGrey);
    }
    Rt().RunForReal(0.6f);
    ExpectLook(Color::White(), kGrey);
}

TEST_F(AnimatedButtonTest, PointerLeavingClearsThePressWithoutChangingTheLook) {
    button->PressedColor = Color::Black();
    Wake();
    Press();
    Rt().RunForReal(0.6f);
    // The finger stays down but moves far outside the button. The flag clears while the colour
    // stays black, as ReturnOnRelease is off.
    Events().Touch(0).Move({1000, 1800});
    EXPECT_FALSE(button->IsPressed());
    ExpectLook(Color::Black(), Color::White());
    Events().Touch(0).Up();
}

TEST_F(AnimatedButtonTest, ClickRaisesOnClickThenPlaysTheClickSoundOnce) {
    struct Case {
        bool playSound;
        Strings journal;
    };
    for (const Case& c : {Case{true, {"OnClick", "ButtonClick"}}, Case{false, {"OnClick"}}}) {
        journal.clear();
        button->PlaySoundClick = c.playSound;
        // The button is woken in the first round only; the second changes the sound setting on a
        // button already active.
        if (!node->ActiveSelf()) Wake();
        Click();
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(AnimatedButtonTest, SkeletonFollowsTheLooksAndIsNotRestarted) {
    // The skeleton starts in "idle", so seeing "release" after waking proves that the button set
    // it.
    auto* skeleton = Box(node, "Skeleton", {0, 0}, {100, 100})
                         ->GetNode()
                         ->AddComponent<engine::SkeletalGraphic>(engine::SkeletonDefinition{
                             {{"idle", 1.0f}, {"press", 1.0f}, {"release", 1.0f}}, "idle", true});
    button->UseSkeletonAnimation = true;
    button->PressAnimationName = "press";
    button->ReleaseAnimationName = "release";
    // Images and texts are left out so that only the skeleton shows the looks.
    button->AutoGetImages = false;
    button->AutoGetText = false;
    Wake();
    auto playing = [&] { return skeleton->GetCurrent(0)->animation; };
    EXPECT_EQ(playing(), "release") << "waking shows the released look";

    button->SetPress();
    EXPECT_EQ(playing(), "press");
    Rt().RunForReal(0.3f);
    // The time is taken partway through "press"; a restart would put it back to the beginning.
    const float into = skeleton->GetCurrent(0)->time;
    button->SetPress();
    EXPECT_EQ(skeleton->GetCurrent(0)->time, into) << "the same animation is not restarted";
    button->SetRelease();
    EXPECT_EQ(playing(), "release");
    // Reset returns to the skeleton's starting animation, which is neither the pressed nor the
    // released one.
    button->Reset();
    EXPECT_EQ(playing(), "idle");
}

TEST_F(AnimatedButtonTest, AnimationWithDelayReplaysOnGameTime) {
    engine::Node* light = engine::Node::Create("Light");
    auto* animation =
        light->AddComponent<engine::LegacyAnimation>(std::vector<engine::AnimationClip>{{"glow", 1.0f, false, {}}});
    // Automatic play is off, so any playing seen below was started by the replay component.
    animation->SetPlayAutomatically(false);
    auto* replay = light->AddComponent<AnimationWithDelay>();
    replay->Show(10.0f);

    struct Mark {
        float at;
        bool playing;
    };
    float now = 0;
    // The clip lasts 1 second and the delay is 10: silent at 9.5, playing at 10.5, over by 12 and
    // playing again at 20.6.
    for (const Mark& m : {Mark{9.5f, false}, Mark{10.5f, true}, Mark{12.0f, false}, Mark{20.6f, true}}) {
        // Marks are absolute times, so only the difference from the last one is run.
        Rt().RunFor(m.at - now);
        now = m.at;
        EXPECT_EQ(animation->IsPlaying(), m.playing) << "at " << m.at;
    }

    engine::Time::SetTimeScale(0.0f);
    animation->Stop();
    // Three times the delay passes in real time, but none in game time, so no replay comes due.
    Rt().RunForReal(30.0f);
    EXPECT_FALSE(animation->IsPlaying()) << "with game time stopped it never plays";
    replay->Hide();
    engine::Time::SetTimeScale(1.0f);
    // Hide ends the replays: even with game time running again for more than two delays, the
    // animation is not playing.
    Rt().RunFor(25.0f);
    EXPECT_FALSE(animation->IsPlaying());
}

}  // namespace
}  // namespace interfacetest
