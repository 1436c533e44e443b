/*
 * Registers the templates for objects that live outside any one screen: the static controller with
 * its ping, the loading overlay, the camera, the collectable items controller and the ads plugin.
 * Small ones are lambdas that add components to the root, while the overlay is built node by node
 * and its parts are handed to LoadLevel. The battle pools are delegated to their own registration,
 * called first.
 */
#include "game/content/CoreTemplates.h"

#include "game/content/BattlePoolTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGradingEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/content/MapObjectTemplates.h"
#include "game/core/common/LocalizeText.h"
#include "game/core/server/DataBasePing.h"
#include "game/interface/TemplateLayout.h"
#include "game/services/KorvaldeAds.h"
#include "game/services/KorvaldePlugin.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Node;
using engine::ui::RectTransform;

// The overlay draws over every screen and popup.
constexpr int kOverlayOrder = 1000;

RectTransform* Box(const std::string& name, Node* parent, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Texts here ignore touches, and each gets a box of 960 by 120, so stacked labels need at least
// 120 between their centres.
engine::ui::Text* Label(const std::string& name, Node* parent, engine::Vector2 position, int fontSize) {
    auto* text = Box(name, parent, position, {960.0f, 120.0f})->GetNode()->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

void BuildLoadLevel(Node& root) {
    Korvalde::UI::Layout::ScreenRoot(root, kOverlayOrder);
    auto* overlay = root.AddComponent<LoadLevel>();

    auto* cover = RectTransform::Create("Background", &root);
    // Anchors from corner to corner with no size delta make the cover fill the root at any screen
    // size. Its alpha is 1, so nothing behind the overlay shows.
    cover->SetAnchors({0, 0}, {1, 1});
    cover->SetSizeDelta({0, 0});
    cover->GetNode()->AddComponent<engine::ui::Image>()->SetColor({0.05f, 0.07f, 0.05f, 1.0f});

    // Both heights are set before the bar is created, because the bar starts at the lower one. The
    // tips' box spans -770 to -470: at -420 the bar, 40 high, clears its top by 30, while at -760
    // it lies along its bottom edge.
    overlay->AnchoredPositionUp = -420.0f;
    overlay->AnchoredPositionDown = -760.0f;
    // The bar's track shows how far there is to go; the fill inside it grows with the progress.
    auto* bar = Box("LoadingBar", &root, {0, overlay->AnchoredPositionDown}, {900.0f, 40.0f});
    overlay->LoadingBarTransform = bar;
    bar->GetNode()->AddComponent<engine::ui::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.15f});
    auto* fillRect = RectTransform::Create("Fill", bar->GetNode());
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({0, 0});
    auto* fill = fillRect->GetNode()->AddComponent<engine::ui::Image>();
    fill->SetColor({0.95f, 0.65f, 0.15f, 1.0f});
    // The fill already spans the whole track. Progress changes only the fill amount, never the
    // size, and starting at 0 keeps the bar empty at first.
    fill->SetFillAmount(0.0f);
    overlay->loadingBar = fill;

    Node* tips = Box("TutorInfo", &root, {0, -620.0f}, {960.0f, 300.0f})->GetNode();
    overlay->TutorInfo = tips;
    // Text and key are pushed together, so index i means the same tip in both lists. Tip 0 sits at
    // y 70 and tip 1 at -70; a third would land at -210, wholly below the box of 300, so more tips
    // need a taller one.
    for (int i = 0; i < 2; ++i) {
        overlay->TutorInfoTexts.emplace_back(Label("Tip" + std::to_string(i), tips, {0, 70.0f - 140.0f * i}, 40));
        overlay->TutorInfoTextsString.push_back("LoadingTip" + std::to_string(i));
    }

    // Centred on the same spot as the tips, so it starts hidden and is meant to replace them, not
    // to appear beside them.
    auto* warning = Label("OfflineWarning", &root, {0, -620.0f}, 40);
    warning->GetNode()->AddComponent<LocalizeText>("OfflineWarning", false);
    overlay->OfflineWarning = warning->GetNode();
    warning->GetNode()->SetActive(false);
}

void BuildCamera(Node& root) {
    // The angle comes from the controller's constant, so code that reckons with that constant
    // agrees with the real camera.
    root.AddComponent<engine::Camera>()->SetFieldOfView(StaticController::CameraFieldOfView);
    root.AddComponent<engine::ColorGradingEffect>();
    root.AddComponent<engine::BlurEffect>();
}

}  // namespace

void RegisterCoreTemplates(engine::Resources& resources) {
    RegisterBattlePoolTemplates(resources);
    // The ping lives with the controller for the whole run: it keeps the online mark, the last good ping and the
    // new-version notice up to date.
    resources.RegisterTemplate("Prefab/Game/StaticController", [](Node& root) {
        root.AddComponent<StaticController>();
        root.AddComponent<DataBasePing>();
    });
    resources.RegisterTemplate("Prefab/LoadLevel", BuildLoadLevel);
    resources.RegisterTemplate("Prefab/Camera", BuildCamera);
    resources.RegisterTemplate("Prefab/Game/CollectableItemsController", BuildCollectableItemsController);
    resources.RegisterTemplate("Prefab/KorvaldeAdsPlugin", [](Node& root) {
        root.AddComponent<Korvalde::KorvaldeAds>();
        root.AddComponent<Korvalde::KorvaldePlugin>();
    });
}

}  // namespace Korvalde::Content
