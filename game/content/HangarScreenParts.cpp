/*
 * Holds the two builders that the hangar's screens share. One makes a shop screen's root with its
 * alpha fade and dimming picture, the other a popup's full-screen shade, handing the image and a
 * blur material to the popup.
 */
#include "game/content/HangarScreenParts.h"

#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Palette.h"
#include "game/interface/BasePopup.h"
#include "game/interface/ElementAnimator.h"

#include <memory>

namespace Korvalde::Content::HangarScreenParts {

void FadingScreen(engine::Node& root) {
    Korvalde::UI::Layout::ScreenRoot(root, kShopScreenOrder);
    auto* animator = root.AddComponent<ElementAnimator>();
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    animator->ShowTime = 0.3f;
    Korvalde::UI::Layout::Picture("Background", &root, {0, 0}, {1080.0f, 1920.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
}

void Backdrop(engine::Node& root, BasePopup& popup) {
    auto* background =
        Korvalde::UI::Layout::Stretched("Background", &root)->GetNode()->AddComponent<engine::ui::Image>();
    background->SetColor(Palette::Shade);
    popup.Background.Reset(background);
    // Each call makes a new material, so popups built separately share no blur settings; it goes
    // to the popup and is not set on the image here.
    popup.BlurMaterial = std::make_shared<engine::Material>(
        std::make_shared<const engine::Shader>(engine::Shader{"UI/BlurredBackdrop", 1}), "PopupBlur");
}

}  // namespace Korvalde::Content::HangarScreenParts
