/*
 * Builds the node trees of the popups and example screens in code and registers each builder with
 * the resources under a template name. A builder receives a root node, makes it a screen root with
 * a sorting order, adds the components and hands them references to the parts they drive.
 * FadingWindow, MessageButton, Dots and BuildExampleScreen hold what several trees share.
 * RegisterInterfaceTemplates is the only entry point and has to run once the Resources service
 * exists.
 */
#include "game/interface/InterfaceTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ConnectingWindow.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/ForthScreen.h"
#include "game/interface/MainMenuScreen.h"
#include "game/interface/PopupExample.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/SecondScreen.h"
#include "game/interface/SuperButton.h"
#include "game/interface/TemplateLayout.h"
#include "game/interface/ThirdScreen.h"
#include "game/interface/WaitPopup.h"
#include "game/interface/WaitingDots.h"

#include <memory>
#include <string>

namespace Korvalde::UI {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using Layout::Centred;
using Layout::Label;
using Layout::ScreenRoot;
using Layout::Stretched;

// Popups draw over the screens: the message box over the connecting window over the wait popup.
constexpr int kWaitPopupOrder = 100;
constexpr int kConnectingWindowOrder = 110;
constexpr int kPopupWindowOrder = 120;

// Returns the button and hands its text back through `label`, because the popup keeps a reference
// to each.
AnimatedButton* MessageButton(const std::string& name, Node* parent, float x, engine::ui::Text*& label) {
    auto* rect = Centred(name, parent, {x, -170.0f}, {300.0f, 110.0f});
    rect->GetNode()->AddComponent<engine::ui::Image>();
    auto* button = rect->GetNode()->AddComponent<AnimatedButton>();
    button->AutoGetImages = true;
    button->AutoGetText = true;
    button->PressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    button->ReturnOnRelease = true;
    label = Label("Text", rect->GetNode(), {0, 0}, {280.0f, 90.0f}, 40);
    return button;
}

// The panel's animation states; the popup reads the show and hide clips' lengths.
engine::AnimatorController PopupPanelStates() {
    engine::AnimatorController controller;
    controller.states = {
        {"default", {{"default", 1.0f, true, {}}}, 1.0f},
        {"PopupShow", {{"PopupShow", 0.3f, false, {}}}, 1.0f},
        {"PopupHide", {{"PopupHide", 0.3f, false, {}}}, 1.0f},
    };
    // Has to match the name of one of the states above.
    controller.defaultState = "default";
    return controller;
}

void BuildPopupWindow(Node& root) {
    ScreenRoot(root, kPopupWindowOrder);
    // The popup reaches its parts through the references set below, so a part that is replaced has
    // to be handed over again.
    auto* popup = root.AddComponent<PopupWindow>();

    // The shade is created before the window, which places it first among the root's children and
    // beneath the panel.
    auto* background = Stretched("Background", &root)->GetNode()->AddComponent<engine::ui::Image>();
    background->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    popup->Background.Reset(background);
    // Each build makes its own material, so a change to one popup's blur does not reach another's.
    popup->BlurMaterial = std::make_shared<engine::Material>(
        std::make_shared<const engine::Shader>(engine::Shader{"UI/BlurredBackdrop", 1}), "PopupBlur");

    Node* window = Centred("MainWindow", &root, {0, 0}, {900.0f, 560.0f})->GetNode();
    window->AddComponent<engine::ui::Image>();
    popup->MainWindow.Reset(window);
    popup->MainShowAnimator.Reset(window->AddComponent<engine::Animator>(PopupPanelStates()));
    popup->HeadText.Reset(Label("HeadText", window, {0, 200.0f}, {820.0f, 90.0f}, 52));
    popup->Message.Reset(Label("Message", window, {0, 30.0f}, {820.0f, 220.0f}, 40));

    engine::ui::Text* confirmLabel = nullptr;
    engine::ui::Text* rejectLabel = nullptr;
    // With positions taken from the window's centre, buttons 300 wide at -180 and 180 span -330 to
    // -30 and 30 to 330. That leaves a gap of 60 between them and keeps both inside the 900-wide
    // window.
    popup->ConfirmButton.Reset(MessageButton("ConfirmButton", window, -180.0f, confirmLabel));
    popup->RejectButton.Reset(MessageButton("RejectButton", window, 180.0f, rejectLabel));
    // The labels are null until MessageButton has filled them, so these lines have to follow the
    // two calls above.
    popup->ConfirmButtonText.Reset(confirmLabel);
    popup->RejectButtonText.Reset(rejectLabel);
}

// A fading window over a shade that keeps touches from what lies beneath.
ElementAnimator* FadingWindow(Node& root, int sortingOrder) {
    ScreenRoot(root, sortingOrder);
    auto* animator = root.AddComponent<ElementAnimator>();
    // The animator fades the CanvasGroup on the root, so the shade and whatever the caller adds
    // under the root fade together. With the same kind both ways, a hide stops a show still under
    // way and carries on from its alpha.
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    // Sets the length of the fade-out too, since ElementAnimator runs hides over ShowTime.
    animator->ShowTime = 0.3f;
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    return animator;
}

void Dots(Node* parent, engine::Vector2 position) {
    auto* dots = Label("Dots", parent, position, {200.0f, 80.0f}, 48)->GetNode()->AddComponent<WaitingDots>();
    dots->delay = 0.5f;
    dots->count = 3;
}

void BuildWaitPopup(Node& root) {
    FadingWindow(root, kWaitPopupOrder);
    root.AddComponent<WaitPopup>();
    Dots(&root, {0, 0});
}

void BuildConnectingWindow(Node& root) {
    FadingWindow(root, kConnectingWindowOrder);
    auto* window = root.AddComponent<ConnectingWindow>();
    // The message, 100 high at y = 40, reaches down to -10, and the dots, 80 high at -60, reach up
    // to -20, so 10 units stay free between them.
    window->Message.Reset(Label("Message", &root, {0, 40.0f}, {900.0f, 100.0f}, 48));
    Dots(&root, {0, -60.0f});
}

// An example screen: a canvas of its own, shown and hidden by an element animator of that kind.
template <class T>
void BuildExampleScreen(Node& root, ElementAnimator::HideSideType kind) {
    // Order 0 keeps the example screens below the popups, which start at 100. PopupExample is
    // built here as well and so shares the screens' layer.
    ScreenRoot(root, 0);
    root.AddComponent<T>();
    auto* animator = root.AddComponent<ElementAnimator>();
    // One kind for both directions makes a sliding screen leave by the side it came from.
    animator->ShowType = kind;
    animator->HideType = kind;
}

}  // namespace

void RegisterInterfaceTemplates(engine::Runtime& runtime) {
    auto* resources = runtime.FindService<engine::Resources>();
    // Without the service nothing is registered and no error is raised, so a later request for one
    // of these names will not find a template from here.
    if (!resources) return;
    resources->RegisterTemplate(PopupWindow::TemplateName, BuildPopupWindow);
    resources->RegisterTemplate(WaitPopup::TemplateName, BuildWaitPopup);
    resources->RegisterTemplate(ConnectingWindow::TemplateName, BuildConnectingWindow);

    using Kind = ElementAnimator::HideSideType;
    // The lambdas fix the screen type and the animation kind, as a registered builder receives
    // only the root. A new example screen needs an entry of its own here.
    resources->RegisterTemplate("Screens/MainMenuScreen",
                                [](Node& root) { BuildExampleScreen<MainMenuScreen>(root, Kind::MoveLeft); });
    resources->RegisterTemplate("Screens/SecondScreen",
                                [](Node& root) { BuildExampleScreen<SecondScreen>(root, Kind::MoveRight); });
    resources->RegisterTemplate("Screens/ThirdScreen",
                                [](Node& root) { BuildExampleScreen<ThirdScreen>(root, Kind::MoveTop); });
    resources->RegisterTemplate("Screens/ForthScreen",
                                [](Node& root) { BuildExampleScreen<ForthScreen>(root, Kind::MoveBottom); });
    // The four screens above each slide from a different side; this one grows and the next one
    // fades, so together they exercise every animated kind.
    resources->RegisterTemplate("Screens/PopupExample",
                                [](Node& root) { BuildExampleScreen<PopupExample>(root, Kind::Scale); });
    resources->RegisterTemplate("Screens/SuperButton",
                                [](Node& root) { BuildExampleScreen<SuperButton>(root, Kind::Alpha); });
}

}  // namespace Korvalde::UI
