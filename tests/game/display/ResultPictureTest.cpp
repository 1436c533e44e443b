// The result window as the player sees it after a won battle with the video offer.
#include "ResultWindowFixture.h"

#include "EngineFixture.h"
#include "PictureReference.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

namespace {

class ResultPictureTest : public testsupport::ResultWindowTest {};

TEST_F(ResultPictureTest, TheResultWindowShowsTheOutcomeTheStatisticsAndTheThreeChoices) {
    // The size is fixed before anything is built, so the captured picture can match the reference
    // file pixel for pixel in layout.
    engine::Screen::SetResolution(540, 960, true);
    // At step 13 and without premium the window also offers the video, so the picture includes the
    // right-hand reward.
    SetTutorialStep(13);
    EndedMatch(240.0f, 35.0f, 2.0f);
    auto& counters = *GameController::GameStatsCounter;
    counters.Add(Stat::DuelTanksDestroyed, 3.0f);
    counters.Add(Stat::Deaths, 1.0f);
    counters.Add(Stat::ShootCount, 20.0f);
    // 13 hits from 20 shots make an accuracy of 65%.
    counters.Add(Stat::HitCount, 13.0f);
    FightMedals::CreateIn(engine::ui::RectTransform::Create("Display")->GetNode());
    Frames(1);
    FightMedals::Show(FightMedals::MedalType::DoubleKill, "20");
    FightMedals::Show(FightMedals::MedalType::Revenge, "10");
    FightMedals::Show(FightMedals::MedalType::Experience, "30");
    GameWonWindow::ShowStatic(true, controller);
    // Opening the window stops game time, so its animation and counters can move on only if real
    // time runs before the capture.
    Rt().RunForReal(3.0f);
    const engine::PixelBuffer picture = engine::ScreenCapture::ReadScreen();
    testsupport::ExpectLikeReference(picture,
                                     testsupport::SourceDir() / "tests/game/display/reference/result_window.png");
}

}  // namespace
