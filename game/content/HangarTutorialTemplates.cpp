/*
 * Builds the node tree of the hangar tutorial and registers its builder under the name the
 * container class carries. The builder turns the root into a screen, puts the container component
 * on it and hands it each part as that part is made: message box, hand, two waves and get-tank
 * popup. Taps on the box and on the popup go straight to their own components, not through the
 * container.
 */
#include "game/content/HangarTutorialTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/core/common/Localizator.h"
#include "game/interface/BasePopup.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorialContainer.h"
#include "game/tutorials/TutorialGetTank.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace Layout = Korvalde::UI::Layout;

// Over the hangar's bars and screens, below the loading overlay.
constexpr int kTutorOrder = 90;
constexpr Color kWave{1.0f, 0.9f, 0.3f, 0.45f};

// Shared by the message box, the hand and the square wave. It sets the look and the alpha fade
// only; MessageText and SecondText stay unset unless the caller fills them, which is done for the
// message box alone.
TutorialMessage* Message(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    Node* box = Layout::Centred(name, parent, position, size)->GetNode();
    box->AddComponent<engine::ui::Image>()->SetColor(color);
    auto* message = box->AddComponent<TutorialMessage>();
    message->ShowType = ElementAnimator::HideSideType::Alpha;
    message->HideType = ElementAnimator::HideSideType::Alpha;
    message->ShowTime = 0.3f;
    return message;
}

// Keeps the popup, its script and its press area on one root node and the content in a child body.
// The class and bought panels take the same place, 820 by 260 at y -230, so the two texts would
// overlap if both were shown at once.
TutorialGetTank* GetTankPopup(Node* parent) {
    Node* root = Layout::Stretched("TutorialGetTank", parent)->GetNode();
    auto* popup = root->AddComponent<BasePopup>();
    popup->Background = root->AddComponent<engine::ui::Image>();
    popup->Background->SetColor(Palette::Shade);
    Node* body = Layout::Centred("MainWindow", root, {0.0f, 100.0f}, {900.0f, 900.0f})->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    popup->MainWindow = body;
    auto* getTank = root->AddComponent<TutorialGetTank>();
    getTank->tankIcon = Layout::Picture("TankIcon", body, {0.0f, 150.0f}, {520.0f, 300.0f}, {1, 1, 1, 1}, false);
    getTank->tankName = Layout::Label("TankName", body, {0.0f, 360.0f}, {800.0f, 90.0f}, 60);

    Node* classPanel = Layout::Centred("TankClass", body, {0.0f, -230.0f}, {820.0f, 260.0f})->GetNode();
    auto* classAnimator = classPanel->AddComponent<ElementAnimator>();
    classAnimator->ShowType = ElementAnimator::HideSideType::Alpha;
    classAnimator->HideType = ElementAnimator::HideSideType::Alpha;
    classAnimator->ShowTime = 0.3f;
    // The string is fetched once, while the tree is built; nothing here renews it when the
    // language changes later.
    Layout::Wrapped(Layout::Label("Text", classPanel, {0.0f, 0.0f}, {800.0f, 240.0f}, 40))
        ->SetText(Localizator::s("TutorialGetTank_class"));
    getTank->tankClass = classAnimator;

    // A popup within the popup: the panel is its own MainWindow and gets no Background, unlike the
    // outer one.
    Node* boughtPanel = Layout::Centred("TankBought", body, {0.0f, -230.0f}, {820.0f, 260.0f})->GetNode();
    auto* bought = boughtPanel->AddComponent<BasePopup>();
    bought->MainWindow = boughtPanel;
    Layout::Wrapped(Layout::Label("Text", boughtPanel, {0.0f, 0.0f}, {800.0f, 240.0f}, 44))
        ->SetText(Localizator::s("TutorialGetTank_bought"));
    getTank->tankBought = bought;

    // The whole popup is the press area.
    root->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(getTank, &TutorialGetTank::NextStep);
    return getTank;
}

void BuildTutorContainer(Node& root) {
    Layout::ScreenRoot(root, kTutorOrder);
    auto* container = root.AddComponent<HungarTutorialContainer>();
    TutorialMessage* message = Message("TutorialMessage", &root, {0.0f, 150.0f}, {940.0f, 420.0f}, Palette::Window);
    message->MessageText =
        Layout::Wrapped(Layout::Label("MessageText", message->GetNode(), {0.0f, 40.0f}, {880.0f, 300.0f}, 44));
    // Sits below the long text without touching it: that one spans y 190 to -110, this one -130 to
    // -190, and the box ends at -210.
    message->SecondText = Layout::Label("SecondText", message->GetNode(), {0.0f, -160.0f}, {880.0f, 60.0f}, 34);
    message->SecondText->SetText(Localizator::s("tap_to_continue"));
    // A tap on the box closes it.
    message->GetNode()->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(
        message, static_cast<void (TutorialMessage::*)()>(&TutorialMessage::Hide));
    container->TutorialMessage = message;
    // The hand and both waves are all made at the root's centre, so they overlap until something
    // moves them.
    container->Hand = Message("Hand", &root, {0.0f, 0.0f}, {120.0f, 160.0f}, {1.0f, 0.85f, 0.7f, 0.9f});
    container->QuadWave = Message("QuadWave", &root, {0.0f, 0.0f}, {200.0f, 200.0f}, kWave);
    // A bare picture without a TutorialMessage, so the container holds it as a node and it has no
    // fade of its own.
    container->LineWave = Layout::Picture("LineWave", &root, {0.0f, 0.0f}, {200.0f, 180.0f}, kWave, false)->GetNode();
    container->TutorialGetTank = GetTankPopup(&root);
}

}  // namespace

void RegisterHangarTutorialTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(HungarTutorialContainer::TemplateName, BuildTutorContainer);
}

}  // namespace Korvalde::Content
