/*
 * Builds four templates around buying: the currency shop, the premium shop, the starter offer and
 * the money exchange. In each, a window component on the root holds references to the parts it
 * fills, and the buttons call back into it or into the component of a single card. Cards are
 * created up front in fixed numbers under one parent that the shop receives. A shared helper wires
 * the clicks, and another builds the purchase confirmation used by the premium shop and the
 * starter offer.
 */
#include "game/content/CurrencyShopTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/content/HangarScreenParts.h"
#include "game/content/HangarStatusTemplates.h"
#include "game/content/Palette.h"
#include "game/hangar/shops/MoneyExchangeWindow.h"
#include "game/hangar/shops/PremiumShopItemField.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/ShopItemField.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/BasePopup.h"
#include "game/interface/TemplateLayout.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using Korvalde::UI::Layout::Caption;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Icon;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Korvalde::UI::Layout::ScreenRoot;

using HangarScreenParts::BackButton;
using HangarScreenParts::Backdrop;
using HangarScreenParts::FadingScreen;
using HangarScreenParts::kBelowTopBar;

// The offer and the exchange are popups over every hangar screen.
constexpr int kShopPopupOrder = 125;
// Elements the shops hold: a tab lists at most this many packs.
constexpr int kPackElements = 6;
constexpr int kPremiumElements = 3;
// Lines are 50 apart, at y 25 and -25 on the card; a third would fall at -75.
constexpr int kDescriptionLines = 2;

const Color kCard{0.2f, 0.23f, 0.26f, 1.0f};
const Color kBuy{0.25f, 0.62f, 0.3f, 1.0f};
const Color kTab{0.85f, 0.6f, 0.15f, 1.0f};
// The glow and the wave below have a low alpha, so they tint what they overlap without hiding it.
const Color kGlow{1.0f, 0.9f, 0.5f, 0.35f};
const Color kWave{1.0f, 0.9f, 0.3f, 0.45f};

// An animated button whose click calls `call` on `target`; copies of the template keep that.
template <class T, class F>
AnimatedButton* ButtonTo(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color,
                         T* target, F call) {
    // The call may be a method pointer, such as ShopItemField::Buy, or a lambda that takes the
    // target by reference. The target is passed at the click, so the lambdas capture nothing.
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, position, size, color);
    button->OnClick.AddKeptListener(target, call);
    return button;
}

// A confirmation over a window: a picture of what was bought and an ok button; it hides itself or by the button.
TankShopBoughtPopup* BoughtPopup(Node* parent, const std::string& titleKey, const std::string& sprite,
                                 const Color& fallback) {
    // This node is the shade over the whole 1080 by 1920 area and carries both components, while
    // the visible window is a child. The animator is given that child as its main window, not the
    // shade.
    Node* node = Picture("BoughtPopup", parent, {0, 0}, {1080.0f, 1920.0f}, Palette::Shade)->GetNode();
    auto* animator = node->AddComponent<BasePopup>();
    auto* popup = node->AddComponent<TankShopBoughtPopup>();
    Node* window = Picture("Window", node, {0, 0}, {700.0f, 560.0f}, Palette::Window)->GetNode();
    animator->MainWindow.Reset(window);
    Caption("Title", window, {0, 200.0f}, {640.0f, 80.0f}, 44, titleKey);
    // The title and the picture are parameters so that one layout serves different purchases; the
    // component keeps the icon and can change it later.
    popup->TankIcon.Reset(Icon("TankIcon", window, {0, 20.0f}, {240.0f, 240.0f}, sprite, fallback));
    Node* ok = ButtonTo("OkButton", window, {0, -200.0f}, {260.0f, 100.0f}, kBuy, popup, [](TankShopBoughtPopup& p) {
                   p.Hide();
               })->GetNode();
    Caption("Caption", ok, {0, 0}, {240.0f, 80.0f}, 36, "ok");
    return popup;
}

// ---- currency shop ----

void BuildPackElement(Node* parent, int index) {
    // Index to grid, three to a row: the remainder gives the column and the whole division gives
    // the row. Index 4 is column 1, row 1, so x = -330 + 330 = 0 and y = 120 - 470 = -350. Steps
    // of 330 and 470 leave 20 between cards of 310 by 450. The division has to happen before the
    // cast, or rows would get fractions.
    const float x = -330.0f + 330.0f * static_cast<float>(index % 3);
    const float y = 120.0f - 470.0f * static_cast<float>(index / 3);
    Node* node = Picture("Pack" + std::to_string(index), parent, {x, y}, {310.0f, 450.0f}, kCard)->GetNode();
    auto* field = node->AddComponent<ShopItemField>();
    // The light is created before the image so that it lies behind it. Every card starts with the
    // silver coin, whichever tab it will serve.
    field->Light.Reset(Icon("Light", node, {0, 90.0f}, {280.0f, 280.0f}, "card_light", kGlow));
    field->Image.Reset(Icon("Image", node, {0, 90.0f}, {200.0f, 200.0f}, "coin_money", Palette::Silver));
    field->RewardText.Reset(Label("RewardText", node, {30.0f, -70.0f}, {220.0f, 70.0f}, 48));
    field->RewardIcon.Reset(Icon("RewardIcon", node, {-110.0f, -70.0f}, {56.0f, 56.0f}, "coin_money", Palette::Silver));
    Node* buy = ButtonTo("BuyButton", node, {0, -170.0f}, {280.0f, 90.0f}, kBuy, field, &ShopItemField::Buy)->GetNode();
    // The ad icon is stored as a node, unlike the other icons, so the whole object can be switched
    // on or off. It sits left of the price, which is shifted 30 to the right to make room.
    field->AdIcon.Reset(Icon("AdIcon", buy, {-100.0f, 0}, {56.0f, 56.0f}, "icon_video", Palette::Gold)->GetNode());
    field->PriceText.Reset(Label("PriceText", buy, {30.0f, 0}, {200.0f, 80.0f}, 34));
}

// Needs the resources as well as the root, because the light sprites are loaded here and stored in
// the window, not in a card.
void BuildShopWindow(Node& root, engine::Resources& resources) {
    FadingScreen(root);
    auto* screen = root.AddComponent<ShopWindow>();
    BackButton(root, screen);
    Caption("Title", &root, {0, kBelowTopBar - 20.0f}, {900.0f, 90.0f}, 56, "shop_title");

    Node* tabs = Centred("Tabs", &root, {0, kBelowTopBar - 130.0f}, {960.0f, 110.0f})->GetNode();
    // The order of the keys is the order of the tab numbers: 0 money, 1 crystals, 2 fuel. The same
    // number goes to Show and is the place in the Tabs list, so a reordering here changes what
    // each tab opens.
    const char* tabKeys[] = {"shop_tab_money", "shop_tab_crystals", "shop_tab_fuel"};
    for (int32_t i = 0; i < 3; ++i) {
        AnimatedButton* tab =
            Korvalde::UI::Layout::Button("Tab" + std::to_string(i), tabs, {-320.0f + 320.0f * static_cast<float>(i), 0},
                                         {300.0f, 100.0f}, kTab, 0.7f, false);
        // The number is captured by value, since the loop variable is gone by the time of a click.
        tab->OnClick.AddKeptListener(screen, [i](ShopWindow& w) { w.Show(i); });
        Caption("Caption", tab->GetNode(), {0, 0}, {280.0f, 90.0f}, 34, tabKeys[i]);
        screen->Tabs.emplace_back(tab);
    }
    // The strips hang from the same line under the top bar: title at 20 below it, tabs at 130,
    // indicators at 250. Moving that one constant shifts all three together.
    screen->MoneyIndicator.Reset(
        BuildUpperIndicator(&root, PlayerInfo::Param::Money, {-200.0f, kBelowTopBar - 250.0f}));
    screen->PremiumMoneyIndicator.Reset(
        BuildUpperIndicator(&root, PlayerInfo::Param::PremiumMoney, {200.0f, kBelowTopBar - 250.0f}));

    Node* items = Centred("ItemsParent", &root, {0, -120.0f}, {1000.0f, 960.0f})->GetNode();
    screen->ItemsParent.Reset(items);
    for (int i = 0; i < kPackElements; ++i)
        BuildPackElement(items, i);
    // One sprite for now serves all three currencies, but each has its own field, so a light can
    // be changed alone.
    screen->MoneyLight = resources.LoadSprite("card_light");
    screen->CrystalLight = resources.LoadSprite("card_light");
    screen->FuelLight = resources.LoadSprite("card_light");
}

// ---- premium shop ----

void BuildPremiumElement(Node* parent, int index) {
    // Cards are stacked 330 apart: 0, 1 and 2 sit at y 300, -30 and -360. At 300 high that leaves
    // 30 between neighbours.
    Node* node = Picture("Pack" + std::to_string(index), parent, {0, 300.0f - 330.0f * static_cast<float>(index)},
                         {960.0f, 300.0f}, kCard)
                     ->GetNode();
    auto* field = node->AddComponent<PremiumShopItemField>();
    // The card itself is a button and so is the smaller one inside it, and both lead to the same
    // Buy. The component holds both, so a state that blocks buying has to be applied to each of
    // them.
    auto* self = node->AddComponent<AnimatedButton>();
    self->OnClick.AddKeptListener(field, &PremiumShopItemField::Buy);
    field->selfButton.Reset(self);
    field->image.Reset(Icon("Image", node, {-350.0f, 0}, {220.0f, 220.0f}, "icon_premium", Palette::Gold));
    field->nameText.Reset(Label("NameText", node, {10.0f, 95.0f}, {480.0f, 60.0f}, 38));
    for (int j = 0; j < kDescriptionLines; ++j)
        field->descriptionText.emplace_back(Label("Description" + std::to_string(j), node,
                                                  {-10.0f, 25.0f - 50.0f * static_cast<float>(j)}, {440.0f, 46.0f},
                                                  26));
    AnimatedButton* buy =
        ButtonTo("BuyButton", node, {340.0f, -60.0f}, {240.0f, 110.0f}, kBuy, field, &PremiumShopItemField::Buy);
    field->button.Reset(buy);
    field->priceText.Reset(Label("PriceText", buy->GetNode(), {0, 0}, {220.0f, 90.0f}, 34));
}

void BuildPremiumShopWindow(Node& root) {
    FadingScreen(root);
    auto* screen = root.AddComponent<PremiumShopWindow>();
    BackButton(root, screen);
    Caption("Title", &root, {0, kBelowTopBar - 20.0f}, {900.0f, 90.0f}, 56, "premium_shop_title");
    Node* items = Centred("ItemsParent", &root, {0, -40.0f}, {1000.0f, 1000.0f})->GetNode();
    screen->itemsParent.Reset(items);
    for (int i = 0; i < kPremiumElements; ++i)
        BuildPremiumElement(items, i);
    // The wave is 980 by 320, 10 beyond a card of 960 by 300 on each side. It is created after the
    // cards, so it draws over them, and stays off until the window needs it.
    Node* wave = Picture("TutorialWave", &root, {0, 0}, {980.0f, 320.0f}, kWave, false)->GetNode();
    wave->SetActive(false);
    screen->tutorialWave.Reset(wave);
    // Created last under the root, so the confirmation draws over the cards and the wave.
    screen->boughtPopup.Reset(BoughtPopup(&root, "premium_bought", "icon_premium", Palette::Gold));
}

// ---- starter offer ----

void BuildSalePopup(Node& root) {
    // The popup component has to exist before the backdrop, which is given a reference to it.
    ScreenRoot(root, kShopPopupOrder);
    auto* popup = root.AddComponent<SalePopup>();
    Backdrop(root, *popup);
    Node* body = Centred("MainWindow", &root, {0, 0}, {940.0f, 1100.0f})->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    popup->MainWindow.Reset(body);
    // Money and crystals stand left and right at the same height, with the tank centred below.
    // Each reward keeps its picture and its text as separate fields, so both have to be handled
    // when a pack lacks one.
    popup->packName.Reset(Label("PackName", body, {0, 460.0f}, {860.0f, 100.0f}, 60));
    popup->money.Reset(Icon("Money", body, {-280.0f, 250.0f}, {160.0f, 160.0f}, "coin_money", Palette::Silver));
    popup->moneyText.Reset(Label("MoneyText", body, {-280.0f, 130.0f}, {300.0f, 70.0f}, 50));
    popup->crystal.Reset(Icon("Crystal", body, {280.0f, 250.0f}, {160.0f, 160.0f}, "coin_crystal", Palette::Crystal));
    popup->crystalText.Reset(Label("CrystalText", body, {280.0f, 130.0f}, {300.0f, 70.0f}, 50));
    popup->tank.Reset(Icon("Tank", body, {0, -80.0f}, {420.0f, 240.0f}, "tank_icon", Palette::Green));
    popup->tankText.Reset(Label("TankText", body, {0, -240.0f}, {700.0f, 70.0f}, 50));
    AnimatedButton* buy =
        ButtonTo("BuyButton", body, {0, -400.0f}, {420.0f, 130.0f}, kBuy, popup, [](SalePopup& p) { p.Buy(); });
    popup->buttonPrice.Reset(Label("ButtonPrice", buy->GetNode(), {0, 0}, {400.0f, 110.0f}, 50));
    // The button is 100 square at 400, 480 in a body of 940 by 1100, so it sits 20 inside the top
    // right corner. Its X is set as text without a key.
    Node* close =
        ButtonTo("CloseButton", body, {400.0f, 480.0f}, {100.0f, 100.0f}, Palette::Close, popup, [](SalePopup& p) {
            p.Hide();
        })->GetNode();
    Label("X", close, {0, 0}, {90.0f, 90.0f}, 50)->SetText("X");
    // A child of the root, not of the body, so it covers the offer's window instead of moving with
    // it.
    popup->tankBoughtPopup.Reset(BoughtPopup(&root, "offer_bought", "tank_icon", Palette::Green));
}

// ---- money exchange ----

void BuildMoneyExchangeWindow(Node& root) {
    // The shade goes in before the body so that it lies behind it. The window component follows
    // before the buttons, as both take it as target.
    ScreenRoot(root, kShopPopupOrder);
    Picture("Shade", &root, {0, 0}, {1080.0f, 1920.0f}, Palette::Shade);
    auto* window = root.AddComponent<MoneyExchangeWindow>();
    Node* body = Picture("Body", &root, {0, 0}, {900.0f, 700.0f}, Palette::Window)->GetNode();
    window->HeadText.Reset(Label("HeadText", body, {0, 260.0f}, {820.0f, 90.0f}, 54));
    // Wrapped returns the text it changes, so the result can be stored directly.
    window->Message.Reset(Korvalde::UI::Layout::Wrapped(Label("Message", body, {0, 120.0f}, {820.0f, 160.0f}, 40)));
    window->PriceQuest.Reset(Caption("PriceQuest", body, {-120.0f, -40.0f}, {360.0f, 80.0f}, 40, "exchange_price"));
    window->PriceText.Reset(Label("PriceText", body, {120.0f, -40.0f}, {160.0f, 80.0f}, 50));
    window->PriceIcon.Reset(
        Icon("PriceIcon", body, {240.0f, -40.0f}, {70.0f, 70.0f}, "coin_crystal", Palette::Crystal));
    AnimatedButton* confirm = ButtonTo("ConfirmButton", body, {-180.0f, -240.0f}, {320.0f, 110.0f}, kBuy, window,
                                       [](MoneyExchangeWindow& w) { w.Buy(); });
    window->ConfirmButton.Reset(confirm);
    // The caption starts as the plain ok text, but unlike the one on cancel it is stored, so the
    // window can reword it for the case at hand.
    window->ConfirmButtonText.Reset(Caption("Caption", confirm->GetNode(), {0, 0}, {300.0f, 90.0f}, 40, "ok"));
    Node* cancel = ButtonTo("CancelButton", body, {180.0f, -240.0f}, {320.0f, 110.0f}, Palette::Close, window,
                            [](MoneyExchangeWindow& w) { w.Hide(); })
                       ->GetNode();
    Caption("Caption", cancel, {0, 0}, {300.0f, 90.0f}, 40, "cancel");
}

}  // namespace

// The shop's builder takes two arguments and a template only one, so a lambda supplies the
// resources. It captures a pointer to the object that receives the registration, which therefore
// has to stay at the same address while its templates are in use.
void RegisterCurrencyShopTemplates(engine::Resources& resources) {
    engine::Resources* shared = &resources;
    resources.RegisterTemplate("Screens/ShopWindow", [shared](Node& root) { BuildShopWindow(root, *shared); });
    resources.RegisterTemplate("Screens/PremiumShopWindow", BuildPremiumShopWindow);
    resources.RegisterTemplate(SalePopup::TemplateName, BuildSalePopup);
    resources.RegisterTemplate(MoneyExchangeWindow::TemplateName, BuildMoneyExchangeWindow);
}

}  // namespace Korvalde::Content
