/*
 * Builds the node tree of the in-battle display and hands its parts to the FightUI component, the
 * hub that sits on the display node. Small helpers make a picture, bar, group or button at a given
 * anchor; the builders above them combine these and store the resulting components in the hub's
 * fields. BuildFightUi makes the hub first, since each builder writes into it, and then adds the
 * panels in drawing order. The top parts and the markers are made by builders from FightUiParts.h,
 * which take the same node and hub.
 */
#include "game/content/FightUiTemplates.h"

#include "game/content/FightUiParts.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/BinocularsPanel.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/display/PersMoveField.h"
#include "game/battle/display/ShotButton.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/TemplateLayout.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;

// The alphas below one let the battle show through the controls and the overlay.
constexpr Color kButtonBack{0.12f, 0.14f, 0.16f, 0.7f};
constexpr Color kIconColor{0.95f, 0.95f, 0.9f, 0.9f};
constexpr Color kShadowColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kSightColor{0.2f, 1.0f, 0.0f, 0.8f};
constexpr Color kBarBack{0.0f, 0.0f, 0.0f, 0.5f};

// A picture that lets touches through.
Image* Picture(const std::string& name, Node* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto* image =
        Korvalde::UI::Layout::Anchored(name, parent, anchor, position, size)->GetNode()->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Counts the position from the parent's centre, so a child at {0, 0} lies in the middle of its
// button or bar.
Image* Centred(const std::string& name, Node* parent, Vector2 position, Vector2 size, Color color) {
    return Picture(name, parent, {0.5f, 0.5f}, position, size, color);
}

// The controls' pictures are white shapes, so that the widget's colour gives them theirs.
Image* WithSprite(Image* image, const char* sprite) {
    // Returning the image lets a call wrap Picture or Centred and still be assigned to a field.
    image->SetSprite(engine::Resources::Get().LoadSprite(sprite));
    return image;
}

// The stick shows up under the finger anywhere in the lower left of the screen.
void BuildStick(Node* display, FightUI::FightUI& hub) {
    auto* area = RectTransform::Create("PersMoveField", display);
    // The left half and the lowest 45 percent of the display: 540 by 864 units on one of 1080 by
    // 1920.
    area->SetAnchors({0.0f, 0.0f}, {0.5f, 0.45f});
    area->SetSizeDelta({0.0f, 0.0f});
    auto* field = area->GetNode()->AddComponent<PersMoveField>();
    // Added directly and not through Picture, which would switch off the raycast target: this
    // nearly invisible image is the surface that takes the finger.
    field->MyImage = area->GetNode()->AddComponent<Image>();
    field->MyImage->SetColor({1.0f, 1.0f, 1.0f, 0.03f});

    // At rest the base spans 100 to 440 across and 160 to 500 up, counted from the lower left
    // corner. As a Picture it lets touches through to the field beneath it.
    Image* base = WithSprite(Picture("PersMove", area->GetNode(), {0.0f, 0.0f}, {270.0f, 330.0f}, {340.0f, 340.0f},
                                     {0.85f, 0.9f, 1.0f, 0.5f}),
                             "stick_base");
    Node* stickNode = base->GetNode();
    Image* knob = WithSprite(Centred("Point", stickNode, {0.0f, 0.0f}, {150.0f, 150.0f}, {0.85f, 0.9f, 1.0f, 0.6f}),
                             "stick_knob");
    auto* stick = stickNode->AddComponent<PersMove>();
    stick->PointObject = RectTransform::Find(*knob->GetNode());
    // The field and the hub must hold the same stick, so that the one the finger drives is the one
    // the display reads.
    field->PersMove = stick;
    hub.MoveControl = stick;
}

// The position is counted from the lower right corner to the button's centre, so x is negative.
// The round back keeps its raycast target and takes the touch, while the icon and the shadow let
// it through.
ShotButton* FireButton(const std::string& name, Node* display, Vector2 position, float size, Color color) {
    Node* node = Korvalde::UI::Layout::Anchored(name, display, {1.0f, 0.0f}, position, {size, size})->GetNode();
    auto* back = node->AddComponent<Image>();
    back->SetColor(color);
    WithSprite(back, "button_round");
    auto* button = node->AddComponent<ShotButton>();
    button->Icon = Centred("Icon", node, {0.0f, 0.0f}, {size * 0.55f, size * 0.55f}, kIconColor);
    // Added after the icon and as large as the button, so it darkens both the icon and the back.
    button->Shadow = WithSprite(Centred("Shadow", node, {0.0f, 0.0f}, {size, size}, kShadowColor), "button_round");
    return button;
}

// The buttons must not overlap each other or the stick's field. SpecialShot reaches from 330 to 50
// units left of the right edge and MachinegunShot from 540 to 340, which leaves 10 between them.
// On a display 1080 wide the latter ends exactly where the stick's half begins.
void BuildFireButtons(Node* display, FightUI::FightUI& hub) {
    hub.SpecialShot = FireButton("SpecialShot", display, {-190.0f, 250.0f}, 280.0f, {0.85f, 0.25f, 0.15f, 0.8f});
    hub.MachinegunShot = FireButton("MachinegunShot", display, {-440.0f, 170.0f}, 200.0f, {0.9f, 0.7f, 0.2f, 0.8f});
    hub.ActionButton = FireButton("ActionButton", display, {-170.0f, 540.0f}, 190.0f, {0.2f, 0.6f, 0.9f, 0.8f});
}

// A bar with its fill over a dark back; the fill goes in from the left.
Image* Bar(const std::string& name, Node* parent, Vector2 position, Vector2 size, Color fill) {
    // The caller gets the fill and not the back, because the fill is what shows the value; the
    // back is reached as its parent.
    Image* back = Centred(name, parent, position, size, kBarBack);
    return Centred(name + "Fill", back->GetNode(), {0.0f, 0.0f}, size, fill);
}

// An empty box whose CanvasGroup fades its children together. It does not block raycasts, so it
// cannot keep a touch from a control behind it.
engine::ui::CanvasGroup* Group(const std::string& name, Node* parent, Vector2 position, Vector2 size) {
    auto* group = Korvalde::UI::Layout::Anchored(name, parent, {0.5f, 0.5f}, position, size)
                      ->GetNode()
                      ->AddComponent<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    return group;
}

// The binoculars overlay: the darkened frame over the whole screen and the sight that carries health and reload.
void BuildBinoculars(Node* display, FightUI::FightUI& hub) {
    Node* node = Korvalde::UI::Layout::Stretched("BinocularsPanel", display)->GetNode();
    auto* panel = node->AddComponent<BinocularsPanel>();
    panel->mainCanvasGroup = node->AddComponent<engine::ui::CanvasGroup>();
    panel->mainCanvasGroup->SetBlocksRaycasts(false);

    // The frame has a group of its own inside the main one, so it can fade apart from the sight.
    Node* shadow = Korvalde::UI::Layout::Stretched("ZoomShadow", node)->GetNode();
    panel->zoomShadow = shadow->AddComponent<engine::ui::CanvasGroup>();
    panel->zoomShadow->SetBlocksRaycasts(false);
    const Color dark{0.0f, 0.0f, 0.0f, 0.6f};
    // On a display of 1080 by 1920 the top and bottom pictures leave 600 units of height and the
    // side ones 640 of width. That opening is as large as the sight, so a change to one size calls
    // for a change to the other.
    Picture("Top", shadow, {0.5f, 1.0f}, {0.0f, -330.0f}, {1080.0f, 660.0f}, dark);
    Picture("Bottom", shadow, {0.5f, 0.0f}, {0.0f, 330.0f}, {1080.0f, 660.0f}, dark);
    Picture("Left", shadow, {0.0f, 0.5f}, {110.0f, 0.0f}, {220.0f, 600.0f}, dark);
    Picture("Right", shadow, {1.0f, 0.5f}, {-110.0f, 0.0f}, {220.0f, 600.0f}, dark);

    // The sight rides on the aim cursor, which near the horizon sits just under the top panel: its arms are cut
    // where the panel's drawing ends, so they do not run across the clock. The view's origin stays at the display's
    // centre, where the cursor's positions are counted from.
    RectTransform* view = Korvalde::UI::Layout::Stretched("SightView", node);
    // The view is 1920 - 160 = 1760 units high, and the pivot is 960 / 1760, about 0.545. That is
    // 960 units above the bottom edge, the middle of the full display; a pivot of 0.5 would put it
    // at 880.
    view->SetPivot({0.5f, 0.5f * kDisplayHeight / (kDisplayHeight - kTopStripDrawn)});
    view->SetOffsetMin({0.0f, 0.0f});
    view->SetOffsetMax({0.0f, -kTopStripDrawn});
    view->GetNode()->AddComponent<engine::ui::RectMask>();
    Node* sight =
        Korvalde::UI::Layout::Centred("MovablePanel", view->GetNode(), {0.0f, 0.0f}, {640.0f, 600.0f})->GetNode();
    panel->movablePanel = sight;
    Centred("Horizontal", sight, {0.0f, 0.0f}, {640.0f, 4.0f}, kSightColor);
    Centred("Vertical", sight, {0.0f, 0.0f}, {4.0f, 600.0f}, kSightColor);
    Centred("Centre", sight, {0.0f, 0.0f}, {24.0f, 24.0f}, kSightColor);

    // The health sits 250 below the sight's centre and the reload 250 above it. Each group is 80
    // high and so ends at 290, within the sight's half height of 300.
    auto* health = Group("HealthInfo", sight, {0.0f, -250.0f}, {420.0f, 80.0f});
    panel->healthInfo = health;
    panel->healthFill = Bar("HealthBar", health->GetNode(), {-40.0f, 0.0f}, {300.0f, 28.0f}, {0.3f, 0.9f, 0.2f, 0.9f});
    panel->healthCount =
        Korvalde::UI::Layout::Label("HealthCount", health->GetNode(), {170.0f, 0.0f}, {110.0f, 60.0f}, 36);

    auto* reload = Group("ReloadInfo", sight, {0.0f, 250.0f}, {420.0f, 80.0f});
    panel->reloadInfo = reload;
    panel->reloadFill = Bar("ReloadBar", reload->GetNode(), {40.0f, 0.0f}, {300.0f, 28.0f}, {1.0f, 0.75f, 0.2f, 0.9f});
    // The display puts the main gun's own picture here.
    panel->reloadIcon =
        WithSprite(Centred("ReloadIcon", reload->GetNode(), {-170.0f, 0.0f}, {64.0f, 64.0f}, kIconColor), "weapon_1");
    hub.BinocularsPanel = panel;
}

// A round button with its picture on it.
engine::ui::Button* CornerButton(const std::string& name, Node* display, Vector2 anchor, Vector2 position, float size,
                                 const char* icon) {
    // The icon takes 0.6 of the button's size, 78 units for a button of 130, and lets touches
    // through to the round back.
    Node* node = Korvalde::UI::Layout::Anchored(name, display, anchor, position, {size, size})->GetNode();
    auto* back = node->AddComponent<Image>();
    back->SetColor(kButtonBack);
    WithSprite(back, "button_round");
    WithSprite(Centred("Icon", node, {0.0f, 0.0f}, {size * 0.6f, size * 0.6f}, kIconColor), icon);
    return node->AddComponent<engine::ui::Button>();
}

void BuildButtons(Node* display, FightUI::FightUI& hub) {
    engine::ui::Button* pause =
        CornerButton("PauseButton", display, {0.0f, 1.0f}, {90.0f, -90.0f}, 130.0f, "icon_pause");
    pause->onClick.AddKeptListener(&hub, &FightUI::FightUI::PauseShow);
    hub.PauseButton = pause;

    engine::ui::Button* statistics =
        CornerButton("StatisticsButton", display, {1.0f, 1.0f}, {-90.0f, -90.0f}, 140.0f, "icon_menu");
    Node* statisticsNode = statistics->GetNode();
    statisticsNode->AddComponent<engine::ui::CanvasGroup>();
    statistics->onClick.AddKeptListener(&hub, &FightUI::FightUI::ShowStatistics);
    // The hub keeps the animator here and not the Button. The CanvasGroup is added first, so it is
    // already on the node when the animator arrives.
    hub.StatisticsButton = statisticsNode->AddComponent<EasyHideAnimator>();

    engine::ui::Button* binoculars =
        CornerButton("BinocularsButton", display, {1.0f, 0.0f}, {-440.0f, 400.0f}, 140.0f, "icon_binoculars");
    // No listener is added here; the hub is given the button itself.
    hub.BinocularsButton = binoculars;
}

void BuildFightUi(Node& root) {
    Korvalde::UI::Layout::ScreenRoot(root, 0);
    Node* displayNode = Korvalde::UI::Layout::Stretched("FightUI", &root)->GetNode();
    auto* display = displayNode->AddComponent<FightUI::FightUI>();
    display->FadeCanvasGroup = displayNode->AddComponent<engine::ui::CanvasGroup>();
    display->AutoTargetController = displayNode->AddComponent<::AutoTargetController>();
    BuildTopParts(displayNode, *display);
    // The top panel's container leaves the display when a match starts, and draws on its own canvas from then on,
    // under the display's controls.
    if (display->TopPanel) {
        // The container gets a canvas only if it is a node of its own: were it the display node,
        // order -1 would move the entire display down. The canvas check keeps a second one from
        // being added.
        Node* container = display->TopPanel->GetNode()->Parent();
        if (container && container != displayNode && !container->GetComponent<engine::ui::Canvas>())
            Korvalde::UI::Layout::ScreenRoot(*container, -1);
    }
    // Later siblings draw over earlier ones, so the markers lie under the binoculars overlay, and
    // the stick and buttons stay above its dark frame.
    BuildMarkerParts(displayNode, *display);
    BuildBinoculars(displayNode, *display);
    BuildStick(displayNode, *display);
    BuildFireButtons(displayNode, *display);
    BuildButtons(displayNode, *display);
}

}  // namespace

void RegisterFightUiTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/FightUI", BuildFightUi);
}

}  // namespace Korvalde::Content
