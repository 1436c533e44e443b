/*
 * Builds the training ground: the arena named "Tutorial" from its map, with the tutorial's
 * messages, waypoints, targets and arrow on top. BuildTrainingGround loads and checks the map,
 * then passes ArenaSceneBuilder a callback that runs BuildTraining with the node that holds the
 * vehicles. BuildTraining makes the objects through the small helpers above it and stores each in
 * a field of PolygonTutorial, the component they all meet in. The world controller is wired last,
 * since it is found on the node the arena build returns. A map that can't be used leaves only the
 * fallback node in the scene.
 */
#include "game/content/TrainingGroundScene.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/weapons/RadarImpulse.h"
#include "game/content/ArenaFallback.h"
#include "game/content/ArenaMap.h"
#include "game/content/ArenaSceneBuilder.h"
#include "game/content/BattlePoolTemplates.h"
#include "game/content/Palette.h"
#include "game/content/TrainingGraphicsOffer.h"
#include "game/core/common/Localizator.h"
#include "game/core/tables/TankParamsList.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/TemplateLayout.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/PolygonTutorial.h"
#include "game/tutorials/PolygonTutorialTargetArrow.h"
#include "game/tutorials/TutorialControlElement.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;
namespace Layout = Korvalde::UI::Layout;

// Above the battle display and its top panel, below the battle's own messages and the loading overlay.
constexpr int kTrainingOrder = 4;
// The targets are the starter tank, the one the player drives too.
constexpr int32_t kTargetTank = 0;
constexpr Color kWave{1.0f, 0.9f, 0.3f, 0.4f};

// A message box: a backdrop with a main text and, below it, a second text.
TutorialMessage* MessageBox(const std::string& name, Node* parent, Vector2 position, Vector2 size, int fontSize,
                            ElementAnimator::HideSideType animation, const Color& backdrop = Palette::Shade) {
    Node* box = Layout::Centred(name, parent, position, size)->GetNode();
    auto* image = box->AddComponent<engine::ui::Image>();
    image->SetColor(backdrop);
    // The backdrop ignores touches, so a message lying over the battle controls does not block
    // them. TapMessage turns this back on for its own box.
    image->SetRaycastTarget(false);
    auto* message = box->AddComponent<TutorialMessage>();
    message->ShowType = animation;
    message->HideType = animation;
    message->ShowTime = 0.3f;
    // The second line takes one and a half font heights at the bottom and the main text gets the
    // rest, less a 10 unit margin. At font size 44 in a box 520 high that is 66 for the second
    // line and 444 for the main text, whose centre moves up by 33. A box must be higher than 1.5
    // times its font size plus 10, or no room is left for the main text.
    const float second = static_cast<float>(fontSize) * 1.5f;
    message->MessageText = Layout::Wrapped(
        Layout::Label("MessageText", box, {0.0f, second * 0.5f}, {size.x - 40.0f, size.y - second - 10.0f}, fontSize));
    message->SecondText =
        Layout::Label("SecondText", box, {0.0f, -size.y * 0.5f + second * 0.6f}, {size.x - 40.0f, second}, fontSize);
    return message;
}

// A message that a tap anywhere on it closes.
TutorialMessage* TapMessage(const std::string& name, Node* parent, Vector2 position, Vector2 size,
                            const std::string& key) {
    TutorialMessage* message = MessageBox(name, parent, position, size, 44, ElementAnimator::HideSideType::Alpha);
    // The button needs a touchable image on its node, and MessageBox has just switched this one
    // off.
    message->GetNode()->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);
    message->MessageText->SetText(Localizator::s(key));
    message->SecondText->SetText(Localizator::s("tap_to_continue"));
    // Hide is overloaded; the cast picks the form without arguments, which the click listener
    // needs.
    message->GetNode()->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(
        message, static_cast<void (TutorialMessage::*)()>(&TutorialMessage::Hide));
    return message;
}

// A translucent square that fades in and out. It borrows TutorialMessage for its animation alone:
// neither text is created, so MessageText and SecondText stay unset, unlike on a message from
// MessageBox.
TutorialMessage* Wave(const std::string& name, Node* parent) {
    Node* node = Layout::Centred(name, parent, {0.0f, 0.0f}, {200.0f, 200.0f})->GetNode();
    auto* image = node->AddComponent<engine::ui::Image>();
    image->SetColor(kWave);
    image->SetRaycastTarget(false);
    auto* wave = node->AddComponent<TutorialMessage>();
    wave->ShowType = ElementAnimator::HideSideType::Alpha;
    wave->HideType = ElementAnimator::HideSideType::Alpha;
    return wave;
}

// The graphics offer's window, with its two buttons wired to the component on the same node: the
// accept button runs Action and the other one just hides the window. The same panel is later given
// to TrainingGraphicsOffer, which decides when to show it.
TutorialGraphicsOptimize* GraphicsPanel(Node* canvas) {
    Node* panel = Layout::Centred("TutorialGraphicsOptimize", canvas, {0.0f, 0.0f}, {900.0f, 520.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::BattleWindow);
    auto* optimize = panel->AddComponent<TutorialGraphicsOptimize>();
    optimize->ShowType = ElementAnimator::HideSideType::Alpha;
    optimize->HideType = ElementAnimator::HideSideType::Alpha;
    optimize->MessageText = Layout::Wrapped(Layout::Label("MessageText", panel, {0.0f, 100.0f}, {840.0f, 260.0f}, 40));
    optimize->Dots = Layout::Label("Dots", panel, {0.0f, -60.0f}, {200.0f, 60.0f}, 48);
    AnimatedButton* acceptButton =
        Layout::Button("ActionButton", panel, {180.0f, -170.0f}, {340.0f, 120.0f}, Palette::Confirm);
    Layout::Caption("Text", acceptButton->GetNode(), {0.0f, 0.0f}, {320.0f, 100.0f}, 40, "ok");
    acceptButton->OnClick.AddKeptListener(optimize, &TutorialGraphicsOptimize::Action);
    optimize->ActionButton = acceptButton;
    Node* close =
        Layout::Picture("CloseButton", panel, {-180.0f, -170.0f}, {340.0f, 120.0f}, Palette::Close)->GetNode();
    Layout::Caption("Text", close, {0.0f, 0.0f}, {320.0f, 100.0f}, 40, "cancel");
    auto* closeButton = close->AddComponent<engine::ui::Button>();
    // The cast names the base class because the Hide wanted here is the one without arguments from
    // ElementAnimator.
    closeButton->onClick.AddKeptListener(optimize, static_cast<void (ElementAnimator::*)()>(&ElementAnimator::Hide));
    optimize->CloseButton = closeButton;
    return optimize;
}

// A box with a title and pictures of the controls. The light and the three control pictures share
// one centre, so they lie on top of each other and the component is given each node separately.
// None of them takes touches.
TutorialControlElement* ControlElement(Node* canvas) {
    Node* node = Layout::Centred("ControlElementMessage", canvas, {0.0f, 200.0f}, {700.0f, 360.0f})->GetNode();
    auto* image = node->AddComponent<engine::ui::Image>();
    image->SetColor(Palette::Shade);
    image->SetRaycastTarget(false);
    auto* element = node->AddComponent<TutorialControlElement>();
    element->ShowType = ElementAnimator::HideSideType::Alpha;
    element->HideType = ElementAnimator::HideSideType::Alpha;
    element->Title = Layout::Label("Title", node, {0.0f, 130.0f}, {660.0f, 80.0f}, 40);
    // The light is 240 units wide against 180 or 140 for the controls, so it shows as a rim around
    // whichever picture it shares the spot with.
    element->LightAnimation = Layout::Picture("Light", node, {0.0f, -30.0f}, {240.0f, 240.0f}, kWave, false)->GetNode();
    element->MoveControl =
        Layout::Picture("MoveControl", node, {0.0f, -30.0f}, {180.0f, 180.0f}, {1.0f, 1.0f, 1.0f, 0.4f}, false)
            ->GetNode();
    element->FireButton =
        Layout::Picture("FireButton", node, {0.0f, -30.0f}, {180.0f, 180.0f}, {0.85f, 0.25f, 0.15f, 0.8f}, false)
            ->GetNode();
    element->SniperButton =
        Layout::Picture("SniperButton", node, {0.0f, -30.0f}, {140.0f, 140.0f}, {0.3f, 0.5f, 0.9f, 0.8f}, false)
            ->GetNode();
    return element;
}

// The arrow over the player's tank: a flat pointer a little ahead of the turret, turned toward the target.
PolygonTutorialTargetArrow* TargetArrow(engine::Scene& scene) {
    Node* root = scene.CreateNode("TargetArrow");
    auto* arrow = root->AddComponent<PolygonTutorialTargetArrow>();
    Node* base = Node::Create("ArrowBase", root);
    Node* pointer = Node::Create("Arrow", base);
    pointer->SetLocalPosition({0.0f, 2.5f, 0.0f});
    Node* look = Node::Create("Image", pointer);
    // The offset and the stretch sit on this child, not on the pointer. The box reaches from 1.8
    // to 4.2 units ahead of the pointer's origin, so turning the pointer swings it round the tank
    // instead of spinning it in place.
    look->SetLocalPosition({0.0f, 0.0f, 3.0f});
    look->SetLocalScale({0.6f, 0.15f, 2.4f});
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshPrimitives::Box());
    auto material = std::make_shared<engine::Material>(nullptr, "TargetArrow");
    material->SetColorValue({1.0f, 0.85f, 0.1f, 1.0f});
    renderer->SetSharedMaterial(material);
    arrow->image = renderer;
    arrow->arrowBase = base;
    arrow->arrow = pointer;
    return arrow;
}

// Creates one target from the same battle template that the catalogue tank uses, places it with
// the map's yaw in degrees and makes it a duelist. It returns null when the template gives no node
// or one without a TankController, and BuildTraining stores that null as it is.
TankDuelist* Target(Node* vehicles, const ArenaMap::Placement& place, size_t index) {
    Node* node = engine::Resources::Get().Instantiate(TankParamsList::GetTank(kTargetTank).Prefab, vehicles);
    if (!node || !node->GetComponent<TankController>()) {
        engine::Log::Error("Training ground: the target tank's template has no tank");
        return nullptr;
    }
    node->SetName("TargetDuelist" + std::to_string(index));
    node->SetPositionAndRotation(place.at, engine::Quat::Euler(0.0f, place.yaw, 0.0f));
    return node->AddComponent<TankDuelist>();
}

// Makes everything the tutorial refers to and fills in its fields. It runs inside the arena build,
// as the targets need the `vehicles` node that the build supplies.
void BuildTraining(engine::Scene& scene, const ArenaMap::Training& training, Node* vehicles) {
    Node* canvas = scene.CreateNode("TrainingCanvas");
    Layout::ScreenRoot(*canvas, kTrainingOrder);

    Node* tutorialNode = scene.CreateNode("PolygonTutorial");
    auto* tutorial = tutorialNode->AddComponent<PolygonTutorial>();
    tutorial->BaseControlMessage =
        TapMessage("BaseControlMessage", canvas, {0.0f, 250.0f}, {940.0f, 520.0f}, "PilygonTutorial_message1");
    tutorial->MoveMessage = MessageBox("MoveMessage", canvas, {-250.0f, -450.0f}, {520.0f, 200.0f}, 34,
                                       ElementAnimator::HideSideType::Alpha);
    tutorial->MoveMessage->MessageText->SetText(Localizator::s("PilygonTutorial_message2"));
    // This box covers x from -520 to -60, the left half, so it slides out to the left while the
    // others fade or scale. Its text, like those of NoteMessage and MissionCompete, is left blank
    // here; MoveMessage and SniperButtonMessage get theirs at once.
    tutorial->NotePanel = MessageBox("NotePanel", canvas, {-290.0f, 720.0f}, {460.0f, 170.0f}, 32,
                                     ElementAnimator::HideSideType::MoveLeft);
    tutorial->NoteMessage =
        MessageBox("NoteMessage", canvas, {0.0f, 430.0f}, {760.0f, 120.0f}, 40, ElementAnimator::HideSideType::Alpha);
    tutorial->SniperButtonMessage = MessageBox("SniperButtonMessage", canvas, {250.0f, -250.0f}, {520.0f, 160.0f}, 34,
                                               ElementAnimator::HideSideType::Alpha);
    tutorial->SniperButtonMessage->MessageText->SetText(Localizator::s("PilygonTutorial_message9"));
    tutorial->MissionCompete = MessageBox("MissionCompete", canvas, {0.0f, 150.0f}, {900.0f, 220.0f}, 72,
                                          ElementAnimator::HideSideType::Scale, {0.1f, 0.35f, 0.1f, 0.75f});
    tutorial->EllipseButtonWave = Wave("EllipseButtonWave", canvas);
    tutorial->EllipseSmallButtonWave = Wave("EllipseSmallButtonWave", canvas);
    tutorial->GraphicsOptimize = GraphicsPanel(canvas);
    tutorial->ControlElementMessage = ControlElement(canvas);

    Node* waypoints = scene.CreateNode("Waypoints");
    RadarImpulse* markers[3] = {};
    // The array starts out null and the loop stops at three. A map with two waypoints leaves
    // ThirdWaypoint null, and a fourth waypoint is ignored.
    for (size_t i = 0; i < training.waypoints.size() && i < 3; ++i) {
        markers[i] = BuildRadarImpulse(waypoints);
        markers[i]->GetNode()->SetName("Waypoint" + std::to_string(i));
        markers[i]->GetNode()->SetPosition(training.waypoints[i]);
    }
    tutorial->FirstWaypoint = markers[0];
    tutorial->SecondWaypoint = markers[1];
    tutorial->ThirdWaypoint = markers[2];

    // Two targets and two sniper positions are read by index with no count taken, so the map's
    // training section must hold at least two of each.
    tutorial->TargetDuelist0 = Target(vehicles, training.targets[0], 0);
    tutorial->TargetDuelist1 = Target(vehicles, training.targets[1], 1);
    Node* sniper = scene.CreateNode("SniperPositions");
    Node* positions[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        positions[i] = Node::Create("SniperPosition" + std::to_string(i), sniper);
        positions[i]->SetPositionAndRotation(training.sniperPositions[i].at,
                                             engine::Quat::Euler(0.0f, training.sniperPositions[i].yaw, 0.0f));
    }
    tutorial->SniperPosition0 = positions[0];
    tutorial->SniperPosition1 = positions[1];
    tutorial->TargetArrow = TargetArrow(scene);

    // Must follow the GraphicsPanel call above, whose result it passes on. The offer copies Panel
    // when it starts, so a panel set after that would not be seen.
    scene.CreateNode("TrainingGraphicsOffer")->AddComponent<TrainingGraphicsOffer>()->Panel =
        tutorial->GraphicsOptimize;
}

}  // namespace

void BuildTrainingGround(engine::Scene& scene) {
    std::string error;
    const auto map = ArenaMap::Load("Tutorial", false, error);
    // A map can load well and still lack a training section. That case gets its own error text,
    // while a failed load keeps the one ArenaMap::Load wrote.
    if (map && !map->training) error = map->file + ": training: missing";
    if (!map || !map->training) {
        engine::Log::Error("Arena Tutorial refused: " + error + "; back to the hangar");
        scene.CreateNode("ArenaFallback")->AddComponent<ArenaFallback>();
        // Returning here keeps a half-built arena out of the scene, and the lines below may count
        // on both the map and its training section.
        return;
    }
    PolygonTutorial* tutorial = nullptr;
    // The callback captures locals by reference, so it must run before Build returns and must not
    // be kept for later.
    Node* world = ArenaSceneBuilder::Build(scene, *map, false, [&](Node* vehicles) {
        BuildTraining(scene, *map->training, vehicles);
        // BuildTraining returns nothing, so the tutorial it has just made is looked up in order to
        // finish the wiring below.
        tutorial = engine::FindObjectOfType<PolygonTutorial>(true);
    });
    // Either pointer may be null, if the callback did not run or the build gave no world; the
    // field is then left as it was.
    if (tutorial && world) tutorial->WorldController = world->GetComponent<WorldController>();
    engine::Log::Info("Arena Tutorial: built from " + map->file);
}

}  // namespace Korvalde::Content
