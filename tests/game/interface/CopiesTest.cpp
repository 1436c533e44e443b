/*
 * Checks that a copied node keeps the settings of its interface components but neither their
 * run-time state nor their callbacks. Each entry of a table pairs a step that builds a component
 * and puts it to work with a step that examines its copy; the main test runs the pair on a canvas
 * of its own and finds the copy by its exact type. Callbacks write to a journal shared by both
 * steps, so an unexpected entry shows a copy still tied to the original's handlers. A separate
 * test lets a copied AutoStaticBlur run next to its original and compares their materials.
 */
#include "InterfaceTest.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/AutoStaticBlur.h"
#include "game/interface/AutorizationErrorWindow.h"
#include "game/interface/BasePopup.h"
#include "game/interface/DropDown.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/RotateScroll.h"
#include "game/interface/RotateScrollElement.h"
#include "game/interface/ShowHideMove.h"
#include "game/interface/StaticBlur.h"
#include "game/interface/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Journal = std::vector<std::string>;

// Each case builds a component under `parent` with its settings changed from their defaults and its run-time state
// set as the game would at run time, then checks a copy: the settings are there, the state is not, and what the copy
// does never reaches the original's callbacks.
struct Case {
    std::string name;
    // Returns the component whose node is then copied with its children, so what the copy must own
    // has to sit below that node.
    std::function<engine::Component*(engine::Node* parent, Journal& journal)> make;
    std::function<void(engine::Component* original, engine::Component* copy, Journal& journal)> check;
};

template <class T>
T* As(engine::Component* component) {
    // Null for a component of another type; the checks use the result directly, because the test
    // has already matched the exact type.
    return dynamic_cast<T*>(component);
}

std::function<void()> Note(Journal& journal, std::string what) {
    // The label is held by value and the journal by reference, so the function may run only while
    // that journal exists.
    return [&journal, what] { journal.push_back(what); };
}

// A case whose build step can already write to the journal has to clear it or keep its contents
// before checking, as ShowHideMove and ElementAnimator do. Window, EasyHideAnimator and DropDown
// expect it empty, so there the build step must not write to it either.
std::vector<Case> Cases() {
    return {
        {"Window",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             auto* window = engine::Node::Create("Window", parent)->AddComponent<Window>();
             window->Priority = 3;
             window->OnShow = Note(journal, "show");
             window->OnHide = Note(journal, "hide");
             window->OnShowed = Note(journal, "showed");
             window->Init(nullptr);
             return window;
         },
         [](engine::Component* original, engine::Component* c, Journal& journal) {
             auto* copy = As<Window>(c);
             EXPECT_EQ(copy->Priority, 3);
             // These fields wrap a function: the star reaches it, and its truth value tells
             // whether a target is set.
             EXPECT_FALSE(*copy->OnShow || *copy->OnHide || *copy->OnShowed);
             // The copy is put through a show and a hide; a link to the original's handlers would
             // write to the journal, and shared state could leave the original active.
             copy->ShowInstant();
             copy->Hide();
             EXPECT_TRUE(journal.empty());
             EXPECT_FALSE(As<Window>(original)->Active());
         }},
        {"ShowHideMove",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             auto* move = engine::Node::Create("Move", parent)->AddComponent<ShowHideMove>();
             move->ShowHideType = ShowHideMove::HideSideType::Scale;
             move->ShowTime = 2.0f;
             move->Elastic = true;
             move->OnShow = Note(journal, "show");
             move->OnHide = Note(journal, "hide");
             move->OnStartShow = Note(journal, "start show");
             move->OnStartHide = Note(journal, "start hide");
             move->Init();
             // No frame runs between this call and the copy, so the original is copied with its
             // two second show still ahead of it.
             move->Show();
             return move;
         },
         [](engine::Component*, engine::Component* c, Journal& journal) {
             auto* copy = As<ShowHideMove>(c);
             EXPECT_EQ(copy->ShowHideType, ShowHideMove::HideSideType::Scale);
             EXPECT_FLOAT_EQ(copy->ShowTime, 2.0f);
             EXPECT_TRUE(copy->Elastic);
             EXPECT_FALSE(*copy->OnShow || *copy->OnHide || *copy->OnStartShow || *copy->OnStartHide);
             journal.clear();
             copy->InstantHide();
             copy->Hide();
             EXPECT_TRUE(journal.empty());
         }},
        {"ElementAnimator",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             auto* animator = engine::Node::Create("Animator", parent)->AddComponent<ElementAnimator>();
             animator->ShowType = animator->HideType = ElementAnimator::HideSideType::Alpha;
             animator->ShowTime = 0.7f;
             animator->OnStartShow = Note(journal, "start show");
             animator->OnStartHide = Note(journal, "start hide");
             // OnShow and OnHide are methods that store the given function and return the stored
             // one when called empty, whereas the two OnStart members are fields.
             animator->OnShow(Note(journal, "show"));
             animator->OnHide(Note(journal, "hide"));
             animator->Init(true);
             animator->Show();
             return animator;
         },
         [](engine::Component*, engine::Component* c, Journal& journal) {
             auto* copy = As<ElementAnimator>(c);
             EXPECT_EQ(copy->ShowType, ElementAnimator::HideSideType::Alpha);
             EXPECT_FLOAT_EQ(copy->ShowTime, 0.7f);
             EXPECT_FALSE(*copy->OnStartShow || *copy->OnStartHide || copy->OnShow() || copy->OnHide());
             // The journal may hold entries from the original's show, so it is kept for
             // comparison. The second of real time outlasts the default half second hide, so a
             // handler taken over for its end would run.
             const Journal before = journal;
             copy->Hide(nullptr);
             engine::Runtime::Current().RunForReal(1.0f);
             EXPECT_EQ(journal, before) << "the copy's hide calls none of the original's callbacks";
         }},
        {"EasyHideAnimator",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             auto* animator = engine::Node::Create("Easy", parent)->AddComponent<EasyHideAnimator>();
             animator->ShowTime = 0.1f;
             animator->HideTime = 0.2f;
             animator->OnShow(Note(journal, "show"));
             animator->OnHide(Note(journal, "hide"));
             animator->Hide(Note(journal, "hidden"));
             return animator;
         },
         [](engine::Component*, engine::Component* c, Journal& journal) {
             auto* copy = As<EasyHideAnimator>(c);
             EXPECT_FLOAT_EQ(copy->ShowTime, 0.1f);
             EXPECT_FLOAT_EQ(copy->HideTime, 0.2f);
             EXPECT_FALSE(copy->OnShow() || copy->OnHide());
             // The original was copied right after Hide, with its callback still to run. A step of
             // 1.0 goes far beyond the 0.2 hide time, so a callback carried over would be written
             // now. The original gets no step of its own and stays silent.
             copy->Refresh(1.0f);
             EXPECT_TRUE(journal.empty()) << "the copy's fade-out has no callback of the original's";
         }},
        {"BasePopup",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             engine::Node* node = engine::Node::Create("Popup", parent);
             auto* popup = node->AddComponent<BasePopup>();
             popup->Background.Reset(engine::Node::Create("Background", node)->AddComponent<engine::ui::Image>());
             popup->BlurMaterial = std::make_shared<engine::Material>(std::shared_ptr<const engine::Shader>{});
             popup->BlurValue = 2.5f;
             popup->MainWindow.Reset(engine::Node::Create("Panel", node));
             popup->OnShow(Note(journal, "show"));
             popup->OnHide(Note(journal, "hide"));
             popup->Init(true);
             popup->Show();
             return popup;
         },
         [](engine::Component* original, engine::Component* c, Journal&) {
             auto* copy = As<BasePopup>(c);
             EXPECT_FLOAT_EQ(copy->BlurValue, 2.5f);
             EXPECT_EQ(copy->BlurMaterial, As<BasePopup>(original)->BlurMaterial) << "the configured one is shared";
             EXPECT_FALSE(copy->OnShow() || copy->OnHide());
             // The private material is run-time state: the copy has none until its own Init, and
             // must then get a different one, or the two popups would change each other's blur.
             EXPECT_FALSE(copy->PrivateBlurMaterial());
             copy->Init(true);
             ASSERT_TRUE(copy->PrivateBlurMaterial());
             EXPECT_NE(copy->PrivateBlurMaterial(), As<BasePopup>(original)->PrivateBlurMaterial());
         }},
        {"AnimatedButton",
         [](engine::Node* parent, Journal&) -> engine::Component* {
             engine::Node* node = engine::Node::Create("Button", parent);
             node->AddComponent<engine::ui::Image>();
             auto* button = node->AddComponent<AnimatedButton>();
             button->ColorChangeSpeed = 0.25f;
             button->PressedColor = engine::Color(1, 0, 0, 1);
             // A fresh button is neither pressed nor disabled, so both states are set here the
             // other way to make a copied state visible.
             button->SetPress();
             button->interactable(false);
             return button;
         },
         [](engine::Component*, engine::Component* c, Journal&) {
             auto* copy = As<AnimatedButton>(c);
             EXPECT_FLOAT_EQ(copy->ColorChangeSpeed, 0.25f);
             EXPECT_EQ(copy->PressedColor, engine::Color(1, 0, 0, 1));
             EXPECT_FALSE(copy->IsPressed());
             EXPECT_TRUE(copy->interactable()) << "a fresh button is interactable";
         }},
        {"DropDown",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             engine::Node* node = engine::Node::Create("DropDown", parent);
             // The node stays inactive until the toggles, the list and the settings are in place,
             // so the drop-down wakes up complete.
             node->SetActive(false);
             engine::Node* list = engine::Node::Create("List", node);
             list->AddComponent<engine::ui::ToggleGroup>();
             for (int i = 0; i < 2; ++i)
                 engine::Node::Create("Item" + std::to_string(i), list)->AddComponent<engine::ui::Toggle>();
             auto* dropDown = node->AddComponent<DropDown>();
             dropDown->HideOnSelect = false;
             dropDown->Scroll.Reset(list);
             node->SetActive(true);
             // The listener is added before SetItems and the check expects an empty journal, so
             // choosing index 0 here must not raise OnItemSelect.
             dropDown->OnItemSelect.AddListener([&journal](int32_t i) { journal.push_back(std::to_string(i)); });
             dropDown->SetItems({"a", "b"}, 0);
             return dropDown;
         },
         [](engine::Component* original, engine::Component* c, Journal& journal) {
             auto* copy = As<DropDown>(c);
             EXPECT_FALSE(copy->HideOnSelect);
             // The list is a child of the copied node, so the copy's reference has to follow to
             // the copied list. If both shared one list, selecting index 1 through the copy would
             // switch off the original's first toggle.
             ASSERT_TRUE(copy->Scroll);
             EXPECT_NE(copy->Scroll.Get(), As<DropDown>(original)->Scroll.Get()) << "its own list";
             copy->SelectItem(1);
             EXPECT_TRUE(journal.empty());
             EXPECT_TRUE(As<DropDown>(original)->Scroll->GetComponentsInChildren<engine::ui::Toggle>(true)[0]->IsOn())
                 << "the copy's toggles are its own";
         }},
        {"RotateScroll",
         [](engine::Node* parent, Journal&) -> engine::Component* {
             engine::Node* node = engine::Node::Create("Carousel", parent);
             for (int i = 0; i < 3; ++i)
                 engine::Node::Create("Card" + std::to_string(i), node)->AddComponent<RotateScrollElement>();
             auto* scroll = node->AddComponent<RotateScroll>();
             scroll->BaseDistance = 200.0f;
             scroll->RefreshOnActivate = false;
             // Index 2 differs from the 0 a copy should start with and from the 1 it is refreshed
             // to, so a mixed-up index would show in either object.
             scroll->RefreshElements(2);
             return scroll;
         },
         [](engine::Component* original, engine::Component* c, Journal&) {
             auto* copy = As<RotateScroll>(c);
             EXPECT_FLOAT_EQ(copy->BaseDistance, 200.0f);
             EXPECT_FALSE(copy->RefreshOnActivate);
             EXPECT_TRUE(copy->Elements().empty()) << "it finds its own elements when refreshed";
             EXPECT_EQ(copy->CurrentElementIndex(), 0);
             copy->RefreshElements(1);
             ASSERT_EQ(copy->Elements().size(), 3u);
             EXPECT_EQ(copy->Elements()[0]->Parent(), copy->GetNode());
             EXPECT_EQ(As<RotateScroll>(original)->CurrentElementIndex(), 2);
         }},
        {"RotateScrollElement",
         [](engine::Node* parent, Journal&) -> engine::Component* {
             engine::Node* list = engine::Node::Create("Carousel", parent);
             // Created first, this card takes index 0 and the element to be copied takes index 1.
             // Had the copy kept the link to the list, SetTargetSelf would move the current index
             // away from 0.
             engine::Node::Create("Other", list)->AddComponent<RotateScrollElement>();
             auto* element = engine::Node::Create("Card", list)->AddComponent<RotateScrollElement>();
             element->ClickSensetive = 9.0f;
             auto* scroll = list->AddComponent<RotateScroll>();
             scroll->RefreshElements(0);
             // The copy goes beside its original, under the same list.
             return element;
         },
         [](engine::Component* original, engine::Component* c, Journal&) {
             auto* copy = As<RotateScrollElement>(c);
             EXPECT_FLOAT_EQ(copy->ClickSensetive, 9.0f);
             auto* scroll = original->GetNode()->Parent()->GetComponent<RotateScroll>();
             copy->SetTargetSelf();
             EXPECT_EQ(scroll->CurrentElementIndex(), 0) << "the copy belongs to no list until one finds it";
         }},
        {"StaticBlur",
         [](engine::Node* parent, Journal&) -> engine::Component* {
             auto* blur = engine::Node::Create("Blur", parent)->AddComponent<StaticBlur>();
             blur->EffectMaterial = std::make_shared<engine::Material>(std::shared_ptr<const engine::Shader>{});
             // Start and Blur are called by hand and no frame follows, so the copy is made while
             // the request is still open; its own flag must be clear.
             blur->Start();
             blur->Blur();
             return blur;
         },
         [](engine::Component* original, engine::Component* c, Journal&) {
             auto* copy = As<StaticBlur>(c);
             EXPECT_EQ(copy->EffectMaterial, As<StaticBlur>(original)->EffectMaterial);
             EXPECT_FALSE(*copy->bluring);
             EXPECT_FALSE(*copy->renderTexture);
         }},
        {"AutorizationErrorWindow",
         [](engine::Node* parent, Journal& journal) -> engine::Component* {
             auto* window = engine::Node::Create("Error", parent)->AddComponent<AutorizationErrorWindow>();
             window->onAgree = Note(journal, "agree");
             window->onDisagree = Note(journal, "disagree");
             return window;
         },
         [](engine::Component*, engine::Component* c, Journal&) {
             auto* copy = As<AutorizationErrorWindow>(c);
             EXPECT_FALSE(*copy->onAgree || *copy->onDisagree);
         }},
    };
}

class CopiesTest : public InterfaceTest {};

TEST_F(CopiesTest, ACopyHasTheSettingsAndNoneOfTheRunTimeState) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Journal journal;
        engine::Node* parent = MakeCanvas(c.name)->GetNode();
        engine::Component* original = c.make(parent, journal);
        // The copy gets the parent of its original, as the RotateScrollElement case needs both
        // under one list.
        engine::Node* copyNode = engine::Instantiate(original->GetNode(), original->GetNode()->Parent());
        engine::Component* copy = nullptr;
        // Instantiate returns a node, so the component is looked up on it. Comparing typeid on the
        // objects matches the exact class, while a cast would also accept a derived one.
        for (engine::Component* component : copyNode->GetComponents<engine::Component>())
            if (typeid(*component) == typeid(*original)) copy = component;
        // A failed assertion leaves the whole test, so later cases do not run; the checks use the
        // copy without testing it for null.
        ASSERT_NE(copy, nullptr);
        c.check(original, copy, journal);
    }
}

// The blur passes set their offsets on the material they run with: a copy running its own passes must not change the
// material of the original, nor the one configured.
TEST_F(CopiesTest, ACopiedAutoStaticBlurRunsWithItsOwnMaterial) {
    engine::Node* node = engine::Node::Create("Backdrop");
    node->AddComponent<engine::ui::RawImage>();
    auto* blur = node->AddComponent<AutoStaticBlur>();
    blur->blurMaterial = std::make_shared<engine::Material>(std::shared_ptr<const engine::Shader>{});
    // Kept apart so that the setting can be told from the private material, and checked at the end
    // for not having been written to.
    const std::shared_ptr<engine::Material> configured = blur->blurMaterial;
    Frames(1);
    ASSERT_TRUE(blur->PrivateBlurMaterial());
    EXPECT_NE(blur->PrivateBlurMaterial(), configured);
    const engine::Vector4 before = blur->PrivateBlurMaterial()->GetVector(AutoStaticBlur::ParameterProperty);

    auto* copy = engine::Instantiate(node)->GetComponent<AutoStaticBlur>();
    EXPECT_EQ(copy->blurMaterial, configured) << "the setting is copied";
    EXPECT_FALSE(copy->PrivateBlurMaterial());
    EXPECT_FALSE(*copy->renderTexture);
    EXPECT_FALSE(copy->ScreenGrab());
    // A changed blur size gives the copy offsets unlike the original's. If the two wrote to one
    // material, the vector saved in before would change.
    copy->blurSize = 40.0f;
    Frames(1);
    ASSERT_TRUE(copy->PrivateBlurMaterial());
    EXPECT_NE(copy->PrivateBlurMaterial(), blur->PrivateBlurMaterial());
    EXPECT_NE(*copy->renderTexture, *blur->renderTexture);
    EXPECT_EQ(blur->PrivateBlurMaterial()->GetVector(AutoStaticBlur::ParameterProperty), before);
    EXPECT_EQ(configured->GetVector(AutoStaticBlur::ParameterProperty), engine::Vector4(0, 0, 0, 0));
}

}  // namespace
}  // namespace interfacetest
