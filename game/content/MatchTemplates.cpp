/*
 * Builds the note panel of the tutorial battle, a canvas with one half-clear box whose two lines
 * are handed to a TutorialMessage, and registers it by its path.
 */
#include "game/content/MatchTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/TutorialMessage.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Node;
using engine::ui::RectTransform;

// Above the battle display, below the loading overlay.
constexpr int kNoteOrder = 200;

// Makes a centred line, 20 narrower than the note's box. It is no raycast target, so the text
// itself takes no taps.
engine::ui::Text* Line(const std::string& name, Node* parent, float y, int fontSize) {
    auto* rect = RectTransform::Create(name, parent);
    rect->SetSizeDelta({420.0f, 60.0f});
    rect->SetAnchoredPosition({0.0f, y});
    auto* text = rect->GetNode()->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// A small box in the upper left corner: what to do, and how far the player has got.
void BuildTutorialNotePanel(Node& root) {
    RectTransform::Of(root);
    root.AddComponent<engine::ui::Canvas>()->SetSortingOrder(kNoteOrder);
    auto* box = RectTransform::Create("Note", &root);
    // Both anchors lie in the parent's upper left corner, so the box keeps its distance from that
    // corner at any screen size.
    box->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    box->SetSizeDelta({440.0f, 150.0f});
    box->SetAnchoredPosition({240.0f, -200.0f});
    box->GetNode()->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    auto* message = box->GetNode()->AddComponent<TutorialMessage>();
    // The box stands by the left edge, so a move to the left is its shortest way off the screen.
    message->ShowType = ElementAnimator::HideSideType::MoveLeft;
    message->HideType = ElementAnimator::HideSideType::MoveLeft;
    message->MessageText = Line("MessageText", box->GetNode(), 30.0f, 30);
    message->SecondText = Line("SecondText", box->GetNode(), -35.0f, 40);
}

}  // namespace

void RegisterMatchTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/FightUI/TutorialNotePanel", BuildTutorialNotePanel);
}

}  // namespace Korvalde::Content
