// The battle's controls as the player sees them: the stick, the three fire buttons with their weapons' pictures,
// the binoculars, pause and scoreboard buttons, drawn from their vector sources.
#include "ControlsFixture.h"
#include "PictureReference.h"

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/TopPanel.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/shared/NameTextField.h"
#include "game/battle/display/ShotButton.h"

namespace {

class ControlsPictureTest : public testsupport::ControlsTest {};

TEST_F(ControlsPictureTest, EveryControlIsDrawnWithItsPicture) {
    engine::Screen::SetResolution(540, 960, false);
    ASSERT_TRUE(display);
    const std::pair<engine::Ref<ShotButton>, const char*> buttons[] = {
        {display->SpecialShot, "weapon_1"}, {display->MachinegunShot, "weapon_0"}, {display->ActionButton, "weapon_7"}};
    for (const auto& [button, weapon] : buttons) {
        ASSERT_TRUE(button);
        button->GetNode()->SetActive(true);
        button->Icon->SetSprite(Res().LoadSprite(weapon));
        ASSERT_FALSE(button->Icon->GetSprite()->source.empty()) << weapon;
    }
    // The reload sweep of the main gun, half way.
    display->SpecialShot->Shadow->SetFillAmount(0.5f);
    Rt().RunFrames(2);
    testsupport::ExpectLikeReference(engine::ScreenCapture::ReadScreen(),
                                     testsupport::SourceDir() / "tests/game/display/reference/battle_controls.png");
}

// The far tanks' markers stand at the horizon, just below the top strip: the player's own name stays in the strip.
TEST_F(ControlsPictureTest, ThePlayersNameStaysInTheTopStripBesideTheClock) {
    ASSERT_TRUE(display && display->TopPanel && display->TopPanel->Name && display->TopPanel->TimerField);
    auto corners = [](engine::Node& node) { return engine::ui::RectTransform::Of(node).GetWorldCorners(); };
    const auto name = corners(*display->TopPanel->Name->GetNode());
    const auto clock = corners(*display->TopPanel->TimerField->GetNode());
    EXPECT_GE(name[0].y, clock[0].y) << "no lower than the clock";
    EXPECT_GE(name[0].x, clock[2].x) << "beside it";
    EXPECT_LE(name[2].x, static_cast<float>(engine::Screen::Width()) * 0.87f) << "clear of the scoreboard button";
}

}  // namespace
