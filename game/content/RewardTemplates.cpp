/*
 * Builds the hangar's reward displays in code: the window that shows a gain, the layer of icons
 * that fly across the hangar, and the window with a league's weekly result. Each of these builders
 * is registered under the template name of its component, adds that component to the root and
 * fills its references with the parts it creates. The league button is different: its function is
 * called directly and adds parts to a button that already exists.
 */
#include "game/content/RewardTemplates.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/HangarBarTemplates.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/hangar/league/LeagueButton.h"
#include "game/hangar/league/LeagueRewardWindow.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/rewards/MoneyMoveToAnimation.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"

#include <string>
#include <vector>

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
using Korvalde::UI::Layout::Stretched;

// Over the shops and the level-up window, under the notices; the flying icons over everything of the hangar.
constexpr int kRewardWindowOrder = 137;
// Higher than the reward windows, so icons can fly across one that is still open.
constexpr int kFlyingIconsOrder = 150;
// How many icons can fly at once: a burst of the reward window and a few single flights.
constexpr int kFlyingIcons = 16;
// The glow turns up over the first part of the light clip.
constexpr float kLightClipLength = 1.2f;
// Both clips of the league window, the failed and the risen one, have this length.
constexpr float kLeagueClipLength = 0.6f;

const Color kPlace{0.12f, 0.14f, 0.17f, 1.0f};

// Loads a sprite for a window to hold, where Icon would also make a node to show it.
std::shared_ptr<const engine::Sprite> Sprite(const char* name) {
    return engine::Resources::Get().LoadSprite(name);
}

// ---- reward window ----

void BuildMoneyGainWindow(Node& root) {
    ScreenRoot(root, kRewardWindowOrder);
    // The whole window, its shade included, fades in and out, so its hide takes everything with it.
    Fading(root);
    // The component is added to the root after Fading, so the window and its fade share one node.
    auto* window = root.AddComponent<MoneyGainWindow>();
    Picture("Shade", &root, {0.0f, 0.0f}, {1080.0f, 1920.0f}, Palette::Shade);
    Node* body = Centred("Body", &root, {0.0f, 0.0f}, {1080.0f, 1920.0f})->GetNode();

    // The glow is the first child of the body, so the big icon made later at the same centre draws
    // over it. At 760 against 320 it shows 220 units beyond the icon on each side.
    engine::ui::Image* light = Icon("Light", body, {0.0f, 120.0f}, {760.0f, 760.0f}, "light_yellow", Palette::Gold);
    window->Light.Reset(light);
    window->LightAnimation.Reset(light->GetNode()->AddComponent<engine::LegacyAnimation>(
        std::vector<engine::AnimationClip>{{MoneyGainWindow::LightClip, kLightClipLength, false, {}}}));
    // Without this the clip could start by itself as soon as the node becomes active; the window
    // is to start it when it shows a reward.
    window->LightAnimation->SetPlayAutomatically(false);
    // Both glows are loaded ahead, so the window can change colour by swapping the sprite of one
    // image.
    window->BlueLight = Sprite("light_blue");
    window->YellowLight = Sprite("light_yellow");

    window->BigIcon.Reset(Icon("BigIcon", body, {0.0f, 120.0f}, {320.0f, 320.0f}, "coin_money", Palette::Silver));
    // Gives the icon to use for each kind of gain. A parameter missing from this table has no
    // default sprite here, so a new currency needs its own entry.
    window->Defaults = {
        {PlayerInfo::Param::Money, Sprite("coin_money")},
        {PlayerInfo::Param::PremiumMoney, Sprite("coin_crystal")},
        {PlayerInfo::Param::Fuel, Sprite("icon_fuel")},
        {PlayerInfo::Param::Experience, Sprite("icon_experience")},
        {PlayerInfo::Param::DeathmatchToken, Sprite("icon_token")},
    };
    Caption("Title", body, {0.0f, 520.0f}, {900.0f, 110.0f}, 72, "reward");
    // The strip holds a small icon and the count side by side: the icon ends at x -150 and the
    // text begins at -130, so long numbers do not run under it.
    Node* amount = Centred("Amount", body, {0.0f, -200.0f}, {600.0f, 130.0f})->GetNode();
    amount->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    window->SmallIcon.Reset(
        Icon("SmallIcon", amount, {-200.0f, 0.0f}, {100.0f, 100.0f}, "coin_money", Palette::Silver));
    window->CountText.Reset(Label("CountText", amount, {60.0f, 0.0f}, {380.0f, 120.0f}, 84));
}

// ---- flying icons ----

void BuildMoneyMoveToAnimation(Node& root) {
    ScreenRoot(root, kFlyingIconsOrder);
    auto* overlay = root.AddComponent<MoneyMoveToAnimation>();
    // All the icons are made up front as a fixed pool, named Icon0 to Icon15, so a flight needs no
    // new nodes.
    for (int i = 0; i < kFlyingIcons; ++i) {
        engine::ui::Image* image =
            Icon("Icon" + std::to_string(i), &root, {0.0f, 0.0f}, {120.0f, 120.0f}, "coin_money", Palette::Silver);
        // An icon stays hidden until it is needed; otherwise all sixteen would lie in a pile at
        // the centre of the screen.
        image->GetNode()->SetActive(false);
        overlay->Images.emplace_back(image);
    }
}

// ---- league reward window ----

// A currency's row: its icon and its count.
Node* RewardRow(const std::string& name, Node* parent, float y, const char* sprite, const Color& fallback,
                engine::Ref<engine::ui::Text>& text) {
    // The count is a child of the icon, so hiding the returned node hides the whole row. Its
    // position is relative to the icon: 200 there is 80 in the parent, which starts the text 15
    // units right of the icon's edge.
    Node* icon = Icon(name, parent, {-120.0f, y}, {110.0f, 110.0f}, sprite, fallback)->GetNode();
    text.Reset(Label("Count", icon, {200.0f, 0.0f}, {260.0f, 100.0f}, 64, engine::ui::TextAnchor::MiddleLeft));
    return icon;
}

// Builds a single window for both outcomes of the week. The head sprites, the league icons and the
// two text blocks for each outcome are all prepared here, and the component chooses among them.
void BuildLeagueRewardWindow(Node& root) {
    ScreenRoot(root, kRewardWindowOrder);
    Fading(root);
    auto* window = root.AddComponent<LeagueRewardWindow>();
    Picture("Shade", &root, {0.0f, 0.0f}, {1080.0f, 1920.0f}, Palette::Shade);
    Node* body = Centred("Window", &root, {0.0f, 0.0f}, {900.0f, 1100.0f})->GetNode();
    body->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    // The animation is on the body and not on the root, so the clips concern the panel and leave
    // the shade alone.
    window->animation.Reset(body->AddComponent<engine::LegacyAnimation>(
        std::vector<engine::AnimationClip>{{LeagueRewardWindow::FailClip, kLeagueClipLength, false, {}},
                                           {LeagueRewardWindow::UpClip, kLeagueClipLength, false, {}}}));
    window->animation->SetPlayAutomatically(false);

    window->headWon = Sprite("head_won");
    window->headLose = Sprite("head_lose");
    window->windowHead.Reset(Icon("Head", body, {0.0f, 470.0f}, {820.0f, 205.0f}, "head_won", Palette::Green));
    // The title is a child of the head, so it stays in place on it if the head moves or is hidden.
    Caption("Title", window->windowHead->GetNode(), {0.0f, 20.0f}, {640.0f, 90.0f}, 56, "week_league");

    window->leagueIcon.Reset(
        Icon("LeagueIcon", body, {0.0f, 200.0f}, {260.0f, 260.0f}, "league_bronze", Palette::Gold));
    // Lies exactly over the current league's icon and is made after it, so it covers that icon
    // when both are visible.
    window->leagueIconNew.Reset(
        Icon("LeagueIconNew", body, {0.0f, 200.0f}, {260.0f, 260.0f}, "league_silver", Palette::Gold));

    Node* fail = Centred("LeagueFailText", body, {0.0f, -120.0f}, {780.0f, 300.0f})->GetNode();
    Korvalde::UI::Layout::Wrapped(Label("Text", fail, {0.0f, 0.0f}, {780.0f, 300.0f}, 48))
        ->GetNode()
        ->AddComponent<LocalizeText>("league_week_fail", false);
    // The window holds the outer node and not the text, so switching it off removes the whole
    // message.
    window->leagueFailText.Reset(fail);

    // The rewards share their centre with the failure text, so only one of the two blocks can be
    // visible without them overlapping.
    Node* rewards = Centred("LeagueRewards", body, {0.0f, -120.0f}, {780.0f, 360.0f})->GetNode();
    Caption("Head", rewards, {0.0f, 140.0f}, {760.0f, 70.0f}, 44, "league_week_reward", false);
    // Rows at 20 and -120 with icons 110 tall leave a gap of 30. Each call fills the count
    // reference itself, and the returned node becomes the row's handle.
    window->coinIcon.Reset(RewardRow("CoinIcon", rewards, 20.0f, "coin_money", Palette::Silver, window->coinText));
    window->crystalIcon.Reset(
        RewardRow("CrystalIcon", rewards, -120.0f, "coin_crystal", Palette::Crystal, window->crystalText));
    window->leagueRewards.Reset(rewards);

    AnimatedButton* close =
        Korvalde::UI::Layout::Button("CloseButton", body, {0.0f, -440.0f}, {420.0f, 130.0f}, Palette::Green);
    Caption("Caption", close->GetNode(), {0.0f, 0.0f}, {400.0f, 110.0f}, 52, "take_reward");
    // Closing only hides the window, through the fade on the root.
    close->OnClick.AddKeptListener(window, [](LeagueRewardWindow& w) { w.Hide(); });
}

}  // namespace

// Turns an existing button into the league button and returns the new component. A button without
// a child named "Caption" is accepted: the move is skipped and the other parts are still added.
LeagueButton* BuildLeagueButton(Node* button) {
    // The caption moves down under the league icon and the place.
    if (Node* caption = button->Find("Caption")) {
        auto& rect = engine::ui::RectTransform::Of(*caption);
        rect.SetAnchoredPosition({0.0f, -58.0f});
        // Keeps the caption's width and sets only its height. Its top is then at -38, clear of the
        // league icon, which ends at -16.
        rect.SetSizeDelta({rect.SizeDelta().x, 40.0f});
    }
    auto* league = button->AddComponent<LeagueButton>();
    league->icon.Reset(Icon("LeagueIcon", button, {-42.0f, 22.0f}, {76.0f, 76.0f}, "league_bronze", Palette::Gold));
    league->fieldOff.Reset(Picture("FieldOff", button, {42.0f, 22.0f}, {84.0f, 56.0f}, kPlace, false));
    engine::ui::Image* on = Picture("FieldOn", button, {42.0f, 22.0f}, {84.0f, 56.0f}, Color::White(), false);
    // Both plates fill the same rectangle, so one is hidden at the start and the dark one shows
    // first. The place number is made after them and draws over whichever is visible.
    on->GetNode()->SetActive(false);
    league->fieldOn.Reset(on);
    league->place.Reset(Label("Place", button, {42.0f, 22.0f}, {84.0f, 56.0f}, 36));
    return league;
}

// Has to run before any of these windows is requested by its template name.
void RegisterRewardTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(MoneyGainWindow::TemplateName, BuildMoneyGainWindow);
    resources.RegisterTemplate(MoneyMoveToAnimation::TemplateName, BuildMoneyMoveToAnimation);
    resources.RegisterTemplate(LeagueRewardWindow::TemplateName, BuildLeagueRewardWindow);
}

}  // namespace Korvalde::Content
