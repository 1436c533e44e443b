/*
 * Drives the loading overlay and the persistent controller that owns it through scene loads, with
 * two nearly empty scenes standing by under real names. A load starts from
 * StaticData::CurrentScene, which must be set before LoadScene is called, and then advances as
 * frames run. The overlay stays up after the scene has become active, until SceneLoaded is called.
 * The remaining tests follow the shared camera as it is lent to an anchor in a scene, lost with
 * that anchor or returned to the controller.
 */
#include "game/battle/persistent/LoadLevel.h"

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGradingEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/content/CoreTemplates.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/store/SavePrefs.h"

namespace {

class LoadLevelTest : public testsupport::EngineTest {
protected:
    // The static state is cleared before anything is registered, because it outlives a single
    // test. Preferences and templates must be in place before Overlay() runs the controller's
    // Load.
    LoadLevelTest() {
        Reset();
        Korvalde::SavePrefs::StartForTests();
        Korvalde::Content::RegisterCoreTemplates(Res());
        // Each scene is just one node, enough for a load to finish and for the active scene's name
        // to change.
        for (const char* name : {"Tutorial", "Hungar"})
            Rt().Scenes().RegisterScene(name, [](engine::Scene& scene) { scene.CreateNode("SceneRoot"); });
    }
    ~LoadLevelTest() override { Reset(); }
    static void Reset() {
        StaticController::ResetForTests();
        StaticData::ResetForTests();
        DataBasePing::ResetForTests();
        Korvalde::SavePrefs::ResetForTests();
        Localizator::ResetForTests();
    }
    // Load must come first, since it is what fills in StaticController::LoadLevel; the reference
    // stays good as long as the controller's overlay lives.
    LoadLevel& Overlay() {
        StaticController::Load();
        return *StaticController::LoadLevel;
    }
};

TEST_F(LoadLevelTest, TipsForANewPlayerOfflineWarningForAnExperiencedOne) {
    struct Case {
        int32_t step;
        bool tips, warning;
        float barY;
    };
    auto& overlay = Overlay();
    // The saved tutorial step decides the layout: up to 12 the tips show with the bar in its upper
    // position, from 13 the warning shows with the bar lowered. All cases share one overlay, so
    // the third also proves that the tips of the second are put away.
    for (const Case& c :
         {Case{0, true, false, overlay.AnchoredPositionUp}, Case{12, true, false, overlay.AnchoredPositionUp},
          Case{13, false, true, overlay.AnchoredPositionDown}}) {
        Korvalde::SavePrefs::SetInt("HungarTutorial", c.step, false);
        StaticData::CurrentScene = "Hungar";
        overlay.LoadScene();
        EXPECT_TRUE(overlay.GetNode()->ActiveSelf());
        EXPECT_EQ(overlay.TutorInfo->ActiveSelf(), c.tips) << "step " << c.step;
        EXPECT_EQ(overlay.OfflineWarning->ActiveSelf(), c.warning) << "step " << c.step;
        EXPECT_FLOAT_EQ(overlay.LoadingBarTransform->AnchoredPosition().y, c.barY) << "step " << c.step;
        Frames(10);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Hungar");
        // Up until the new scene's controller hides it.
        EXPECT_TRUE(overlay.GetNode()->ActiveSelf());
        overlay.SceneLoaded();
        EXPECT_FALSE(overlay.GetNode()->ActiveSelf());
    }
    // Comparing through the same localization key keeps the check independent of the language in
    // use.
    EXPECT_EQ(overlay.TutorInfoTexts[0]->GetText(), Localizator::s("LoadingTip0"));
}

TEST_F(LoadLevelTest, BarIsFullOnceTheSceneIsReadyToActivate) {
    // A value of 0.45 passes through unchanged, where dividing by 0.9 would give 0.5; yet 0.9
    // already counts as full.
    EXPECT_FLOAT_EQ(LoadLevel::Fill(0.45f), 0.45f);
    EXPECT_FLOAT_EQ(LoadLevel::Fill(0.9f), 1.0f);

    auto& overlay = Overlay();
    StaticData::CurrentScene = "Tutorial";
    overlay.LoadScene();
    ASSERT_TRUE(overlay.loading);
    // Holding back activation keeps the load waiting at its end, so the full bar can be read
    // before the scene takes over. This has to be set before the first frame runs.
    overlay.loading->SetAllowSceneActivation(false);
    Frames(30);
    EXPECT_FLOAT_EQ(overlay.loadingBar->FillAmount(), 1.0f);
    overlay.loading->SetAllowSceneActivation(true);
    Frames(5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Tutorial");
}

TEST_F(LoadLevelTest, UnknownSceneLeavesTheOverlayUp) {
    auto& overlay = Overlay();
    // Only Tutorial and Hungar are registered, so this load cannot succeed. No SceneLoaded call
    // follows, and the overlay has to remain.
    StaticData::CurrentScene = "NoSuchScene";
    overlay.LoadScene();
    Frames(5);
    EXPECT_TRUE(overlay.GetNode()->ActiveSelf());
}

TEST_F(LoadLevelTest, ControllerMakesOnlyWhatIsMissingAndKeepsItAcrossLoads) {
    StaticController::Load();
    auto* controller = StaticController::_instantiate.Get();
    ASSERT_NE(controller, nullptr);
    auto* camera = StaticController::Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetNode()->Parent(), controller->GetNode());
    EXPECT_EQ(StaticController::LoadLevel->GetNode()->Parent(), controller->GetNode());
    EXPECT_TRUE(StaticController::ExplosionController->Loaded());
    EXPECT_TRUE(StaticController::BulletController->Loaded());
    EXPECT_TRUE(StaticController::CollectableItemsController->Loaded());

    auto* overlay = StaticController::LoadLevel.Get();
    // With everything already present, a second Load must keep the same objects, which comparing
    // the pointers shows.
    StaticController::Load();
    EXPECT_EQ(StaticController::Camera(), camera);
    EXPECT_EQ(StaticController::LoadLevel.Get(), overlay);

    // Lent to a scene and lost with it: only the camera is made again, returned under the controller.
    auto* anchor = engine::Node::Create("Anchor");
    // Placing the camera makes it a child of the anchor, so destroying the anchor takes the camera
    // along. DestroyImmediate is needed because the camera is expected to be gone on the next
    // line, with no frame between.
    StaticController::PlaceCamera(anchor, nullptr);
    // Blur is turned on so that finding it off after the reload shows a fresh camera with its
    // starting settings, not the old state carried over.
    StaticController::CameraBlur()->SetEnabled(true);
    engine::DestroyImmediate(anchor);
    EXPECT_EQ(StaticController::Camera(), nullptr);
    StaticController::Load();
    ASSERT_NE(StaticController::Camera(), nullptr);
    EXPECT_EQ(StaticController::Camera()->GetNode()->Parent(), controller->GetNode());
    EXPECT_FLOAT_EQ(StaticController::Camera()->FieldOfView(), 75.0f);
    EXPECT_FALSE(StaticController::CameraBlur()->Enabled());
    EXPECT_EQ(StaticController::LoadLevel.Get(), overlay);

    // The scene change must spare the controller and its overlay, since the overlay has to cover
    // the gap between two scenes.
    Rt().Scenes().LoadScene("Hungar");
    Frames(2);
    EXPECT_EQ(StaticController::_instantiate.Get(), controller);
    EXPECT_EQ(StaticController::LoadLevel.Get(), overlay);
}

TEST_F(LoadLevelTest, PlacedCameraSitsAtItsAnchorWithTheGivenGrading) {
    StaticController::Load();
    auto* anchor = engine::Node::Create("Anchor");
    anchor->SetPosition({4, 5, 6});
    auto lut = std::make_shared<engine::Texture>(engine::Texture{"lut", 256, 16});
    // A blur size other than 0 is set first, so that the 0 read later can only come from
    // PlaceCamera resetting it.
    StaticController::CameraBlur()->SetBlurSize(3.0f);
    StaticController::PlaceCamera(anchor, lut);
    auto* node = StaticController::Camera()->GetNode();
    EXPECT_EQ(node->Parent(), anchor);
    EXPECT_EQ(node->Position(), engine::Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(StaticController::CameraBlur()->BlurSize(), 0.0f);
    EXPECT_EQ(StaticController::CameraColorCorrection()->LookupTexture(), lut);
    // Passing no texture clears the grading of the previous placement instead of keeping it.
    StaticController::PlaceCamera(anchor, nullptr);
    EXPECT_EQ(StaticController::CameraColorCorrection()->LookupTexture(), nullptr);
    StaticController::ReturnCamera();
    EXPECT_EQ(node->Parent(), StaticController::_instantiate->GetNode());
    // Returning changes the parent but keeps the world position; the camera does not jump to the
    // controller.
    EXPECT_EQ(node->Position(), engine::Vector3(4, 5, 6));
}

}  // namespace
