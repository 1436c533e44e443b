#include "game/content/FightUiTemplates.h"

#include "game/content/FightUiParts.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/world/AutoTargetController.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/TemplateLayout.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Node;
using engine::Vector2;
using engine::ui::RectTransform;

RectTransform* Widget(const std::string& name, Node* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void BuildFightUi(Node& root) {
    Korvalde::UI::Layout::ScreenRoot(root, 0);
    Node* displayNode = Korvalde::UI::Layout::Stretched("FightUI", &root)->GetNode();
    auto* display = displayNode->AddComponent<FightUI::FightUI>();
    display->FadeCanvasGroup = displayNode->AddComponent<engine::ui::CanvasGroup>();
    display->AutoTargetController = displayNode->AddComponent<::AutoTargetController>();
    BuildTopParts(displayNode, *display);
    BuildMarkerParts(displayNode, *display);

    Node* statistics =
        Widget("StatisticsButton", displayNode, {1.0f, 1.0f}, {-90.0f, -90.0f}, {140.0f, 140.0f})->GetNode();
    statistics->AddComponent<engine::ui::Image>();
    statistics->AddComponent<engine::ui::CanvasGroup>();
    statistics->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(display, &FightUI::FightUI::ShowStatistics);
    display->StatisticsButton = statistics->AddComponent<EasyHideAnimator>();
}

}  // namespace

void RegisterFightUiTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/FightUI", BuildFightUi);
}

}  // namespace Korvalde::Content
