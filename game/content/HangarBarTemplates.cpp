/*
 * Builds the bars of the hangar: the top bar, the bottom bar and the two side bars, each as a node
 * tree with its bar component. The buttons call methods of that component, and the parts that
 * change later are stored in its references. The side bars are built by functions that serve two
 * uses, as parts of the bottom bar's screen and as screens with a canvas of their own. Positions
 * are counted from the parent's centre on a layout 1080 wide and 1920 high.
 */
#include "game/content/HangarBarTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ChatTemplates.h"
#include "game/content/HangarStatusTemplates.h"
#include "game/content/Palette.h"
#include "game/content/RewardTemplates.h"
#include "game/core/common/LocalizeText.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/bars/HungarRightBar.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/bars/HungarTopBarNameField.h"
#include "game/hangar/chat/HungarChat.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/NameTextField.h"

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

// Beneath the hangar's screens, the top bar over the bottom bar.
constexpr int kBottomBarOrder = 10;
constexpr int kTopBarOrder = 12;

const Color kStrip{0.08f, 0.1f, 0.13f, 0.85f};
const Color kButton{0.22f, 0.3f, 0.38f, 1.0f};
const Color kLineWave{1.0f, 0.9f, 0.3f, 0.45f};
// The sale button of the left bar shares this colour.
const Color kFight{0.8f, 0.35f, 0.1f, 1.0f};

// A button that calls `call` on `target`, with a localised caption when `key` is given.
template <class T, class F>
AnimatedButton* Button(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color,
                       T* target, F call, const std::string& key = {}, int fontSize = 36) {
    // The target is the bar component that the click acts on, so it has to exist before its
    // buttons are made.
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, position, size, color);
    button->OnClick.AddKeptListener(target, call);
    // The caption is 16 units narrower and 10 lower than the button: 164 by 170 on one of 180 by
    // 180.
    if (!key.empty())
        Korvalde::UI::Layout::Caption("Caption", button->GetNode(), {0.0f, 0.0f}, {size.x - 16.0f, size.y - 10.0f},
                                      fontSize, key);
    return button;
}

// A red circle in the corner of a button, with a count when `text` is asked for.
Node* Badge(const std::string& name, Node* button, const Color& color, engine::ui::Text** text = nullptr) {
    // The caller picks the colour, such as green for a delivery. On a bottom bar button of 180 by
    // 160 the badge reaches from 42 to 98 across, 8 units past the right edge.
    Node* badge = Picture(name, button, {70.0f, 45.0f}, {56.0f, 56.0f}, color, false)->GetNode();
    // The count is written back through the pointer, so a caller may read it only after this call
    // returns.
    if (text) *text = Label("Count", badge, {0.0f, 0.0f}, {56.0f, 56.0f}, 32);
    // Badges start hidden; the caller stores the returned node, through which it can be shown.
    badge->SetActive(false);
    return badge;
}

// ---- side bars ----

HungarLeftBar* BuildLeftBar(Node& root) {
    // The bar reaches from -540 to -340, flush with the left edge of the layout. Its buttons span
    // 30 to 210 and -200 to -20, so 50 units stay free between them.
    Node* bar = Centred("HungarLeftBar", &root, {-440.0f, 200.0f}, {200.0f, 500.0f})->GetNode();
    Fading(*bar);
    auto* left = bar->AddComponent<HungarLeftBar>();
    AnimatedButton* premium = Button(
        "PremButton", bar, {0.0f, 120.0f}, {180.0f, 180.0f}, Palette::Gold, left,
        [](HungarLeftBar& b) { b.PremiumShop(); }, "hangar_premium", 30);
    // The crown over the caption, which moves down to make room for it.
    if (Node* caption = premium->GetNode()->Find("Caption")) {
        // The caption keeps its width of 164 and shrinks to 50 high, from -80 to -30. The icon
        // below is centred at 20 and 100 high, so its lower edge meets the caption at -30.
        auto& rect = engine::ui::RectTransform::Of(*caption);
        rect.SetAnchoredPosition({0.0f, -55.0f});
        rect.SetSizeDelta({rect.SizeDelta().x, 50.0f});
    }
    Korvalde::UI::Layout::Icon("Icon", premium->GetNode(), {0.0f, 20.0f}, {100.0f, 100.0f}, "icon_premium",
                               Palette::Gold);
    // The premium tutorial's pulse round the button, off until the tutorial points there.
    Picture("PremiumButtonWave", premium->GetNode(), {0.0f, 0.0f}, {210.0f, 210.0f}, kLineWave, false)
        ->GetNode()
        ->SetActive(false);
    left->premButton.Reset(premium->GetNode());
    // The tree starts with the premium button hidden, and the reference kept above still reaches
    // it for showing. The sale button below is treated the same way.
    left->premButton->SetActive(false);
    AnimatedButton* sale = Button(
        "SaleButton", bar, {0.0f, -110.0f}, {180.0f, 180.0f}, kFight, left, [](HungarLeftBar& b) { b.SalePopup(); },
        "hangar_sale", 30);
    left->saleButton.Reset(sale->GetNode());
    // The timer is a child of the sale button, so it appears and disappears with it.
    left->saleButtonTimer.Reset(Label("Timer", sale->GetNode(), {0.0f, -60.0f}, {170.0f, 44.0f}, 30));
    sale->GetNode()->SetActive(false);
    return left;
}

HungarRightBar* BuildRightBar(Node& root) {
    Node* bar = Centred("HungarRightBar", &root, {440.0f, 200.0f}, {200.0f, 500.0f})->GetNode();
    auto* right = bar->AddComponent<HungarRightBar>();
    Button(
        "ChatButton", bar, {0.0f, 120.0f}, {180.0f, 180.0f}, kButton, right,
        [](HungarRightBar& b) { b.ShowHideChat(); }, "hangar_chat", 30);
    Button(
        "ClanButton", bar, {0.0f, -110.0f}, {180.0f, 180.0f}, kButton, right, [](HungarRightBar& b) { b.ShowClan(); },
        "hangar_clan", 30);
    // The chat panel hangs on the root and not on the bar, so the bar's box of 200 by 500 does not
    // place it and hiding the bar node does not hide it. Being added later, it draws over the
    // bar's buttons.
    right->chatWindow.Reset(BuildChatPanel(&root));
    return right;
}

// The standalone screen needs the canvas made here; inside the bottom bar the same tree uses that
// bar's canvas.
void BuildLeftBarScreen(Node& root) {
    ScreenRoot(root, kBottomBarOrder);
    BuildLeftBar(root);
}

void BuildRightBarScreen(Node& root) {
    ScreenRoot(root, kBottomBarOrder);
    BuildRightBar(root);
}

// ---- bottom bar ----

void BuildBottomBar(Node& root) {
    ScreenRoot(root, kBottomBarOrder);
    Fading(root);
    auto* bar = root.AddComponent<HungarBottomBar>();
    // Centred at -850 and 220 high, the strip runs from -960 to -740, down to the bottom edge of
    // the layout.
    Node* strip = Picture("Strip", &root, {0.0f, -850.0f}, {1080.0f, 220.0f}, kStrip)->GetNode();
    struct Entry {
        const char* name;
        const char* key;
        void (HungarBottomBar::*call)();
        float x;
        float y;
        const Color* color;
    };
    // The lower five stand 210 apart and are 180 wide, which leaves gaps of 30. The fight button
    // is 230 above the strip's centre and 150 high, so it starts at 155, clear of the strip's top
    // at 110.
    const Entry entries[] = {
        {"GarageButton", "hangar_garage", &HungarBottomBar::Garage, -420.0f, 0.0f, &kButton},
        {"TechnoButton", "hangar_techno", &HungarBottomBar::Techno, -210.0f, 0.0f, &kButton},
        {"CamouflagesButton", "hangar_camouflages", &HungarBottomBar::Camouflages, 0.0f, 0.0f, &kButton},
        {"LeagueButton", "hangar_league", &HungarBottomBar::League, 210.0f, 0.0f, &kButton},
        {"CardsButton", "hangar_cards", &HungarBottomBar::Cards, 420.0f, 0.0f, &kButton},
        {"FightButton", "hangar_fight", &HungarBottomBar::Fight, 0.0f, 230.0f, &kFight},
    };
    for (const Entry& entry : entries) {
        // The method marks the fight entry, so renaming the node does not change its size, font or
        // pulse.
        const bool fight = entry.call == &HungarBottomBar::Fight;
        // The member pointer is copied into the lambda because the table is local to this
        // function; a reference to the entry would dangle once the screen is built.
        AnimatedButton* button = Button(
            entry.name, strip, {entry.x, entry.y}, fight ? Vector2{420.0f, 150.0f} : Vector2{180.0f, 160.0f},
            *entry.color, bar, [call = entry.call](HungarBottomBar& b) { (b.*call)(); }, entry.key, fight ? 56 : 26);
        // The list follows the table's order, with the garage at index 0 and the fight button at
        // 5, so reordering the entries moves the indexes too.
        bar->Buttons.emplace_back(button);
        engine::ui::Text* count = nullptr;
        if (entry.call == &HungarBottomBar::Garage) {
            bar->tanksWarningAvaible.Reset(Badge("TanksWarning", button->GetNode(), Palette::Red, &count));
            bar->tanksWarningAvaibleText.Reset(count);
        } else if (entry.call == &HungarBottomBar::Techno) {
            bar->technoWarningAvaible.Reset(Badge("TechnoWarning", button->GetNode(), Palette::Red, &count));
            bar->technoWarningAvaibleText.Reset(count);
            // Has no count, and takes the same corner as the red badge. Added later, it covers the
            // red one when both are shown.
            bar->technoWarningDelivered.Reset(Badge("TechnoDelivered", button->GetNode(), Palette::Green));
        } else if (entry.call == &HungarBottomBar::League) {
            BuildLeagueButton(button->GetNode());
        } else if (fight) {
            // The hangar tutorial's pulse round the fight button, off until the tutorial points there.
            Picture("ButtonLineWave", button->GetNode(), {0.0f, 0.0f}, {460.0f, 190.0f}, kLineWave, false)
                ->GetNode()
                ->SetActive(false);
        }
    }
    // These are trees of their own under this root, separate from any built by the side bar
    // screens, and this bar refers to its own pair.
    bar->leftBar.Reset(BuildLeftBar(root));
    bar->rightBar.Reset(BuildRightBar(root));
}

// ---- top bar ----

HungarTopBarNameField* BuildNameField(Node* parent, HungarTopBar* bar) {
    Node* field =
        Picture("PlayerName", parent, {-100.0f, 40.0f}, {380.0f, 110.0f}, {0.0f, 0.0f, 0.0f, 0.4f})->GetNode();
    // The whole field acts as the button, so a tap on the name or the status opens the player's
    // info.
    field->AddComponent<AnimatedButton>()->OnClick.AddKeptListener(bar, [](HungarTopBar& b) { b.PlayerInfo(); });
    auto* nameField = field->AddComponent<HungarTopBarNameField>();
    engine::ui::Text* name = Label("Name", field, {0.0f, 22.0f}, {290.0f, 54.0f}, 40);
    // The component goes on the label's own node, and the field refers to that component and not
    // to the plain text.
    nameField->name.Reset(name->GetNode()->AddComponent<NameTextField>());
    nameField->premiumStatusText.Reset(Label("PremiumStatus", field, {0.0f, -28.0f}, {290.0f, 44.0f}, 30));
    nameField->premiumStatusText->SetColor(nameField->statusNormalColor);
    nameField->crown.Reset(Picture("Crown", field, {-160.0f, 22.0f}, {44.0f, 44.0f}, Palette::Gold, false)->GetNode());
    nameField->crown->SetActive(false);
    // Starts in the offline colour, so the player is not shown as online before a status is known.
    nameField->onlineStatus.Reset(
        Picture("OnlineStatus", field, {165.0f, 22.0f}, {28.0f, 28.0f}, nameField->offlineStatusColor, false));
    return nameField;
}

void BuildTopBar(Node& root) {
    ScreenRoot(root, kTopBarOrder);
    auto* bar = root.AddComponent<HungarTopBar>();
    // Centred at 800 and 320 high, the strip runs from 640 to 960, up to the top edge of the
    // layout.
    Node* strip = Picture("Strip", &root, {0.0f, 800.0f}, {1080.0f, 320.0f}, kStrip)->GetNode();
    // The one button here that the bar keeps a reference to; the other three need just their
    // listeners. Those stand 140 apart and are 130 wide, leaving gaps of 10.
    bar->BackButton.Reset(Button(
        "BackButton", strip, {-460.0f, 80.0f}, {130.0f, 120.0f}, kButton, bar, [](HungarTopBar& b) { b.Back(); },
        "hangar_back", 30));
    Button(
        "SettingsButton", strip, {460.0f, 80.0f}, {130.0f, 120.0f}, kButton, bar, [](HungarTopBar& b) { b.Settings(); },
        "hangar_settings", 20);
    Button(
        "LeaderboardButton", strip, {320.0f, 80.0f}, {130.0f, 120.0f}, kButton, bar,
        [](HungarTopBar& b) { b.Leaderboard(); }, "hangar_league", 24);
    Button(
        "ShopButton", strip, {180.0f, 80.0f}, {130.0f, 120.0f}, Palette::Gold, bar, [](HungarTopBar& b) { b.Shop(); },
        "hangar_shop", 24);
    bar->PlayerName.Reset(BuildNameField(strip, bar));
    bar->PlayerRankIcon.Reset(
        Korvalde::UI::Layout::Icon("RankIcon", strip, {-340.0f, 80.0f}, {90.0f, 90.0f}, "rank_private", Palette::Gold));
    bar->LevelText.Reset(Label("LevelText", strip, {-340.0f, 10.0f}, {140.0f, 44.0f}, 32));
    Picture("ExpBack", strip, {-60.0f, -30.0f}, {460.0f, 18.0f}, {0.0f, 0.0f, 0.0f, 0.5f}, false);
    // Has the same place and size as the back and must come after it to be seen.
    bar->ExpFill.Reset(Picture("ExpFill", strip, {-60.0f, -30.0f}, {460.0f, 18.0f}, Palette::Experience, false));
    // Starts empty, so no progress shows before the bar sets the player's experience.
    bar->ExpFill->SetFillAmount(0.0f);
    BuildUpperIndicator(strip, PlayerInfo::Param::Money, {-330.0f, -100.0f});
    BuildUpperIndicator(strip, PlayerInfo::Param::PremiumMoney, {0.0f, -100.0f});
    BuildFuelGauge(strip, {330.0f, -100.0f});
}

}  // namespace

// Makes a node fade in and out by alpha in place of sliding from a side. It stands outside the
// unnamed namespace so that other files can use it, and returns the animator so that a caller can
// adjust it.
ElementAnimator* Fading(Node& node) {
    auto* animator = node.AddComponent<ElementAnimator>();
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    // The time for showing alone is set; hiding keeps the animator's default.
    animator->ShowTime = 0.3f;
    return animator;
}

// The builders are passed as functions, each taking the root node it is to fill. The side bars are
// registered through their screen versions, because the plain builders add no canvas.
void RegisterHangarBarTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Screens/HungarTopBar", BuildTopBar);
    resources.RegisterTemplate("Screens/HungarBottomBar", BuildBottomBar);
    resources.RegisterTemplate("Screens/HungarLeftBar", BuildLeftBarScreen);
    resources.RegisterTemplate("Screens/HungarRightBar", BuildRightBarScreen);
}

}  // namespace Korvalde::Content
