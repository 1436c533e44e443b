/*
 * Builds the three full-screen battle windows, for the result, the weekly league and the pause,
 * each registered as a template. Every builder starts with WindowRoot, which makes the canvas, the
 * touch-blocking shade and the show and hide animation, then fills a central panel and hands its
 * texts, nodes and animators to the window's fields. In the result window the animated component
 * is the window itself, while the other two add a plain ElementAnimator and put the window
 * component beside it. Button clicks are tied to window methods while building, so the windows
 * need no wiring afterwards.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/GameWonRewardField.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/GameWonWindowMedals.h"
#include "game/battle/display/PauseWindow.h"
#include "game/battle/display/WeekLeagueWindow.h"
#include "game/content/AnimatedVisibility.h"
#include "game/content/FightUiParts.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/LeaderboardPlayer.h"
#include "game/shared/NameTextField.h"

#include <string>
#include <vector>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Stretched;
using Align = engine::ui::TextAnchor;

// Above the scoreboard (60), under the message boxes.
constexpr int kPauseOrder = 62;
// The result window draws over the pause window, and the league window over both.
constexpr int kResultOrder = 64;
constexpr int kLeagueOrder = 66;

const Color kMuted{0.75f, 0.78f, 0.82f, 1.0f};

engine::ui::Image* Picture(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    return Korvalde::UI::Layout::Picture(name, parent, position, size, color, false);
}

// Takes a text key where Label takes none. The colour is set after the shared helper has made the
// caption, so it replaces whatever colour that helper gave it.
engine::ui::Text* Caption(const std::string& name, Node* parent, Vector2 position, Vector2 size, int fontSize,
                          const std::string& key, const Color& color = Color::White()) {
    engine::ui::Text* text = Korvalde::UI::Layout::Caption(name, parent, position, size, fontSize, key);
    text->SetColor(color);
    return text;
}

// The window's whole-screen root, its own show and hide animator being the window.
template <class T>
T* WindowRoot(Node& root, int order, float showTime) {
    // T has to offer the show and hide types and times set below, either by being an
    // ElementAnimator or by having the same fields. The shade is created before any panel, so it
    // lies beneath everything the caller adds.
    Korvalde::UI::Layout::ScreenRoot(root, order);
    // The shade keeps touches from the battle display beneath.
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    auto* window = root.AddComponent<T>();
    window->ShowType = ElementAnimator::HideSideType::Scale;
    window->HideType = ElementAnimator::HideSideType::Scale;
    window->ShowTime = showTime;
    window->HideTime = showTime;
    return window;
}

AnimatedButton* Button(const std::string& name, Node* parent, Vector2 position, Vector2 size, const std::string& key,
                       const Color& color) {
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, position, size, color);
    // The caption is 30 narrower and 20 lower than the button, which leaves margins of 15 and 10:
    // a button of 560 by 130 holds a caption area of 530 by 110.
    Caption("Text", button->GetNode(), {0.0f, 0.0f}, {size.x - 30.0f, size.y - 20.0f}, 44, key);
    return button;
}

// An animator whose states are only names: what they show is the template's look, which stays as it is.
constexpr const char* Shown = AnimatedVisibility::ShowEvent;
constexpr const char* Hidden = AnimatedVisibility::HideEvent;

// Each name becomes a state with one clip of the same name and no events, so code can play a state
// and follow its progress while nothing on screen is altered by the clip.
engine::Animator* NamedStates(Node* node, const std::vector<std::string>& states) {
    engine::AnimatorController controller;
    for (const std::string& state : states)
        controller.states.push_back({state, {engine::AnimationClip{state, 0.5f, false, {}}}, 1.0f});
    auto* animator = node->AddComponent<engine::Animator>(std::move(controller));
    // Real time keeps the states running when game time is slowed or stopped.
    animator->SetUpdateMode(engine::UpdateMode::RealTime);
    return animator;
}

// ---- the result window ----

// An icon square and its count, one row of a reward field.
Node* RewardRow(const std::string& name, Node* field, float y, const char* sprite, const Color& iconColor,
                engine::Ref<engine::ui::Text>& text) {
    // Hands back two things at once: the row as the return value, so that it can be shown or
    // hidden whole, and its number label through the text reference.
    Node* row = Centred(name, field, {0.0f, y}, {380.0f, 80.0f})->GetNode();
    // The icon ends at -110 and the text starts at -100, so the number begins 10 to the right of
    // the icon and runs on to 180, inside the row's edge at 190.
    Korvalde::UI::Layout::Icon("Icon", row, {-140.0f, 0.0f}, {60.0f, 60.0f}, sprite, iconColor);
    text.Reset(Label("Text", row, {40.0f, 0.0f}, {280.0f, 76.0f}, 54, Align::MiddleLeft));
    return row;
}

// Used for all three reward choices, which differ only in place, heading, button and colour. The
// colour given tints both the heading and the button.
GameWonRewardField* RewardField(const std::string& name, Node* parent, Vector2 position, const std::string& headKey,
                                const std::string& buttonName, const std::string& buttonKey, const Color& color) {
    Node* node = Centred(name, parent, position, {440.0f, 640.0f})->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor(Palette::RowTint);
    auto* field = node->AddComponent<GameWonRewardField>();
    Caption("Head", node, {0.0f, 260.0f}, {420.0f, 80.0f}, 42, headKey, color);
    // The rows stand at 160, 70 and -20, a step of 90 for a height of 80, so there is a gap of 10
    // between them.
    field->RewardMoney.Reset(
        RewardRow("RewardMoney", node, 160.0f, "coin_money", Palette::Silver, field->RewardMoneyText));
    field->RewardCrystal.Reset(
        RewardRow("RewardCrystal", node, 70.0f, "coin_crystal", Palette::Crystal, field->RewardCrystalText));
    field->RewardExp.Reset(
        RewardRow("RewardExp", node, -20.0f, "icon_experience", Palette::Experience, field->RewardExpText));
    Node* bonus = Centred("Bonus", node, {0.0f, -120.0f}, {300.0f, 70.0f})->GetNode();
    bonus->AddComponent<engine::ui::Image>()->SetColor({1.0f, 0.8f, 0.2f, 0.25f});
    field->BonusText.Reset(Label("BonusText", bonus, {0.0f, 0.0f}, {280.0f, 66.0f}, 46));
    field->BonusText->SetColor(Palette::Gold);
    field->BonusAnimator.Reset(NamedStates(bonus, {GameWonRewardField::BonusState}));
    // The bonus shows with its state.
    bonus->SetActive(false);
    // The button is not kept in a field of the reward. BuildGameWonWindow finds it by searching
    // the children, so this must stay the only AnimatedButton inside.
    Button(buttonName, node, {0.0f, -240.0f}, {380.0f, 110.0f}, buttonKey, color);
    return field;
}

// Returns only the value label, since the caption never changes after this. The text key also
// serves as the name of the block's node.
engine::ui::Text* Statistic(Node* parent, Vector2 position, const std::string& key) {
    Node* block = Centred(key, parent, position, {440.0f, 120.0f})->GetNode();
    Caption("Label", block, {0.0f, 28.0f}, {440.0f, 56.0f}, 34, key, kMuted);
    return Label("Value", block, {0.0f, -30.0f}, {440.0f, 64.0f}, 54);
}

void BuildGameWonWindow(Node& root) {
    auto* window = WindowRoot<GameWonWindow>(root, kResultOrder, 0.4f);
    Node* panel = Centred("Panel", &root, {0.0f, 0.0f}, {1000.0f, 1760.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::BattleWindow);

    // Both titles occupy the same place, so they are alternatives. The window keeps the title
    // nodes, not their texts, which is enough to switch either of them on or off.
    window->WonTitle.Reset(
        Caption("WonTitle", panel, {0.0f, 790.0f}, {940.0f, 130.0f}, 96, "victory", Palette::Gold)->GetNode());
    window->LoseTitle.Reset(
        Caption("LoseTitle", panel, {0.0f, 790.0f}, {940.0f, 130.0f}, 96, "defeat", Palette::Red)->GetNode());

    Node* token = Centred("TokenField", panel, {0.0f, 650.0f}, {400.0f, 110.0f})->GetNode();
    Korvalde::UI::Layout::Icon("TokenIcon", token, {-70.0f, 0.0f}, {90.0f, 90.0f}, "icon_token", Palette::Gold);
    window->TokenCount.Reset(Label("TokenCount", token, {70.0f, 0.0f}, {160.0f, 100.0f}, 64, Align::MiddleLeft));
    // The field shows only while its states say so: a defeat never plays them and shows no empty token square.
    engine::AnimatorController states;
    // The show event fires at 0, as soon as the state begins, and the hide event of the second
    // state at 0.5, the end of its clip. The tokens therefore appear at once but stay visible for
    // the whole length of the hide state.
    states.states.push_back(
        {"GameWonTokenShow2", {engine::AnimationClip{"GameWonTokenShow2", 0.5f, false, {{0.0f, Shown}}}}, 1.0f});
    states.states.push_back(
        {"GameWonTokenHide2", {engine::AnimationClip{"GameWonTokenHide2", 0.5f, false, {{0.5f, Hidden}}}}, 1.0f});
    auto* tokenStates = token->AddComponent<engine::Animator>(std::move(states));
    tokenStates->SetUpdateMode(engine::UpdateMode::RealTime);
    // Sits on the same node as the animator, whose clips carry the show and hide events it is
    // named for in the constants above.
    token->AddComponent<AnimatedVisibility>();
    window->TokenField.Reset(tokenStates);

    Node* statistics = Centred("Statistics", panel, {0.0f, 430.0f}, {940.0f, 280.0f})->GetNode();
    // Four blocks in two columns: each is 440 wide around -235 or 235, which leaves 30 between the
    // columns, and 120 tall around 70 or -70, which leaves 20 between the lines.
    window->KillCount.Reset(Statistic(statistics, {-235.0f, 70.0f}, "kills"));
    window->DeathCount.Reset(Statistic(statistics, {235.0f, 70.0f}, "deaths"));
    window->AccuracyCount.Reset(Statistic(statistics, {-235.0f, -70.0f}, "accuracy"));
    window->SniperHitCount.Reset(Statistic(statistics, {235.0f, -70.0f}, "sniper_hits"));

    auto* grid = Centred("Medals", panel, {0.0f, 210.0f}, {940.0f, 100.0f});
    // Keeps the visible medals centred however many there are. The layout does not resize them, so
    // four icons of 90 with three gaps of 12 take 396 of the 940 available.
    auto* layout = grid->GetNode()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetChildAlignment(Align::MiddleCenter);
    layout->SetSpacing(12.0f);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    auto* medals = grid->GetNode()->AddComponent<GameWonWindowMedals>();
    const Color medalColors[] = {Palette::Gold, Palette::Silver, Palette::Crystal, Palette::Red};
    // The bound has to match the number of entries in medalColors, which is indexed by i.
    for (int i = 0; i < 4; ++i) {
        Node* icon = Centred("Medal" + std::to_string(i), grid->GetNode(), {0.0f, 0.0f}, {90.0f, 90.0f})->GetNode();
        // The window puts each medal's own picture here.
        Korvalde::UI::Layout::Icon("Icon", icon, {0.0f, 0.0f}, {90.0f, 90.0f}, "Medal_Experience", medalColors[i]);
        // Every medal starts hidden, and the list below keeps them in the order in which the
        // layout places them, from Medal0 to Medal3.
        icon->SetActive(false);
        medals->Pull.emplace_back(icon);
    }
    window->Medals.Reset(medals);

    // The left and right rewards stand side by side, covering -460 to -20 and 20 to 460. The
    // premium one covers -220 to 220 and so overlaps both, which makes it a replacement for the
    // pair and not a third choice next to them.
    window->LeftReward.Reset(
        RewardField("LeftReward", panel, {-240.0f, -400.0f}, "reward", "NoBonusButton", "take_reward", Palette::Green));
    window->RightReward.Reset(RewardField("RightReward", panel, {240.0f, -400.0f}, "reward_x5", "WithBonusButton",
                                          "watch_video", Palette::Blue));
    window->PremiumReward.Reset(RewardField("PremiumReward", panel, {0.0f, -400.0f}, "reward_premium", "PremiumButton",
                                            "take_reward", Palette::Gold));

    // Passing true includes inactive nodes in the search, so the button is found even if its
    // reward is hidden. The result is used without a check, which holds because RewardField puts
    // one button in each field.
    auto buttonOf = [](const engine::Ref<GameWonRewardField>& field) {
        return field->GetNode()->GetComponentInChildren<AnimatedButton>(true);
    };
    // Must come after the three rewards are stored in the window, since the buttons are reached
    // through those fields.
    buttonOf(window->LeftReward)->OnClick.AddKeptListener(window, &GameWonWindow::NoBonus);
    buttonOf(window->RightReward)->OnClick.AddKeptListener(window, &GameWonWindow::WithBonus);
    buttonOf(window->PremiumReward)->OnClick.AddKeptListener(window, &GameWonWindow::GetPremium);
}

// ---- the weekly league window ----

LeaderboardPlayer* LeagueRow(Node* content) {
    Node* node = Centred("Row", content, {0.0f, -35.0f}, {840.0f, 64.0f})->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor(Palette::RowTint);
    auto* row = node->AddComponent<LeaderboardPlayer>();
    // The columns follow one another without overlap: place ends at -325, rank fills -317 to -263,
    // flag -250 to -190, name -180 to 220, and exp 240 to 420, which is the right edge of the row.
    // Widening one means shifting the rest.
    row->place.Reset(Label("place", node, {-370.0f, 0.0f}, {90.0f, 60.0f}, 40));
    row->rank.Reset(
        Korvalde::UI::Layout::Icon("rank", node, {-290.0f, 0.0f}, {54.0f, 54.0f}, "rank_private", Palette::Gold));
    row->flag.Reset(Picture("flag", node, {-220.0f, 0.0f}, {60.0f, 40.0f}, Color::White()));
    row->name.Reset(Label("name", node, {20.0f, 0.0f}, {400.0f, 60.0f}, 38, Align::MiddleLeft));
    row->exp.Reset(Label("exp", node, {330.0f, 0.0f}, {180.0f, 60.0f}, 40, Align::MiddleRight));
    row->exp->SetColor(Palette::Experience);
    return row;
}

void BuildWeekLeagueWindow(Node& root) {
    // The returned animator is not passed on here; the league window is added to the same root and
    // so shares its node.
    WindowRoot<ElementAnimator>(root, kLeagueOrder, 0.3f);
    auto* window = root.AddComponent<FightUI::WeekLeagueWindow>();
    Node* panel = Centred("Panel", &root, {0.0f, 0.0f}, {920.0f, 1300.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::BattleWindow);
    Caption("Title", panel, {0.0f, 580.0f}, {880.0f, 110.0f}, 70, "week_league", Palette::Gold);

    auto* viewport = Centred("Viewport", panel, {0.0f, -50.0f}, {860.0f, 1080.0f});
    auto* content = RectTransform::Create("Content", viewport->GetNode());
    // Anchored and pivoted at its top, so extra height extends the list downwards and an offset of
    // 0 shows it from the first row.
    content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // Room for a single row of 64 with 6 to spare; a longer list needs more height than this.
    content->SetSizeDelta({860.0f, 70.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    window->viewport.Reset(viewport);
    window->content.Reset(content);
    window->baseRow.Reset(LeagueRow(content->GetNode()));
    // The same tint LeagueRow gives its background, so a row set back to the default looks as it
    // did when built.
    window->defaultFieldColor = Palette::RowTint;
    window->playerFieldColor = {1.0f, 0.8f, 0.2f, 0.35f};
    // A child of the panel and not of the scrolled content, so it does not move with the rows by
    // itself. It is created last and draws over them, and at 852 by 70 it stands out from a row of
    // 840 by 64 by 6 at each side and 3 above and below.
    Node* border = Picture("PlayerBorder", panel, {0.0f, 0.0f}, {852.0f, 70.0f}, {1.0f, 0.85f, 0.2f, 0.3f})->GetNode();
    border->SetActive(false);
    window->playerBorder.Reset(border);
}

// ---- the pause window ----

void BuildPauseWindow(Node& root) {
    // Unlike the league window, this one is given its animator explicitly through a field, so the
    // two components on the root are tied together here.
    auto* animator = WindowRoot<ElementAnimator>(root, kPauseOrder, 0.3f);
    auto* window = root.AddComponent<PauseWindow>();
    window->animator.Reset(animator);
    Node* panel = Centred("Panel", &root, {0.0f, 0.0f}, {820.0f, 1100.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::BattleWindow);
    window->HeadTextl.Reset(Caption("HeadTextl", panel, {0.0f, 440.0f}, {760.0f, 120.0f}, 84, "pause"));

    const Vector2 size{560.0f, 130.0f};
    // The four buttons stand 160 apart, at 220, 60, -100 and -260. With a height of 130 that
    // leaves gaps of 30, and a further button needs another step of 160.
    Button("PlayButton", panel, {0.0f, 220.0f}, size, "continue", Palette::Green)
        ->OnClick.AddKeptListener(window, &PauseWindow::Play);
    Button("RetryButton", panel, {0.0f, 60.0f}, size, "retry", Palette::Blue)
        ->OnClick.AddKeptListener(window, &PauseWindow::Retry);
    Button("HomeButton", panel, {0.0f, -100.0f}, size, "home", Palette::Blue)
        ->OnClick.AddKeptListener(window, &PauseWindow::Home);
    Button("QualityButton", panel, {0.0f, -260.0f}, size, "quality", {0.35f, 0.38f, 0.42f, 1.0f})
        ->OnClick.AddKeptListener(window, &PauseWindow::ShowQuality);

    window->TestObject.Reset(Centred("TestObject", panel, {0.0f, -440.0f}, {400.0f, 80.0f})->GetNode());
    Node* botParams = Centred("TestBotParams", panel, {0.0f, -500.0f}, {760.0f, 60.0f})->GetNode();
    window->testBotParams.Reset(Label("testBotParams", botParams, {0.0f, 0.0f}, {760.0f, 60.0f}, 28));
}

}  // namespace

// The names come from constants of the window classes, so code that loads a window by the same
// constant cannot drift away from the registration.
void RegisterBattleWindowTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(GameWonWindow::TemplateName, BuildGameWonWindow);
    resources.RegisterTemplate(FightUI::WeekLeagueWindow::TemplateName, BuildWeekLeagueWindow);
    resources.RegisterTemplate(PauseWindow::TemplateName, BuildPauseWindow);
}

}  // namespace Korvalde::Content
