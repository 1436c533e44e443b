/*
 * Builds the upper part of the battle display, and the warning, mission and log overlays that are
 * loaded as templates of their own. BuildTopParts hangs its parts under the display node and
 * stores the top panel, score and recovery panel in the hub, while the message line and the medals
 * are created without a hub field being set here. The overlay builders instead receive a root,
 * turn it into a screen-sized canvas with MessageRoot and fill it. Parts that must not show at
 * once, such as the start and end texts, are left inactive for other code to wake.
 */
#include "game/content/FightUiParts.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/battle/display/BattleLog.h"
#include "game/battle/display/BattleLogField.h"
#include "game/battle/display/FightMessages.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/MissionMessage.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/UpperIndicatorScore.h"
#include "game/battle/display/WarningMessage.h"
#include "game/battle/match/FightMedals.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/interface/TextFieldSize.h"
#include "game/interface/TutorialMessage.h"
#include "game/shared/NameTextField.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::RectTransform;
namespace Layout = Korvalde::UI::Layout;

// The top panel leaves the display for the scene root at every level start, so it carries a canvas of its own.
constexpr int kTopPanelOrder = 1;
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kHealthBack{0.15f, 0.05f, 0.05f, 0.8f};
constexpr Color kHealthFill{0.3f, 0.9f, 0.25f, 1.0f};
constexpr Color kMessageColor{1.0f, 0.86f, 0.3f, 1.0f};
constexpr Color kRecoverPanel{0.1f, 0.12f, 0.16f, 0.85f};
constexpr Color kRecoverButton{0.2f, 0.6f, 0.95f, 1.0f};

// Turning the raycast target off lets touches go through to whatever lies behind. Images that must
// catch taps, such as the recovery button and the mission box, are therefore added directly and
// not through this helper.
engine::ui::Image* Backdrop(Node* node, const Color& color) {
    auto* image = node->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Goes through Backdrop, so a picture made here ignores touches too.
engine::ui::Image* Picture(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    return Backdrop(Layout::Centred(name, parent, position, size)->GetNode(), color);
}

// The clock with its blinking colon on a dark block, and the big countdown number below it.
void BuildClock(TopPanel& panel, Node* panelNode) {
    Node* field = Korvalde::UI::Layout::Anchored("TimerField", panelNode, {0.5f, 0.5f}, {0.0f, 30.0f}, {300.0f, 90.0f})
                      ->GetNode();
    // Added before EasyHideAnimator, so the group is already on the node when the animator
    // arrives.
    field->AddComponent<engine::ui::CanvasGroup>();
    Backdrop(field, kBackdrop);
    panel.TimerField = field->AddComponent<EasyHideAnimator>();
    // Minutes and seconds hug the colon whatever their widths.
    panel.TimerMinutes =
        Layout::Label("TimerMinutes", field, {-62.0f, 0.0f}, {100.0f, 80.0f}, 64, engine::ui::TextAnchor::MiddleRight);
    // The three labels meet edge to edge: minutes are 100 wide around -62 and end at -12, the
    // colon is 24 wide and fills -12 to 12, and seconds start at 12. Changing one width means
    // moving its neighbours.
    panel.TimerSeporate = Layout::Label("TimerSeporate", field, {0.0f, 4.0f}, {24.0f, 80.0f}, 64);
    panel.TimerSeconds =
        Layout::Label("TimerSeconds", field, {62.0f, 0.0f}, {100.0f, 80.0f}, 64, engine::ui::TextAnchor::MiddleLeft);
    // Starts in the panel's offline colour, so the connection counts as offline until something
    // recolours the dot. Its left edge is at 163, just outside the clock block, which ends at 150.
    panel.onlineStatus = Picture("OnlineStatus", field, {175.0f, 20.0f}, {24.0f, 24.0f}, panel.offlineStatusColor);
    // A child of the panel and not of the timer field, so hiding the clock does not hide the
    // countdown.
    panel.endText = Layout::Label("EndText", panelNode, {0.0f, -300.0f}, {300.0f, 300.0f}, 220);
    panel.endText->GetNode()->SetActive(false);
}

TopPanel* BuildTopPanel(Node* display) {
    auto* container = Layout::Stretched("TopPanelContainer", display);
    Layout::ScreenRoot(*container->GetNode(), kTopPanelOrder);
    // Anchored to the middle of the top edge and lowered by half its own height, which puts the
    // top of the strip on the top of the screen.
    Node* panelNode = Korvalde::UI::Layout::Anchored("TopPanel", container->GetNode(), {0.5f, 1.0f},
                                                     {0.0f, -0.5f * kTopStripHeight}, {1080.0f, kTopStripHeight})
                          ->GetNode();
    // Must exist before BuildClock runs, because that writes its labels into the panel's fields
    // and reads the offline colour from it.
    auto* panel = panelNode->AddComponent<TopPanel>();
    BuildClock(*panel, panelNode);

    // Created before the bar so that the bar draws over it. The back is 400 by 26 and the bar 392
    // by 18, which leaves an even rim of 4 all round.
    Picture("HealthBack", panelNode, {0.0f, -32.0f}, {400.0f, 26.0f}, kHealthBack);
    panel->HealthBar = Picture("HealthBar", panelNode, {0.0f, -32.0f}, {392.0f, 18.0f}, kHealthFill);
    // The player's own name stays in the strip, beside the clock: below the strip lie the far tanks' markers.
    panel->Name =
        Layout::Label("Name", panelNode, {285.0f, 30.0f}, {170.0f, 60.0f}, 40, engine::ui::TextAnchor::MiddleLeft)
            ->GetNode()
            ->AddComponent<NameTextField>();
    // Placed 700 below the middle of the strip, so it shows over the battlefield although it
    // belongs to the top panel and travels with it.
    panel->startText = Layout::Label("StartText", panelNode, {0.0f, -700.0f}, {900.0f, 260.0f}, 96);
    panel->startText->GetNode()->SetActive(false);
    return panel;
}

// The counter writes its number into its Text, where the counter has one.
template <class Indicator>
void BindNumber(Indicator& indicator, engine::ui::Text* number) {
    // The check is made at compile time: for an indicator type with no assignable Text field the
    // branch is dropped, and the call does nothing instead of failing to build.
    if constexpr (requires { indicator.Text = engine::Ref<engine::ui::Text>(number); })
        indicator.Text = engine::Ref<engine::ui::Text>(number);
}

UpperIndicatorScore* BuildScore(Node* display) {
    // Anchored to the top left corner with its centre 290 in and 80 down, so the block covers 190
    // to 390 across and 35 to 125 below the edge.
    Node* node =
        Korvalde::UI::Layout::Anchored("UpperIndicatorScore", display, {0.0f, 1.0f}, {290.0f, -80.0f}, {200.0f, 90.0f})
            ->GetNode();
    Backdrop(node, kBackdrop);
    auto* score = node->AddComponent<UpperIndicatorScore>();
    score->Key = PlayerInfo::Param::Experience;
    engine::ui::Text* number = Layout::Label("Text", node, {0.0f, 0.0f}, {220.0f, 80.0f}, 56);
    // Gives the label something to show until the counter first writes its number.
    number->SetText("0");
    BindNumber(*score, number);
    return score;
}

// Waits inactive until the hub's level start records its places; it then slides in from the left when needed.
TankRecover* BuildRecovery(Node* display) {
    Node* node =
        Korvalde::UI::Layout::Anchored("TankRecover", display, {0.0f, 0.5f}, {230.0f, 250.0f}, {420.0f, 170.0f})
            ->GetNode();
    // Switched off before TankRecover is added, so the component does not wake with its fields
    // still unset. Unlike the message line, the node is not switched on again here.
    node->SetActive(false);
    Backdrop(node, kRecoverPanel);
    auto* recover = node->AddComponent<TankRecover>();
    recover->ShowHideType = ShowHideMove::HideSideType::MoveLeft;
    recover->ShowTime = 0.4f;
    Node* button = Layout::Centred("RecoverButton", node, {0.0f, 0.0f}, {380.0f, 130.0f})->GetNode();
    button->AddComponent<engine::ui::Image>()->SetColor(kRecoverButton);
    // The listener is bound to the component on the parent node, so button and target belong to
    // the same tree.
    button->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(recover, &TankRecover::Recover);
    recover->RecoverPriceText = Layout::Label("RecoverPriceText", button, {0.0f, 0.0f}, {360.0f, 110.0f}, 40);
    return recover;
}

// Returns nothing, so BuildTopParts has no reference to pass to the hub.
void BuildMessageField(Node* display) {
    Node* node = Layout::Centred("FightMessages", display, {0.0f, 380.0f}, {1000.0f, 100.0f})->GetNode();
    // Woken only once its field is set, also when built into a live scene.
    node->SetActive(false);
    auto* messages = node->AddComponent<FightUI::FightMessages>();
    messages->TextField = Layout::Label("TextField", node, {0.0f, 0.0f}, {1000.0f, 100.0f}, 60);
    messages->TextField->SetColor(kMessageColor);
    node->SetActive(true);
}

// Above the display when they stand at the scene root (a battle without a display); under the display's parent
// they follow it in drawing order.
constexpr int kMessageOrder = 5;
constexpr Color kWarningBox{0.35f, 0.05f, 0.05f, 0.85f};
constexpr Color kWarningHead{1.0f, 0.2f, 0.15f, 1.0f};
constexpr Color kMissionBox{0.05f, 0.08f, 0.12f, 0.85f};

// A screen-sized root that is its own canvas at the scene root and fills the display's parent under it.
void MessageRoot(Node& root) {
    // Comes first, since the anchors and size set below must have the last word: anchors at
    // opposite corners with no extra size give exactly the parent's rectangle.
    Layout::ScreenRoot(root, kMessageOrder);
    auto& rect = RectTransform::Of(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
}

void BuildWarningMessage(Node& root) {
    MessageRoot(root);
    auto* warning = root.AddComponent<FightUI::WarningMessage>();
    Node* box = Layout::Centred("Window", &root, {0.0f, 0.0f}, {760.0f, 230.0f})->GetNode();
    Backdrop(box, kWarningBox);
    // This group covers the whole box, including the head nested in it, while the head's own group
    // below lets it be faded separately.
    warning->window = box->AddComponent<engine::ui::CanvasGroup>();
    // The head is 40 tall around 95, so it fills 75 to 115 and ends flush with the top of the 230
    // tall box. The message reaches up to 60, which leaves a gap of 15 beneath the head.
    Node* head = Layout::Centred("WarningHead", box, {0.0f, 95.0f}, {760.0f, 40.0f})->GetNode();
    Backdrop(head, kWarningHead);
    warning->warningHead = head->AddComponent<engine::ui::CanvasGroup>();
    warning->message = Layout::Wrapped(Layout::Label("Message", box, {0.0f, -20.0f}, {720.0f, 160.0f}, 46));
}

void BuildMissionMessage(Node& root) {
    MessageRoot(root);
    auto* mission = root.AddComponent<FightUI::MissionMessage>();
    Node* box = Layout::Centred("Box", &root, {0.0f, 250.0f}, {920.0f, 320.0f})->GetNode();
    // Added directly and not through Backdrop, because the box is also a button and its image has
    // to catch the tap.
    box->AddComponent<engine::ui::Image>()->SetColor(kMissionBox);
    // The target of the tap listener below, where the cast picks the form of Hide that takes no
    // arguments.
    auto* message = box->AddComponent<TutorialMessage>();
    // The main text spans -80 to 140 and the second line -150 to -90, so the two stay apart inside
    // a box that reaches from -160 to 160.
    message->MessageText = Layout::Wrapped(Layout::Label("MessageText", box, {0.0f, 30.0f}, {860.0f, 220.0f}, 46));
    message->SecondText = Layout::Label("SecondText", box, {0.0f, -120.0f}, {860.0f, 60.0f}, 36);
    // A tap on the box closes it.
    box->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(
        message, static_cast<void (TutorialMessage::*)()>(&TutorialMessage::Hide));
    mission->tutorialMessage = message;
}

// A row: the sender's name, the icon, the target's name; the target's name grows to the right of the icon.
BattleLogField* BuildLogRow(Node* rows) {
    Node* row = Layout::Centred("BattleLogField", rows, {0.0f, 0.0f}, {440.0f, 54.0f})->GetNode();
    Backdrop(row, {0.0f, 0.0f, 0.0f, 0.45f});
    auto* field = row->AddComponent<BattleLogField>();
    // Right-aligned and ending at -32, while the icon begins at -22, so a sender's name of any
    // length that fits stays 10 away from the icon.
    field->LeftText =
        Layout::Label("LeftText", row, {-127.0f, 0.0f}, {190.0f, 50.0f}, 34, engine::ui::TextAnchor::MiddleRight);
    auto* icon = Layout::Centred("Icon", row, {0.0f, 0.0f}, {44.0f, 44.0f})->GetNode();
    field->Icon = Backdrop(icon, kWarningHead);
    engine::ui::Text* right =
        Layout::Label("RightText", row, {0.0f, 0.0f}, {190.0f, 50.0f}, 34, engine::ui::TextAnchor::MiddleLeft);
    // With the pivot on the left edge, the x of 30 set next is where the text begins, and a change
    // of width moves only its right end. At the initial width of 190 it ends at 220, the edge of
    // the row.
    right->GetRectTransform().SetPivot({0.0f, 0.5f});
    right->GetRectTransform().SetAnchoredPosition({30.0f, 0.0f});
    field->RightText = right->GetNode()->AddComponent<TextFieldSize>();
    return field;
}

void BuildBattleLog(Node& root) {
    MessageRoot(root);
    auto* log = root.AddComponent<FightUI::BattleLog>();
    auto* rows = RectTransform::Create("Rows", &root);
    // Anchors and pivot all sit in the top right corner, so the offset below reads as 20 in from
    // the right and 260 down from the top.
    rows->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rows->SetPivot({1.0f, 1.0f});
    rows->SetSizeDelta({440.0f, 400.0f});
    rows->SetAnchoredPosition({-20.0f, -260.0f});
    // The layout only stacks the rows and leaves their size alone. Rows of 54 with a spacing of 6
    // take 60 each, so six rows need 354 and fit the height of 400, while a seventh would need
    // 414.
    auto* layout = rows->GetNode()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::ui::TextAnchor::UpperRight);
    layout->SetSpacing(6.0f);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    log->logField = BuildLogRow(rows->GetNode());
    // The two lists are filled in step, with Kill and its picture both at index 0, so a further
    // kind needs an entry in each.
    log->IconTypes = {FightUI::BattleLog::IconType::Kill};
    log->IconSprites = {engine::Resources::Get().LoadSprite("BattleLog_Kill")};
}

}  // namespace

// The display's children are created in this order, so where parts overlap, a later one draws over
// an earlier one unless it has a canvas of its own, as the top panel does.
void BuildTopParts(Node* display, FightUI::FightUI& hub) {
    hub.TopPanel = BuildTopPanel(display);
    hub.UpperIndicatorScore = BuildScore(display);
    hub.TankRecover = BuildRecovery(display);
    BuildMessageField(display);
    FightMedals::CreateIn(display);
}

void RegisterBattleMessageTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/FightUI/WarningMessage", BuildWarningMessage);
    resources.RegisterTemplate("Prefab/Game/FightUI/MissionMessage", BuildMissionMessage);
    resources.RegisterTemplate("Prefab/Game/FightUI/BattleLog", BuildBattleLog);
}

}  // namespace Korvalde::Content
