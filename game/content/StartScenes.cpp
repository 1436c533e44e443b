/*
 * Ties scene names to the builder functions that make them, and builds the first scene itself.
 * That scene is one canvas with a note text and an error window, plus a loader node that is handed
 * both. The builders for the training ground and the hangar come from their own headers, and the
 * arenas register themselves through ArenaSceneBuilder.
 */
#include "game/content/StartScenes.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/content/ArenaSceneBuilder.h"
#include "game/content/GameContent.h"
#include "game/content/HangarScene.h"
#include "game/content/Palette.h"
#include "game/content/TrainingGroundScene.h"
#include "game/interface/AutorizationErrorWindow.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/startup/FirstLevelLoad.h"

namespace Korvalde::Content {

namespace {

using engine::Node;
using engine::ui::RectTransform;

void BuildFirstScene(engine::Scene& scene) {
    Node* canvas = scene.CreateNode("Canvas");
    Korvalde::UI::Layout::ScreenRoot(*canvas, 0);

    auto* noteRect = RectTransform::Create("LoadingNote", canvas);
    noteRect->SetSizeDelta({960.0f, 120.0f});
    noteRect->SetAnchoredPosition({0, -700.0f});
    auto* note = noteRect->GetNode()->AddComponent<engine::ui::Text>();
    note->SetFontSize(40);
    note->SetAlignment(engine::ui::TextAnchor::MiddleCenter);

    auto* popupRect = RectTransform::Create("AutorizationErrorWindow", canvas);
    // Anchors at opposite corners with a zero size delta stretch the window over the whole canvas,
    // whatever its size.
    popupRect->SetAnchors({0, 0}, {1, 1});
    popupRect->SetSizeDelta({0, 0});
    popupRect->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    auto* animator = popupRect->GetNode()->AddComponent<ElementAnimator>();
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    animator->ShowTime = 0.3f;
    auto* popup = popupRect->GetNode()->AddComponent<AutorizationErrorWindow>();

    // The loader comes last because it takes pointers to the note and the window, which must exist
    // by then.
    auto* loader = scene.CreateNode("FirstLevelLoad")->AddComponent<FirstLevelLoad>();
    loader->LoadingNote = note;
    loader->connectingErrorPopup = popup;
}

}  // namespace

void RegisterStartScenes(engine::Runtime& runtime) {
    // Scenes are found by these exact strings, so renaming one means changing every place that
    // opens it.
    runtime.Scenes().RegisterScene(FirstSceneName, BuildFirstScene);
    runtime.Scenes().RegisterScene("Tutorial", BuildTrainingGround);
    runtime.Scenes().RegisterScene("Hungar", BuildHangarScene);
    ArenaSceneBuilder::RegisterArenaScenes(runtime);
}

}  // namespace Korvalde::Content
