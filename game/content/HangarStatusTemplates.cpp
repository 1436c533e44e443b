/*
 * Builds the hangar's status interface in code: popup and notice windows registered as templates
 * under a name, and the currency counter, fuel gauge and experience panel, created straight under
 * a parent the caller passes. A window builder turns the given root into a screen with its own
 * sort order, adds the window's component, creates the child nodes and stores references to them
 * in that component. The component must exist before a button is wired, because the click listener
 * takes it as its target. Texts with fixed wording get a LocalizeText key; the others are handed
 * to the component without text.
 */
#include "game/content/HangarStatusTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/content/HangarScreenParts.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/hangar/notices/NewInUpdateWindow.h"
#include "game/hangar/notices/NotAwaibleWindow.h"
#include "game/hangar/notices/UpdateAvaible.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/InfoWindow.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using HangarScreenParts::Backdrop;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Korvalde::UI::Layout::ScreenRoot;
using Korvalde::UI::Layout::Stretched;

// Above the hangar's screens: the fuel window under the level-up window under the notices and the info window.
constexpr int kFuelWindowOrder = 130;
constexpr int kLevelWindowOrder = 135;
constexpr int kNoticeOrder = 140;
constexpr int kInfoWindowOrder = 145;

// The slot colour of the level-up window's maps page.
const Color kGrey{0.35f, 0.38f, 0.42f, 1.0f};

// A bar that fills from the left.
engine::ui::Image* Bar(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    // The half-black strip is created before the fill and has the same place and size, so it shows
    // through wherever the fill is shortened. Callers get the fill alone and can't reach the strip
    // through the result.
    Picture(name + "Back", parent, position, size, {0.0f, 0.0f, 0.0f, 0.5f});
    return Picture(name, parent, position, size, color);
}

// Makes a button and, if `label` is given, a text inside it whose pointer is written there. With a
// null `label` no text node is created, and the font size is ignored.
AnimatedButton* Button(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color,
                       engine::ui::Text** label = nullptr, int fontSize = 44) {
    // The qualified name matters: a plain Button here would find this same function and call
    // itself without end.
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, position, size, color);
    // The text is 20 units narrower and 10 lower than the button, so a 360 by 200 button gets a
    // 340 by 190 label.
    if (label) *label = Label("Text", button->GetNode(), {0.0f, 0.0f}, {size.x - 20.0f, size.y - 10.0f}, fontSize);
    return button;
}

// The button comes back without a listener, since windows close through different methods; a
// caller that adds none leaves a button that does nothing. The X is set directly and takes no part
// in localisation.
AnimatedButton* CloseButton(Node* parent, Vector2 position) {
    engine::ui::Text* label = nullptr;
    AnimatedButton* button = Button("CloseButton", parent, position, {90.0f, 90.0f}, Palette::Close, &label);
    label->SetText("X");
    return button;
}

// A text of the template's own, in the player's language.
engine::ui::Text* Localized(const std::string& name, Node* parent, Vector2 position, Vector2 size, int fontSize,
                            const std::string& key, bool upper = false) {
    // The key goes to a LocalizeText on the label's own node, so the text itself is not set here.
    engine::ui::Text* label = Label(name, parent, position, size, fontSize);
    label->GetNode()->AddComponent<LocalizeText>(key, upper);
    return label;
}

// The panel's animation states; the popups read the show and hide clips' lengths.
engine::AnimatorController PopupPanelStates() {
    // Returned by value, so each Animator gets a set of states to itself. Every state holds one
    // clip of the same name, and a renamed state needs its clip renamed with it to keep that
    // pairing.
    engine::AnimatorController controller;
    controller.states = {
        {"default", {{"default", 1.0f, true, {}}}, 1.0f},
        {"PopupShow", {{"PopupShow", 0.3f, false, {}}}, 1.0f},
        {"PopupHide", {{"PopupHide", 0.3f, false, {}}}, 1.0f},
    };
    // Must match the name of one of the states above.
    controller.defaultState = "default";
    return controller;
}

// A blurred and shaded backdrop for a popup on `root`.
// A fading notice window over a shade, with a body of `size`.
Node* NoticeBody(Node& root, Vector2 size) {
    // Notice builders call this first and then add their own component to the same root. The
    // returned body is the parent for texts and buttons; things added to the root instead would
    // lie outside the window's panel.
    ScreenRoot(root, kNoticeOrder);
    auto* animator = root.AddComponent<ElementAnimator>();
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    animator->ShowTime = 0.3f;
    // The shade is created before the body, so that the window lies over it rather than under it.
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    Node* body = Centred("Window", &root, {0.0f, 0.0f}, size)->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    return body;
}

// ---- info window ----

void BuildInfoWindow(Node& root) {
    // The info window serves several kinds of thing from one layout: parts for silver, crystals,
    // the free chest and the battle chest are all created here, and the component receives a
    // reference to each.
    ScreenRoot(root, kInfoWindowOrder);
    auto* window = root.AddComponent<InfoWindow>();
    // This root gets a bare CanvasGroup where the notices get an ElementAnimator, so no show or
    // hide type is set for it here.
    root.AddComponent<engine::ui::CanvasGroup>();
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    Node* body = Centred("Window", &root, {0.0f, 0.0f}, {860.0f, 760.0f})->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    window->Window.Reset(body);

    // The four icons share this place and size and lie on top of one another, so they are
    // alternatives: showing two at once would hide one behind the other.
    const Vector2 iconPlace{0.0f, 220.0f};
    const Vector2 iconSize{200.0f, 200.0f};
    window->SilverIcon.Reset(
        Korvalde::UI::Layout::Icon("SilverIcon", body, iconPlace, iconSize, "coin_money", Palette::Silver));
    window->GoldIcon.Reset(
        Korvalde::UI::Layout::Icon("GoldIcon", body, iconPlace, iconSize, "coin_crystal", Palette::Crystal));
    window->FreeChestIcon.Reset(Picture("FreeChestIcon", body, iconPlace, iconSize, Palette::Green));
    window->BattleChestIcon.Reset(Picture("BattleChestIcon", body, iconPlace, iconSize, Palette::Gold));
    window->Name.Reset(Label("Name", body, {0.0f, 60.0f}, {800.0f, 90.0f}, 60));
    window->Description.Reset(Label("Description", body, {0.0f, -110.0f}, {780.0f, 220.0f}, 40));

    // The two currency strips sit under one stretched node, so they can be switched together
    // through Money or singly through their own references. They share a position, like the icons.
    Node* money = Stretched("Money", body)->GetNode();
    window->Money.Reset(money);
    window->SilverMoney.Reset(
        Picture("SilverMoney", money, {0.0f, -290.0f}, {700.0f, 16.0f}, Palette::Silver)->GetNode());
    window->GoldMoney.Reset(Picture("GoldMoney", money, {0.0f, -290.0f}, {700.0f, 16.0f}, Palette::Crystal)->GetNode());
    window->FreeChest.Reset(Picture("FreeChest", body, {0.0f, -150.0f}, {700.0f, 16.0f}, Palette::Green)->GetNode());
    // The medal text is a child of this node, so hiding BattleChest hides the text too. It shares
    // its height of -150 with the FreeChest strip, another pair of alternatives.
    Node* battleChest = Stretched("BattleChest", body)->GetNode();
    window->BattleChest.Reset(battleChest);
    window->MedalHave.Reset(Label("MedalHave", battleChest, {0.0f, -150.0f}, {700.0f, 80.0f}, 48));

    // The window arrives as an argument instead of a capture: a captured pointer would go on
    // naming the template's window after the template is copied. The button's centre at 370, 320
    // plus half its 90 units reaches 415, 365, which is 15 inside the body's edges at 430, 380.
    CloseButton(body, {370.0f, 320.0f})->OnClick.AddKeptListener(window, [](InfoWindow& w) { w.Hide(); });
}

// ---- fuel window ----

void BuildFuelInfoWindow(Node& root) {
    ScreenRoot(root, kFuelWindowOrder);
    // Two components share this root: FuelInfoWindow takes the contents and clicks, while
    // BasePopup takes the backdrop and the main window. The level-up window needs just one, being
    // a BasePopup itself.
    auto* window = root.AddComponent<FuelInfoWindow>();
    auto* popup = root.AddComponent<BasePopup>();
    Backdrop(root, *popup);

    Node* body = Centred("MainWindow", &root, {0.0f, 0.0f}, {900.0f, 900.0f})->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    popup->MainWindow.Reset(body);
    Localized("Title", body, {0.0f, 370.0f}, {700.0f, 90.0f}, 60, "fuel_title", true);

    // NextFill brings the dark strip for both fills. CurrentFill is a plain Picture in the same
    // place, created later to lie over NextFill; making it with Bar would put a second dark strip
    // between them.
    window->NextFill.Reset(Bar("NextFill", body, {0.0f, 230.0f}, {760.0f, 80.0f}, {1.0f, 0.85f, 0.5f, 0.6f}));
    window->CurrentFill.Reset(Picture("CurrentFill", body, {0.0f, 230.0f}, {760.0f, 80.0f}, Palette::Fuel));

    // The regular panel and the full-tank panel below both stretch over the same body and have an
    // Animator each, so they can be shown in turn. The fills, title and close button belong to the
    // body and stay outside that switch.
    Node* regular = Stretched("Window", body)->GetNode();
    window->Window.Reset(regular->AddComponent<engine::Animator>(PopupPanelStates()));
    // Caption and timer hang under one node, so the whole countdown row can be hidden through
    // NextInField.
    Node* nextIn = Centred("NextInField", regular, {0.0f, 110.0f}, {760.0f, 90.0f})->GetNode();
    window->NextInField.Reset(nextIn);
    window->NextIn.Reset(Label("NextIn", nextIn, {-120.0f, 0.0f}, {400.0f, 80.0f}, 44));
    window->TimerText.Reset(Label("TimerText", nextIn, {200.0f, 0.0f}, {240.0f, 80.0f}, 56));

    engine::ui::Text* price = nullptr;
    // Button writes its label's pointer into `price`, so FullTankPrice can be set only after this
    // call.
    window->CrystalButton.Reset(
        Button("CrystalButton", regular, {-210.0f, -120.0f}, {360.0f, 200.0f}, Palette::Blue, &price, 60));
    window->FullTankPrice.Reset(price);
    // The icon spans 90 to 150 from the centre, within the button's half width of 180.
    Korvalde::UI::Layout::Icon("CrystalIcon", window->CrystalButton->GetNode(), {120.0f, 0.0f}, {60.0f, 60.0f},
                               "coin_crystal", Palette::Crystal);
    window->CrystalButton->OnClick.AddKeptListener(window, [](FuelInfoWindow& w) { w.BuyFuel(); });

    engine::ui::Text* free = nullptr;
    AnimatedButton* video =
        Button("VideoButton", regular, {210.0f, -120.0f}, {360.0f, 200.0f}, Palette::Green, &free, 60);
    window->FreeFuelCount.Reset(free);
    Picture("VideoIcon", video->GetNode(), {120.0f, 0.0f}, {60.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    video->OnClick.AddKeptListener(window, [](FuelInfoWindow& w) { w.ShowAd(); });

    // Holds a text and no controls; the purchase and video buttons are children of the regular
    // panel.
    Node* full = Stretched("FullWindow", body)->GetNode();
    window->FullWindow.Reset(full->AddComponent<engine::Animator>(PopupPanelStates()));
    Localized("FullText", full, {0.0f, -20.0f}, {760.0f, 120.0f}, 56, "fuel_tank_full");

    CloseButton(body, {390.0f, 390.0f})->OnClick.AddKeptListener(window, [](FuelInfoWindow& w) { w.Close(); });
}

// ---- level-up window ----

void BuildRewardsPage(Node* window, LevelUpWindow& popup) {
    // The page has two halves with a reference each, the rank line above and the list of rewards
    // below, so either can be hidden without the other.
    Node* page = Stretched("Rewards", window)->GetNode();
    auto* rewards = page->AddComponent<LevelUpWindowRewardsField>();
    popup.rewards.Reset(rewards);

    Node* rank = Centred("Rank", page, {0.0f, 130.0f}, {800.0f, 110.0f})->GetNode();
    rewards->rankObject.Reset(rank);
    rewards->rankIcon.Reset(
        Korvalde::UI::Layout::Icon("RankIcon", rank, {-330.0f, 0.0f}, {100.0f, 100.0f}, "rank_private", Palette::Gold));
    rewards->rankText.Reset(Label("RankText", rank, {60.0f, 0.0f}, {660.0f, 100.0f}, 44));

    Node* list = Centred("RewardsList", page, {0.0f, -130.0f}, {800.0f, 360.0f})->GetNode();
    rewards->rewardsObject.Reset(list);
    // The can is a white shape in the fuel's colour; the coins have colours of their own.
    auto row = [list](const std::string& name, float y, const char* sprite, const Color& color, const Color& tint,
                      engine::Ref<engine::Node>& object, engine::Ref<engine::ui::Text>& text) {
        // `object` and `text` are references to the rewards component's own fields, so a row fills
        // them in place. Hiding the row's node takes its icon and text with it.
        Node* node = Centred(name, list, {0.0f, y}, {760.0f, 100.0f})->GetNode();
        object.Reset(node);
        Korvalde::UI::Layout::Icon("Icon", node, {-320.0f, 0.0f}, {90.0f, 90.0f}, sprite, color, tint);
        text.Reset(Label("Text", node, {50.0f, 0.0f}, {640.0f, 90.0f}, 48, engine::ui::TextAnchor::MiddleLeft));
    };
    // Rows are 100 high and 120 apart, leaving gaps of 20; the top one reaches 170 of the list's
    // half height of 180. A fourth row would not fit without a taller list. Hiding a row does not
    // move the others here.
    row("Fuel", 120.0f, "icon_fuel", Palette::Fuel, Palette::Fuel, rewards->fuelObject, rewards->fuelText);
    row("Money", 0.0f, "coin_money", Palette::Silver, Color::White(), rewards->moneyObject, rewards->moneyCount);
    row("Crystals", -120.0f, "coin_crystal", Palette::Crystal, Color::White(), rewards->crystalObject,
        rewards->crystalCount);
}

// A page of unlocked things: a title and a row of icon slots, each on a child of its own.
struct UnlockPage {
    // The caller adds the page's own component to this node.
    Node* page;
    // Comes without text: the tanks and maps pages put a LocalizeText on it, while the
    // technologies page passes it to its component as it is.
    engine::ui::Text* head;
    // Parent of the slots, which are its children Slot0, Slot1 and so on from left to right.
    Node* icons;
};

// Pages built here stretch over the same window and start active, one on top of another; choosing
// which to show is left to the popup.
UnlockPage BuildUnlockPage(const std::string& name, Node* window, int slots, const Color& color) {
    Node* page = Stretched(name, window)->GetNode();
    engine::ui::Text* head = Label("HeadText", page, {0.0f, 130.0f}, {800.0f, 100.0f}, 48);
    Node* icons = Centred("Icons", page, {0.0f, -110.0f}, {800.0f, 220.0f})->GetNode();
    // The 800 units are shared equally and each slot sits in the middle of its share, 30 narrower
    // than it. Five slots give a step of 160, centres at -320, -160, 0, 160 and 320, and a width
    // of 130. From 27 slots up the width would turn negative.
    const float step = 800.0f / static_cast<float>(slots);
    for (int i = 0; i < slots; ++i)
        Picture("Slot" + std::to_string(i), icons, {-400.0f + step * (static_cast<float>(i) + 0.5f), 0.0f},
                {step - 30.0f, 180.0f}, color);
    return {page, head, icons};
}

void BuildLevelWindow(Node& root) {
    ScreenRoot(root, kLevelWindowOrder);
    // LevelUpWindow is itself passed to Backdrop as the BasePopup, so the backdrop, main window
    // and page references all end up on one component.
    auto* popup = root.AddComponent<LevelUpWindow>();
    Backdrop(root, *popup);

    Node* window = Centred("MainWindow", &root, {0.0f, 0.0f}, {940.0f, 1100.0f})->GetNode();
    window->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    popup->MainWindow.Reset(window);
    // The animator sits on the window's body and not on the root, so its states play on the panel
    // and leave the backdrop alone.
    popup->MainShowAnimator.Reset(window->AddComponent<engine::Animator>(PopupPanelStates()));

    // Created before the level number, which is centred on the same point and has to be readable
    // over it.
    engine::ui::Image* light = Picture("Light", window, {0.0f, 330.0f}, {440.0f, 300.0f}, {1.0f, 0.9f, 0.4f, 0.35f});
    popup->lightAnimation.Reset(light->GetNode()->AddComponent<engine::LegacyAnimation>(
        std::vector<engine::AnimationClip>{{"LightRays", 4.0f, true, {}}}));
    Localized("Title", window, {0.0f, 480.0f}, {800.0f, 90.0f}, 60, "new_level", true);
    popup->levelText.Reset(Label("LevelText", window, {0.0f, 330.0f}, {400.0f, 180.0f}, 150));

    // The rewards, technologies, tanks and maps pages are siblings under the window. The light,
    // title, level number and buttons are outside them and so remain when pages are switched.
    BuildRewardsPage(window, *popup);

    const UnlockPage technologiesPage = BuildUnlockPage("Technologies", window, 5, Palette::Blue);
    auto* technologies = technologiesPage.page->AddComponent<LevelUpWindowTechnologies>();
    technologies->headText.Reset(technologiesPage.head);
    technologies->iconsParent.Reset(technologiesPage.icons);
    popup->technologies.Reset(technologies);

    const UnlockPage tanksPage = BuildUnlockPage("Tanks", window, 3, Palette::Green);
    auto* tanks = tanksPage.page->AddComponent<LevelUpWindowTanks>();
    // This heading never changes its wording, so a key is enough; the component still gets a
    // reference to the text.
    tanksPage.head->GetNode()->AddComponent<LocalizeText>("unlock_tanks", true);
    tanks->headText.Reset(tanksPage.head);
    // A child of the page, so it disappears with it. It covers -400 to -320, the left end of the
    // 800-wide heading.
    tanks->classIcon.Reset(Korvalde::UI::Layout::Icon("ClassIcon", tanksPage.page, {-360.0f, 130.0f}, {80.0f, 80.0f},
                                                      "tank_class_icon", Palette::Gold));
    tanks->tanksParent.Reset(tanksPage.icons);
    popup->tanks.Reset(tanks);

    const UnlockPage mapsPage = BuildUnlockPage("Maps", window, 3, kGrey);
    auto* maps = mapsPage.page->AddComponent<LevelUpWindowMaps>();
    mapsPage.head->GetNode()->AddComponent<LocalizeText>("unlock_maps", true);
    maps->headText.Reset(mapsPage.head);
    maps->mapsParent.Reset(mapsPage.icons);
    popup->maps.Reset(maps);

    engine::ui::Text* next = nullptr;
    // One button serves every page: a tap calls NextStep on the popup, which holds the references
    // to the pages. The close button calls Hide instead, whatever page is showing.
    AnimatedButton* tap = Button("NextButton", window, {0.0f, -460.0f}, {420.0f, 130.0f}, Palette::Green, &next, 56);
    next->GetNode()->AddComponent<LocalizeText>("next", true);
    tap->OnClick.AddKeptListener(popup, [](LevelUpWindow& w) { w.NextStep(); });
    CloseButton(window, {420.0f, 500.0f})->OnClick.AddKeptListener(popup, [](LevelUpWindow& w) { w.Hide(); });
}

// ---- notices ----

void BuildUpdateAvaible(Node& root) {
    // The title has fixed wording, but the message is an empty label that the notice receives to
    // fill.
    Node* body = NoticeBody(root, {900.0f, 700.0f});
    auto* notice = root.AddComponent<UpdateAvaible>();
    Localized("Title", body, {0.0f, 250.0f}, {800.0f, 90.0f}, 60, "update_avaible_title", true);
    notice->message.Reset(Label("Message", body, {0.0f, 60.0f}, {800.0f, 260.0f}, 44));
    engine::ui::Text* label = nullptr;
    AnimatedButton* market = Button("MarketButton", body, {-200.0f, -230.0f}, {360.0f, 130.0f}, Palette::Green, &label);
    // `label` is reused for the second button, whose creation overwrites it, so this component has
    // to be added before that call.
    label->GetNode()->AddComponent<LocalizeText>("update", true);
    market->OnClick.AddKeptListener(notice, [](UpdateAvaible& n) { n.ToMarket(); });
    AnimatedButton* later = Button("ContinueButton", body, {200.0f, -230.0f}, {360.0f, 130.0f}, Palette::Blue, &label);
    label->GetNode()->AddComponent<LocalizeText>("continue", true);
    later->OnClick.AddKeptListener(notice, [](UpdateAvaible& n) { n.Hide(); });
    // The notice gets the node rather than the button, so it can switch off the way to continue
    // and leave the market button as the other choice. Closing this window has no X.
    notice->continueButton.Reset(later->GetNode());
}

void BuildNewInUpdateWindow(Node& root) {
    // Both title and message are handed to the notice without a key, as their wording is not fixed
    // by the template.
    Node* body = NoticeBody(root, {900.0f, 700.0f});
    auto* notice = root.AddComponent<NewInUpdateWindow>();
    notice->Title.Reset(Label("Title", body, {0.0f, 250.0f}, {800.0f, 90.0f}, 60));
    notice->Message.Reset(Label("Message", body, {0.0f, 20.0f}, {800.0f, 320.0f}, 44));
    engine::ui::Text* label = nullptr;
    AnimatedButton* ok = Button("OkButton", body, {0.0f, -250.0f}, {360.0f, 130.0f}, Palette::Green, &label);
    label->GetNode()->AddComponent<LocalizeText>("ok", true);
    ok->OnClick.AddKeptListener(notice, [](NewInUpdateWindow& n) { n.Hide(); });
}

void BuildNotAwaibleWindow(Node& root) {
    // The notice gets no references, since its one message is a fixed key; the component is needed
    // as the target of the button's click.
    Node* body = NoticeBody(root, {860.0f, 500.0f});
    auto* notice = root.AddComponent<NotAwaibleWindow>();
    Localized("Message", body, {0.0f, 80.0f}, {780.0f, 200.0f}, 48, "not_avaible");
    engine::ui::Text* label = nullptr;
    AnimatedButton* ok = Button("OkButton", body, {0.0f, -150.0f}, {360.0f, 130.0f}, Palette::Green, &label);
    label->GetNode()->AddComponent<LocalizeText>("ok", true);
    ok->OnClick.AddKeptListener(notice, [](NotAwaibleWindow& n) { n.Hide(); });
}

}  // namespace

// Pairs each template name with its builder. Code that instantiates a window must use exactly the
// same name. The fuel window's is spelled out here, so changing it means changing the callers'
// string too, while the others follow their class's TemplateName.
void RegisterHangarStatusTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(InfoWindow::TemplateName, BuildInfoWindow);
    resources.RegisterTemplate("Screens/FuelInfoWindow", BuildFuelInfoWindow);
    resources.RegisterTemplate(LevelUpWindow::TemplateName, BuildLevelWindow);
    resources.RegisterTemplate(UpdateAvaible::TemplateName, BuildUpdateAvaible);
    resources.RegisterTemplate(NewInUpdateWindow::TemplateName, BuildNewInUpdateWindow);
    resources.RegisterTemplate(NotAwaibleWindow::TemplateName, BuildNotAwaibleWindow);
}

}  // namespace Korvalde::Content

namespace Korvalde::Content {

HungarUpperIndicator* BuildUpperIndicator(Node* parent, PlayerInfo::Param key, Vector2 position) {
    // Any key other than PremiumMoney gets the silver name, coin and colour, so a counter for a
    // third value would look like silver until a case is added here.
    const bool crystals = key == PlayerInfo::Param::PremiumMoney;
    engine::ui::Image* field = Picture(crystals ? "CrystalCounter" : "SilverCounter", parent, position, {300.0f, 90.0f},
                                       {0.0f, 0.0f, 0.0f, 0.55f});
    auto* indicator = field->GetNode()->AddComponent<HungarUpperIndicator>();
    indicator->Key = key;
    indicator->Field.Reset(&field->GetRectTransform());
    indicator->Offset = 130.0f;
    indicator->Text.Reset(Label("Text", field->GetNode(), {30.0f, 0.0f}, {220.0f, 80.0f}, 52));
    Korvalde::UI::Layout::Icon("Icon", field->GetNode(), {-110.0f, 0.0f}, {70.0f, 70.0f},
                               crystals ? "coin_crystal" : "coin_money", crystals ? Palette::Crystal : Palette::Silver);
    // The button shares the node with the background picture, so the counter as a whole, not just
    // its coin, is the target that opens the info.
    auto* button = field->GetNode()->AddComponent<AnimatedButton>();
    button->OnClick.AddKeptListener(indicator, [](HungarUpperIndicator& i) { i.ShowInfo(); });
    return indicator;
}

FuelController* BuildFuelGauge(Node* parent, Vector2 position) {
    Node* gauge = Centred("FuelGauge", parent, position, {300.0f, 90.0f})->GetNode();
    gauge->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    // The controller lives on the gauge's node and receives both fills and the can's icon, which
    // it needs to change between ordinary and premium fuel.
    auto* controller = gauge->AddComponent<FuelController>();
    controller->fuelFill.Reset(Picture("FuelFill", gauge, {40.0f, 0.0f}, {200.0f, 40.0f}, Palette::Fuel));
    controller->premFill.Reset(Picture("PremFill", gauge, {40.0f, 0.0f}, {200.0f, 40.0f}, Palette::Gold));
    // Both fills cover the same 200 by 40 area, so just one may be active. The gauge starts with
    // the ordinary one, whose colour the can below also has.
    controller->premFill->GetNode()->SetActive(false);
    // The can takes the colour of the bar on show (fuel, or premium's gold).
    controller->FuelCenter.Reset(Korvalde::UI::Layout::Icon("FuelCenter", gauge, {-110.0f, 0.0f}, {70.0f, 70.0f},
                                                            "icon_fuel", Palette::Fuel, Palette::Fuel));
    auto* button = gauge->AddComponent<AnimatedButton>();
    button->OnClick.AddKeptListener(controller, [](FuelController& c) { c.ShowFuelWindow(); });
    return controller;
}

ExperienceWindow* BuildExperiencePanel(Node* parent, Vector2 position) {
    // Low enough to clear the side bars' buttons beneath it and the top bar's strip above it.
    Node* panel = Centred("ExperienceWindow", parent, position, {900.0f, 220.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    // The component is returned so that the scene can hand it to both the hangar controller and
    // the tutorial.
    auto* window = panel->AddComponent<ExperienceWindow>();
    window->HeadText.Reset(Label("HeadText", panel, {0.0f, 70.0f}, {820.0f, 60.0f}, 44));
    window->LevelText.Reset(Label("LevelText", panel, {-330.0f, -10.0f}, {200.0f, 60.0f}, 40));
    // The fill runs from -220 to 340, leaving 10 units after the level text, which ends at -230.
    // Widening either one needs the other moved.
    window->LevelFill.Reset(Bar("LevelFill", panel, {60.0f, -10.0f}, {560.0f, 40.0f}, Palette::Experience));
    window->ExpCount.Reset(Label("ExpCount", panel, {60.0f, -72.0f}, {400.0f, 50.0f}, 40));
    // Makes a fixed stock of eight hidden stars, piled up at the panel's centre; whoever shows
    // them must place them first. They are stored in order, so Stars[3] is the node Star3, and an
    // index of 8 or more is out of range.
    for (int i = 0; i < 8; ++i) {
        engine::ui::Image* star =
            Korvalde::UI::Layout::Icon("Star" + std::to_string(i), panel, {0.0f, 0.0f}, {60.0f, 60.0f}, "star_white",
                                       Palette::Gold, Palette::Gold);
        star->GetNode()->SetActive(false);
        window->Stars.emplace_back(star->GetNode());
    }
    return window;
}

}  // namespace Korvalde::Content
