/*
 * Presses and lifts the special weapon's fire button through FightInput and counts the shots its
 * callback receives. The button keeps the reload delay it last read, so a physics step has to run
 * before a press can fire at once. While held, it fires at every step that finds the delay at
 * zero. The remaining tests cover a button without input, the reload shadow and the icon.
 */
#include "ControlsFixture.h"

#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/ShotButton.h"

#include <memory>
#include <vector>

namespace {

using Place = Weapon::WeaponPlace;

// One physics step per frame.
constexpr float kStep = 0.02f;

class ControlsShotButtonTest : public testsupport::ControlsTest {
protected:
    ShotButton* button = nullptr;
    float reload = 0.0f;
    int shots = 0;

    void SetUp() override {
        ASSERT_TRUE(display);
        button = display->SpecialShot.Get();
        ASSERT_TRUE(button);
    }
    // The button reads the reload field through its callback, so a test changes the delay by
    // assigning to it after binding. Shots only add to a counter and do not start a reload, which
    // is why a held button can fire at each step.
    void Bind(bool showReload) {
        button->ShowReload = showReload;
        button->Init([this] { return reload; }, [this] { ++shots; },
                     std::make_shared<const engine::Sprite>(engine::Sprite{"weapon_1"}));
    }
    void Steps(int n) { Rt().RunFrames(n, kStep); }
};

TEST_F(ControlsShotButtonTest, AHeldButtonFiresWhenPressedReadyAndAtEveryReadyStep) {
    Bind(true);
    // Lets the button read the zero delay; without this step the press below would not fire
    // immediately.
    Steps(1);
    ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
    EXPECT_EQ(shots, 1) << "a ready weapon fires at the press";
    Steps(3);
    // One shot at the press plus three steps makes 4.
    EXPECT_EQ(shots, 4) << "and again at every physics step while held and ready";
    FightInput::ReleaseFire(Place::SpecialGun);
    Steps(3);
    EXPECT_EQ(shots, 4);
}

TEST_F(ControlsShotButtonTest, APressDuringTheReloadFiresAtTheFirstStepAfterIt) {
    Bind(true);
    reload = 0.5f;
    Steps(1);
    ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
    // The press is remembered through the reload: two steps at 0.5 fire nothing, and the first
    // step at 0 fires without a new press.
    Steps(2);
    EXPECT_EQ(shots, 0);
    reload = 0.0f;
    Steps(1);
    EXPECT_EQ(shots, 1);
    FightInput::ReleaseFire(Place::SpecialGun);
}

TEST_F(ControlsShotButtonTest, TheFirstPressBeforeAnyReadWaitsForTheStep) {
    Bind(true);
    ASSERT_TRUE(FightInput::PressFire(Place::SpecialGun));
    EXPECT_EQ(shots, 0) << "the delay reads 1 until the first step";
    Steps(1);
    EXPECT_EQ(shots, 1);
    FightInput::ReleaseFire(Place::SpecialGun);
}

TEST_F(ControlsShotButtonTest, AButtonThatTakesNoInputNeitherPressesNorLifts) {
    Bind(true);
    Steps(1);
    button->Interactable = false;
    // The result is not asserted here; what counts is that the button neither fires nor reports
    // itself pressed.
    FightInput::PressFire(Place::SpecialGun);
    Steps(2);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(button->isPressed());
    FightInput::ReleaseFire(Place::SpecialGun);
}

TEST_F(ControlsShotButtonTest, TheShadowShowsTheReloadOnlyForWeaponsThatAskForIt) {
    for (bool showReload : {true, false}) {
        SCOPED_TRACE(showReload);
        // A full shadow is the marker: when the reload is shown it becomes 0.4, and when it is
        // not, the untouched 1.0 remains.
        button->Shadow->SetFillAmount(1.0f);
        Bind(showReload);
        reload = 0.4f;
        Steps(1);
        EXPECT_EQ(button->Shadow->GetNode()->ActiveSelf(), showReload);
        EXPECT_FLOAT_EQ(button->Shadow->FillAmount(), showReload ? 0.4f : 1.0f);
        EXPECT_TRUE(button->Icon->GetNode()->ActiveSelf());
        EXPECT_EQ(button->Icon->GetSprite()->name, "weapon_1");
    }
    // Binding again with a null sprite hides the icon that the loop left visible.
    button->Init([] { return 0.0f; }, [] {}, nullptr);
    EXPECT_FALSE(button->Icon->GetNode()->ActiveSelf()) << "no icon given";
}

}  // namespace
