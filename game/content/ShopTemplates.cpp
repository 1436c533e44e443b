/*
 * Builds three hangar screens in code: the tank shop, the technology shop and the paint shop. Each
 * builder prepares the root, adds the screen's component, then creates child nodes and stores
 * references to them in that component or in the row, card, panel and popup components below it.
 * Clicks are wired straight to those components' methods. The tank and technology screens hold a
 * fixed number of rows, cards and stars, and log an error when the tables need more. Child order
 * matters throughout, as later children draw over earlier ones.
 */
#include "game/content/ShopTemplates.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/HangarScreenParts.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/shops/CamouflagesShopElement.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/hangar/shops/TankShopInfo.h"
#include "game/hangar/shops/TankShopListElement.h"
#include "game/hangar/shops/TankShopParamField.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoEquipedPopup.h"
#include "game/hangar/technologies/TechnoInfo.h"
#include "game/hangar/technologies/TechnoInfoStars.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/AnimationWithDelay.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"

#include <algorithm>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Korvalde::UI::Layout::ScreenRoot;
using Korvalde::UI::Layout::Stretched;

// Rows, cards and stars the templates hold; the tables are checked against them when the screens are built.
constexpr size_t kTankRows = 10;
constexpr size_t kTechnoCards = 6;
constexpr size_t kStars = 5;

using HangarScreenParts::BackButton;
using HangarScreenParts::ButtonTo;
using HangarScreenParts::FadingScreen;
using HangarScreenParts::kBelowTopBar;
using HangarScreenParts::kButton;

const Color kRow{0.2f, 0.23f, 0.26f, 1.0f};
const Color kFrame{1.0f, 0.85f, 0.2f, 0.45f};
// Full alpha is what lets the lock cover hide the row beneath it; the selection frame's 0.45 does
// the opposite and lets the row show through.
const Color kLockedRow{0.1f, 0.11f, 0.12f, 1.0f};
const Color kBarBack{0.08f, 0.08f, 0.08f, 1.0f};

// A sprite without a picture draws as plain colour: each kind of icon in a colour of its own.
Color IconTint(const std::string& sprite) {
    // Sprites not named here, such as "arrow_down" and the stars, fall through to the grey at the
    // end. The star builder then replaces that grey with its own colours.
    if (sprite == "tank_icon") return {0.45f, 0.55f, 0.3f, 1.0f};
    if (sprite == "tank_class_icon" || sprite == "lock_icon") return {0.65f, 0.67f, 0.7f, 1.0f};
    if (sprite == "stat_icon") return {0.3f, 0.55f, 0.85f, 1.0f};
    if (sprite == "coin_money") return {0.78f, 0.8f, 0.84f, 1.0f};
    if (sprite == "coin_crystal") return {0.35f, 0.75f, 1.0f, 1.0f};
    if (sprite == "arrow_up" || sprite == "mark_delivered") return {0.3f, 0.8f, 0.35f, 1.0f};
    if (sprite == "mark_new") return {0.9f, 0.2f, 0.15f, 1.0f};
    if (sprite == "timer_icon") return {1.0f, 0.6f, 0.1f, 1.0f};
    if (sprite == "card_light") return {1.0f, 0.9f, 0.5f, 0.3f};
    return {0.5f, 0.52f, 0.56f, 1.0f};
}

// Makes a square icon tinted by its sprite's name, so a new kind of sprite needs a line in
// IconTint to stand out from the default grey.
engine::ui::Image* Icon(const std::string& name, Node* parent, Vector2 position, float side, const std::string& sprite,
                        engine::Resources& resources) {
    (void)resources;
    return Korvalde::UI::Layout::Icon(name, parent, position, {side, side}, sprite, IconTint(sprite));
}

// The text box has a fixed size and sits in the middle of its parent. To place a caption
// elsewhere, callers first make a node at that spot and put the caption inside it, as the popup
// titles do.
void Caption(Node* parent, const std::string& key, int fontSize) {
    Korvalde::UI::Layout::Caption("Caption", parent, {0, 0}, {300.0f, 70.0f}, fontSize, key);
}

// A stat bar: icon, name, value and delta over a green fill in front of an orange one.
TechnoTankParamElem* StatBar(Node* parent, size_t index, float y, engine::Resources& resources) {
    // Within the 520-unit bar the icon and texts take the left part, and the fills cover -40 to
    // 260, ending at the bar's right edge.
    Node* bar = Centred("Stat" + std::to_string(index), parent, {0, y}, {520.0f, 70.0f})->GetNode();
    auto* elem = bar->AddComponent<TechnoTankParamElem>();
    elem->Icon.Reset(Icon("Icon", bar, {-230.0f, 0}, 56.0f, "stat_icon", resources));
    elem->Name.Reset(Label("Name", bar, {-120.0f, 16.0f}, {160.0f, 36.0f}, 26));
    elem->Value.Reset(Label("Value", bar, {-120.0f, -18.0f}, {160.0f, 32.0f}, 26));
    Picture("Back", bar, {110.0f, 0}, {300.0f, 24.0f}, kBarBack)->SetRaycastTarget(false);
    // Back, orange and green share one rectangle, so their order of creation decides what is seen.
    // Made the other way round, the orange fill would cover the green one. The orange fill takes
    // its first colour from the component, which must therefore already be on the node.
    elem->FillOrange.Reset(Picture("FillOrange", bar, {110.0f, 0}, {300.0f, 24.0f}, elem->FillPositive));
    elem->FillGreen.Reset(Picture("FillGreen", bar, {110.0f, 0}, {300.0f, 24.0f}, {0.2f, 0.7f, 0.25f, 1.0f}));
    elem->DeltaValue.Reset(Label("DeltaValue", bar, {200.0f, 28.0f}, {120.0f, 30.0f}, 24));
    return elem;
}

// Shared by the rows and the selection frame, so that the frame starts exactly on the first row.
constexpr float kFirstRow = kBelowTopBar - 35.0f;

// Rows stand 140 units apart and are 130 tall, which leaves a gap of 10. Row 3, for example,
// stands 420 units below the first. They are placed by hand, with no layout group.
void BuildTankRow(Node* parent, size_t index, engine::Resources& resources) {
    engine::ui::Image* background =
        Picture("Row" + std::to_string(index), parent, {0, kFirstRow - 140.0f * static_cast<float>(index)},
                {400.0f, 130.0f}, kRow);
    Node* node = background->GetNode();
    auto* row = node->AddComponent<TankShopListElement>();
    // The button shares the node with the background picture, so the whole row takes the click.
    node->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(row, &TankShopListElement::Click);
    row->icon.Reset(Icon("Icon", node, {-135.0f, 0}, 110.0f, "tank_icon", resources));
    row->name.Reset(Label("Name", node, {60.0f, 25.0f}, {260.0f, 50.0f}, 32));
    row->classIcon.Reset(Icon("ClassIcon", node, {-40.0f, -30.0f}, 40.0f, "tank_class_icon", resources));
    row->classText.Reset(Label("ClassText", node, {80.0f, -30.0f}, {200.0f, 40.0f}, 24));
    // Opaque, so that the requirement does not stand over the tank's own name.
    engine::ui::Image* lock = Picture("Lock", node, {0, 0}, {400.0f, 130.0f}, kLockedRow);
    // The cover spans the whole row; if it took touches, a locked row could no longer be clicked.
    lock->SetRaycastTarget(false);
    row->lockObject.Reset(lock->GetNode());
    // Both requirement texts are children of the cover, so they appear and vanish together with
    // it.
    row->lockText.Reset(Label("LockText", lock->GetNode(), {60.0f, 10.0f}, {260.0f, 40.0f}, 26));
    row->lockText2.Reset(Label("LockText2", lock->GetNode(), {60.0f, -30.0f}, {260.0f, 40.0f}, 26));
}

// Makes the panel for one tank. The buy and equip buttons have the same place and size, so the
// window's logic must show one of them at a time. Both start active here.
TankShopInfo* BuildTankInfo(Node* parent, engine::Resources& resources) {
    Node* panel = Picture("TankInfo", parent, {250.0f, -420.0f}, {540.0f, 620.0f}, Palette::Window)->GetNode();
    auto* info = panel->AddComponent<TankShopInfo>();
    // Both coin sprites are loaded up front, so the panel can give the price icon either currency.
    info->Money = resources.LoadSprite("coin_money");
    info->Crystal = resources.LoadSprite("coin_crystal");
    info->Name.Reset(Label("Name", panel, {0, 260.0f}, {500.0f, 60.0f}, 44));
    info->Description.Reset(Label("Description", panel, {0, 120.0f}, {500.0f, 200.0f}, 28));
    info->ActionText.Reset(Label("ActionText", panel, {0, -180.0f}, {500.0f, 60.0f}, 40));
    info->RequestText.Reset(Label("RequestText", panel, {0, -80.0f}, {500.0f, 50.0f}, 32));
    info->RequestText2.Reset(Label("RequestText2", panel, {0, -130.0f}, {500.0f, 50.0f}, 32));
    info->LockIcon.Reset(Icon("LockIcon", panel, {-200.0f, -105.0f}, 60.0f, "lock_icon", resources));
    Node* buy = ButtonTo("BuyButton", panel, {0, -230.0f}, {300.0f, 100.0f}, kButton, info, &TankShopInfo::Buy);
    info->BuyButton.Reset(buy);
    // The price and its coin are children of the buy button and follow its visibility.
    info->BuyPrice.Reset(Label("BuyPrice", buy, {30.0f, 0}, {200.0f, 80.0f}, 40));
    info->BuyCoinIcon.Reset(Icon("BuyCoinIcon", buy, {-100.0f, 0}, 60.0f, "coin_money", resources));
    Node* equip =
        ButtonTo("EquipButton", panel, {0, -230.0f}, {300.0f, 100.0f}, Palette::Confirm, info, &TankShopInfo::Equip);
    info->EquipButton.Reset(equip);
    Caption(equip, "tank_equip", 36);
    return info;
}

// The shade is the popup's root and covers the full 1080 by 1920 area, so the popup's one node
// shows or hides the shade and the window together. It starts hidden.
TankShopBoughtPopup* BuildBoughtPopup(Node* parent, engine::Resources& resources) {
    engine::ui::Image* shade = Picture("BoughtPopup", parent, {0, 0}, {1080.0f, 1920.0f}, Palette::Shade);
    Node* node = shade->GetNode();
    auto* popup = node->AddComponent<TankShopBoughtPopup>();
    Node* window = Picture("Window", node, {0, 0}, {700.0f, 560.0f}, Palette::Window)->GetNode();
    // A caption centres on its parent, so this Title node carries the offset of 200.
    Caption(Centred("Title", window, {0, 200.0f}, {600.0f, 80.0f})->GetNode(), "tank_bought", 44);
    popup->TankIcon.Reset(Icon("TankIcon", window, {0, 20.0f}, 240.0f, "tank_icon", resources));
    Node* close = ButtonTo("CloseButton", window, {0, -200.0f}, {260.0f, 100.0f}, kButton, popup,
                           [](TankShopBoughtPopup& p) { p.Hide(); });
    Caption(close, "ok", 36);
    node->SetActive(false);
    return popup;
}

// The rows are made before the selection frame, so each row's child index equals its number and
// the frame draws over them. The bought popup is made last, to lie above the list and the panels.
void BuildTankShopWindow(Node& root, engine::Resources& resources) {
    FadingScreen(root);
    auto* screen = root.AddComponent<TankShopWindow>();
    BackButton(root, screen);
    Node* list = Centred("ElementsParent", &root, {-300.0f, 0}, {420.0f, 1500.0f})->GetNode();
    screen->ElementsParent.Reset(list);
    for (size_t i = 0; i < kTankRows; ++i)
        BuildTankRow(list, i, resources);
    // The frame is 10 units larger than a row each way, so it shows a 5-unit rim around it. It
    // takes no touches, since it would otherwise block the row beneath.
    engine::ui::Image* frame = Picture("ListElementSelect", list, {0, kFirstRow}, {410.0f, 140.0f}, kFrame);
    frame->SetRaycastTarget(false);
    screen->ListElementSelect.Reset(frame->GetNode());

    Node* stats = Picture("TankParams", &root, {250.0f, 300.0f}, {540.0f, 520.0f}, Palette::Window)->GetNode();
    auto* field = stats->AddComponent<TankShopParamField>();
    // The panel itself is the bars' parent, and the bars are its direct children in the order of
    // the stat types.
    field->ElemsParent.Reset(stats);
    // One bar per stat type, 80 units apart from y = 200 downwards. The sixth stands at 200 - 80 *
    // 5 = -200 and ends at -235, inside the panel's edge at -260; a seventh would fall outside.
    for (int32_t i = 0; i < TankStat::StatTypeCount; ++i)
        StatBar(stats, static_cast<size_t>(i), 200.0f - 80.0f * static_cast<float>(i), resources);
    screen->TankParams.Reset(field);
    screen->TankInfo.Reset(BuildTankInfo(&root, resources));
    screen->BoughtPopup.Reset(BuildBoughtPopup(&root, resources));

    // The tank table must be loaded before this screen is built. A catalogue that is too long only
    // causes a log entry: the screen still opens with its ten rows.
    const size_t tanks = TankParamsList::Instant().TankParams.size();
    if (tanks > kTankRows)
        engine::Log::Error("ShopTemplates: the tank catalogue has " + std::to_string(tanks) +
                           " tanks but the tank shop has " + std::to_string(kTankRows) + " rows");
}

// Serves both the technology cards and the equipped popup. The holder has no children but the
// stars, so a star's child index is its number.
TechnoInfoStars* BuildStars(Node* parent, Vector2 position, engine::Resources& resources) {
    Node* holder = Centred("Stars", parent, position, {260.0f, 50.0f})->GetNode();
    auto* stars = holder->AddComponent<TechnoInfoStars>();
    stars->starsParent.Reset(holder);
    stars->whiteStar = resources.LoadSprite("star_white");
    stars->blackStar = resources.LoadSprite("star_black");
    stars->bronzeStar = resources.LoadSprite("star_bronze");
    stars->silverStar = resources.LoadSprite("star_silver");
    stars->goldStar = resources.LoadSprite("star_gold");
    for (size_t i = 0; i < kStars; ++i) {
        // Stars 0 to 4 stand at -104, -52, 0, 52 and 104. At 44 units wide they leave gaps of 8
        // and reach from -126 to 126, within the 260-unit holder. Changing kStars means changing
        // these numbers too.
        engine::ui::Image* down = Icon("Star" + std::to_string(i), holder, {-104.0f + 52.0f * static_cast<float>(i), 0},
                                       44.0f, "star_black", resources);
        down->SetColor({0.3f, 0.3f, 0.3f, 1.0f});
        // The upper star is a child of the dark one and slightly smaller, so a dark rim remains
        // around it when shown. It starts hidden, which leaves the star looking empty.
        engine::ui::Image* upper = Icon("Upper", down->GetNode(), {0, 0}, 40.0f, "star_bronze", resources);
        upper->SetColor({1.0f, 0.8f, 0.2f, 1.0f});
        upper->GetNode()->SetActive(false);
    }
    return stars;
}

// Cards stand 200 units apart though they are 110 tall, because the button strip opens below each
// one. The strip reaches down to -120 from the card's middle and the next card begins at -145, so
// an open strip does not cover its neighbour.
void BuildTechnoCard(Node* parent, size_t index, engine::Resources& resources) {
    engine::ui::Image* background = Picture("Card" + std::to_string(index), parent,
                                            {0, 650.0f - 200.0f * static_cast<float>(index)}, {1000.0f, 110.0f}, kRow);
    Node* node = background->GetNode();
    auto* card = node->AddComponent<TechnoInfo>();
    node->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(card, &TechnoInfo::ExpandClick);
    card->icon.Reset(Icon("Icon", node, {-440.0f, 0}, 90.0f, "stat_icon", resources));
    card->name.Reset(Label("Name", node, {-260.0f, 20.0f}, {260.0f, 50.0f}, 34));
    card->paramValue.Reset(Label("ParamValue", node, {-260.0f, -25.0f}, {200.0f, 40.0f}, 30));
    Node* arrow = Icon("BonusArrow", node, {-140.0f, -25.0f}, 30.0f, "arrow_up", resources)->GetNode();
    card->bonusArrow.Reset(arrow);
    // The value hangs under the arrow, so hiding the arrow node hides both.
    card->bonusValue.Reset(Label("BonusValue", arrow, {70.0f, 0}, {120.0f, 40.0f}, 30));
    arrow->SetActive(false);
    card->stars.Reset(BuildStars(node, {60.0f, 0}, resources));
    card->timer.Reset(Icon("Timer", node, {250.0f, 20.0f}, 36.0f, "timer_icon", resources)->GetNode());
    card->deliveryTimer.Reset(Label("DeliveryTimer", node, {360.0f, 20.0f}, {180.0f, 40.0f}, 30));
    card->notification.Reset(Icon("Notification", node, {470.0f, 40.0f}, 36.0f, "mark_new", resources)->GetNode());
    card->notificationDelivered.Reset(
        Icon("NotificationDelivered", node, {470.0f, -40.0f}, 36.0f, "mark_delivered", resources)->GetNode());
    card->expandArrow.Reset(Icon("ExpandArrow", node, {440.0f, 0}, 40.0f, "arrow_down", resources)->GetNode());
    // The card keeps the animation component added to the light's node, not the picture itself.
    auto* light =
        Icon("Light", node, {0, 0}, 10.0f, "card_light", resources)->GetNode()->AddComponent<AnimationWithDelay>();
    card->light.Reset(light);

    Node* buttons = Centred("Buttons", node, {0, -85.0f}, {1000.0f, 70.0f})->GetNode();
    card->buttons.Reset(buttons);
    // Buy, delivery, equip and lock all share one place and size in the strip. The card has to
    // show one of the four at a time; only the strip as a whole is hidden here.
    Node* buy = ButtonTo("BuyButton", buttons, {300.0f, 0}, {320.0f, 64.0f}, kButton, card, &TechnoInfo::Buy);
    card->buyButton.Reset(buy);
    card->buyPrice.Reset(Label("BuyPrice", buy, {30.0f, 0}, {200.0f, 56.0f}, 32));
    card->buyPriceIcon.Reset(Icon("BuyPriceIcon", buy, {-110.0f, 0}, 48.0f, "coin_money", resources));
    Node* rush =
        ButtonTo("DeliveryButton", buttons, {300.0f, 0}, {320.0f, 64.0f}, kButton, card, &TechnoInfo::ArriveNow);
    card->deliveryButton.Reset(rush);
    card->deliveryPrice.Reset(Label("DeliveryPrice", rush, {30.0f, 0}, {200.0f, 56.0f}, 32));
    // This icon is not handed to the card, unlike the buy price's icon, so the delivery price
    // keeps its crystal.
    Icon("CrystalIcon", rush, {-110.0f, 0}, 48.0f, "coin_crystal", resources);
    Node* equip =
        ButtonTo("EquipButton", buttons, {300.0f, 0}, {320.0f, 64.0f}, Palette::Confirm, card, &TechnoInfo::Equip);
    card->equipButton.Reset(equip);
    Caption(equip, "techno_install", 32);
    // A plain picture with no click listener: it fills the place of the other buttons but starts
    // no action.
    Node* lock = Picture("LockButton", buttons, {300.0f, 0}, {320.0f, 64.0f}, Palette::Shade)->GetNode();
    card->lockButton.Reset(lock);
    card->lockText.Reset(Label("LockText", lock, {30.0f, 0}, {240.0f, 56.0f}, 28));
    card->lockIcon.Reset(Icon("LockIcon", lock, {-130.0f, 0}, 44.0f, "lock_icon", resources)->GetNode());
    // The strip is hidden last, once its contents are made and stored, so a card starts closed.
    buttons->SetActive(false);
}

// Built like the tank shop's popup, with a full-screen shade as its root, and hidden until the
// screen needs it.
TechnoEquipedPopup* BuildEquipedPopup(Node* parent, engine::Resources& resources) {
    Node* node = Picture("EquipedPopup", parent, {0, 0}, {1080.0f, 1920.0f}, Palette::Shade)->GetNode();
    auto* popup = node->AddComponent<TechnoEquipedPopup>();
    Node* window = Picture("Window", node, {0, 0}, {760.0f, 620.0f}, Palette::Window)->GetNode();
    Caption(Centred("Title", window, {0, 240.0f}, {600.0f, 80.0f})->GetNode(), "techno_installed", 44);
    popup->TankPartIcon.Reset(Icon("TankPartIcon", window, {-220.0f, 60.0f}, 160.0f, "stat_icon", resources));
    popup->StatName.Reset(Label("StatName", window, {100.0f, 120.0f}, {400.0f, 60.0f}, 40));
    popup->StatValue.Reset(Label("StatValue", window, {60.0f, 40.0f}, {200.0f, 60.0f}, 44));
    popup->UpArrow.Reset(Icon("UpArrow", window, {180.0f, 40.0f}, 50.0f, "arrow_up", resources)->GetNode());
    popup->StatDelta.Reset(Label("StatDelta", window, {280.0f, 40.0f}, {160.0f, 60.0f}, 40));
    // The animated node is the delta label's own, so the label must be made and stored before this
    // line reads it.
    popup->StatDeltaAnimation.Reset(popup->StatDelta->GetNode());
    popup->Stars.Reset(BuildStars(window, {0, -90.0f}, resources));
    Node* close = ButtonTo("CloseButton", window, {0, -230.0f}, {260.0f, 100.0f}, kButton, popup,
                           [](TechnoEquipedPopup& p) { p.Hide(); });
    Caption(close, "ok", 36);
    node->SetActive(false);
    return popup;
}

// The popup is added after the cards so that it covers them. The checks at the end only write to
// the log and change nothing on the screen.
void BuildTechnoWindow(Node& root, engine::Resources& resources) {
    FadingScreen(root);
    auto* screen = root.AddComponent<TechnoWindow>();
    BackButton(root, screen);
    Node* cards = Centred("TechnoInfoParent", &root, {0, kBelowTopBar - 700.0f}, {1000.0f, 1500.0f})->GetNode();
    screen->technoInfoParent.Reset(cards);
    for (size_t i = 0; i < kTechnoCards; ++i)
        BuildTechnoCard(cards, i, resources);
    screen->EquipedPopup.Reset(BuildEquipedPopup(&root, resources));

    const auto& technologies = TechnologiesList::Instance().Technologies;
    if (technologies.size() > kTechnoCards)
        engine::Log::Error("ShopTemplates: the technology table has " + std::to_string(technologies.size()) +
                           " technologies but the technology shop has " + std::to_string(kTechnoCards) + " cards");
    // Finds the longest level list over every technology and tank class, since one star stands for
    // one level. Lists of 3, 5 and 6 levels give 6, which is above the 5 stars and is logged. An
    // empty table leaves 0 and passes.
    size_t levels = 0;
    for (const Technology& technology : technologies)
        for (const auto& tankClass : technology.TankClass)
            levels = std::max(levels, tankClass.Levels.size());
    if (levels > kStars)
        engine::Log::Error("ShopTemplates: a technology has " + std::to_string(levels) + " levels but a card has " +
                           std::to_string(kStars) + " stars");
}

// Makes one paint item. Its own position does not matter, because the grid layout places it.
void BuildPaintItem(Node* parent, engine::Resources& resources) {
    Node* node = Picture("Item", parent, {0, 0}, {300.0f, 300.0f}, kRow)->GetNode();
    auto* item = node->AddComponent<CamouflagesShopElement>();
    node->AddComponent<engine::ui::Button>()->onClick.AddKeptListener(item, &CamouflagesShopElement::Select);
    auto* image = Centred("Image", node, {0, 20.0f}, {240.0f, 240.0f})->GetNode()->AddComponent<engine::ui::RawImage>();
    image->SetRaycastTarget(false);
    // Textures are named handles without pixels: the swatch takes a paint colour of its own.
    image->SetColor({0.55f, 0.6f, 0.45f, 1.0f});
    item->image.Reset(image);
    item->title.Reset(Label("Title", node, {0, 120.0f}, {280.0f, 40.0f}, 26));
    Node* bottom = Picture("BottomShade", node, {0, -115.0f}, {300.0f, 70.0f}, Palette::Shade)->GetNode();
    // The strip is only a backdrop; without touches of its own it lets a press there reach the
    // item and select it.
    bottom->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    item->bottomShadeow.Reset(bottom);
    // Buy and install share one place, 60 units tall inside the 70-unit strip, so one of them
    // should show at a time.
    Node* buy = ButtonTo("BuyButton", node, {0, -115.0f}, {260.0f, 60.0f}, kButton, item, &CamouflagesShopElement::Buy);
    item->buyButton.Reset(buy);
    item->buyIcon.Reset(Icon("BuyIcon", buy, {-90.0f, 0}, 44.0f, "coin_money", resources));
    item->buyPrice.Reset(Label("BuyPrice", buy, {30.0f, 0}, {180.0f, 50.0f}, 30));
    Node* install = ButtonTo("InstallButton", node, {0, -115.0f}, {260.0f, 60.0f}, Palette::Confirm, item,
                             &CamouflagesShopElement::Install);
    item->installButton.Reset(install);
    Caption(install, "paint_install", 30);
    engine::ui::Image* lock = Picture("LockShadow", node, {0, 0}, {300.0f, 300.0f}, Palette::Shade);
    // The shadow is made last and covers the whole item, buttons included. It takes no touches, so
    // a locked item can still be selected.
    lock->SetRaycastTarget(false);
    item->lockShadow.Reset(lock->GetNode());
    item->lockText.Reset(Label("LockText", lock->GetNode(), {0, 20.0f}, {280.0f, 40.0f}, 28));
    item->lockText2.Reset(Label("LockText2", lock->GetNode(), {0, -25.0f}, {280.0f, 40.0f}, 28));
}

// Unlike the other two screens, this one makes a single item and compares nothing with a table.
void BuildCamouflagesShopWindow(Node& root, engine::Resources& resources) {
    FadingScreen(root);
    auto* screen = root.AddComponent<CamouflagesShopWindow>();
    BackButton(root, screen);
    Node* tabs = Centred("Tabs", &root, {0.0f, kBelowTopBar - 40.0f}, {700.0f, 110.0f})->GetNode();
    screen->tabsParent.Reset(tabs);
    const char* tabKeys[] = {"paint_tab_camouflage", "paint_tab_decal"};
    // The tabs stand at -170 and 170 and are 320 wide, leaving 20 units between them. The loop's
    // count must match the list of keys above.
    for (int32_t i = 0; i < 2; ++i) {
        engine::ui::Image* image = Picture(std::string("Tab") + std::to_string(i), tabs,
                                           {-170.0f + 340.0f * static_cast<float>(i), 0}, {320.0f, 100.0f}, kButton);
        auto* tab = image->GetNode()->AddComponent<AnimatedButton>();
        // The tab recolours its own picture: the default colour equals the one it was made with,
        // so nothing jumps when it returns after a press.
        tab->ColoredImages = {engine::Ref<engine::ui::Image>(image)};
        tab->DefaultColor = kButton;
        tab->PressedColor = {0.65f, 0.45f, 0.1f, 1.0f};
        tab->ReturnOnRelease = true;
        // The index is captured by value, because the loop variable is gone by the time of a
        // click. The first tab calls Show(0), the second Show(1).
        tab->OnClick.AddKeptListener(screen, [i](CamouflagesShopWindow& w) { w.Show(i); });
        Caption(image->GetNode(), tabKeys[i], 34);
    }
    Node* items = Centred("ElementsParent", &root, {0, kBelowTopBar - 770.0f}, {1000.0f, 1300.0f})->GetNode();
    auto* grid = items->AddComponent<engine::ui::GridLayoutGroup>();
    // Three cells fit across, 3 * 300 + 2 * 30 = 960 of 1000 units, and four down, 4 * 300 + 3 *
    // 30 = 1290 of 1300.
    grid->SetCellSize({300.0f, 300.0f});
    grid->SetSpacing({30.0f, 30.0f});
    screen->elementsParent.Reset(items);
    // The item must be made before the selection frame, which takes the grid's first child as its
    // parent.
    BuildPaintItem(items, resources);
    // The frame starts on the first item, so that it never stands alone when nothing of a tab is worn.
    engine::ui::Image* frame = Picture("ElementSelector", items->GetChild(0), {0, 0}, {310.0f, 310.0f}, kFrame);
    // The frame lies over the item it marks, so it must let touches through to the item and its
    // buttons.
    frame->SetRaycastTarget(false);
    screen->elementSelector.Reset(frame->GetNode());
}

}  // namespace

// A stored builder receives only the root node, so each one carries a pointer to the resources for
// loading sprites. The Resources object must therefore outlive every call of these builders.
void RegisterShopTemplates(engine::Resources& resources) {
    engine::Resources* shared = &resources;
    resources.RegisterTemplate("Screens/TankShopWindow", [shared](Node& root) { BuildTankShopWindow(root, *shared); });
    resources.RegisterTemplate("Screens/TechnoWindow", [shared](Node& root) { BuildTechnoWindow(root, *shared); });
    resources.RegisterTemplate("Screens/CamouflagesShopWindow",
                               [shared](Node& root) { BuildCamouflagesShopWindow(root, *shared); });
}

}  // namespace Korvalde::Content
