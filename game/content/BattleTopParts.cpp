#include "game/content/FightUiParts.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/FightMedals.h"
#include "game/hangar/NameTextField.h"
#include "game/interface/EasyHideAnimator.h"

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

engine::ui::Text* Label(const std::string& name, Node* parent, Vector2 position, Vector2 size, int fontSize) {
    auto* text = Widget(name, parent, {0.5f, 0.5f}, position, size)->GetNode()->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

TopPanel* BuildTopPanel(Node* display) {
    // The panel sits in a container of its own, so that it can leave the display's fade.
    auto* container = RectTransform::Create("TopPanelContainer", display);
    container->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    container->SetSizeDelta({0.0f, 0.0f});
    Node* panelNode =
        Widget("TopPanel", container->GetNode(), {0.5f, 1.0f}, {0.0f, -110.0f}, {1080.0f, 220.0f})->GetNode();
    auto* panel = panelNode->AddComponent<TopPanel>();

    Node* field = Widget("TimerField", panelNode, {0.5f, 0.5f}, {0.0f, 30.0f}, {300.0f, 90.0f})->GetNode();
    field->AddComponent<engine::ui::CanvasGroup>();
    panel->TimerField = field->AddComponent<EasyHideAnimator>();
    panel->TimerMinutes = Label("TimerMinutes", field, {-60.0f, 0.0f}, {100.0f, 80.0f}, 64);
    panel->TimerSeporate = Label("TimerSeporate", field, {0.0f, 0.0f}, {30.0f, 80.0f}, 64);
    panel->TimerSeconds = Label("TimerSeconds", field, {60.0f, 0.0f}, {100.0f, 80.0f}, 64);
    panel->endText = Label("EndText", panelNode, {0.0f, -300.0f}, {300.0f, 300.0f}, 220);
    panel->endText->GetNode()->SetActive(false);
    panel->Name =
        Label("Name", panelNode, {0.0f, -50.0f}, {600.0f, 60.0f}, 40)->GetNode()->AddComponent<NameTextField>();
    panel->startText = Label("StartText", panelNode, {0.0f, -700.0f}, {900.0f, 260.0f}, 96);
    panel->startText->GetNode()->SetActive(false);
    return panel;
}

}  // namespace

void BuildTopParts(Node* display, FightUI::FightUI& hub) {
    hub.TopPanel = BuildTopPanel(display);
    FightMedals::CreateIn(display);
}

void RegisterBattleMessageTemplates(engine::Resources& /*resources*/) {}

}  // namespace Korvalde::Content
