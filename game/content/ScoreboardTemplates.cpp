/*
 * Builds the scoreboard window in code: a shade, a sliding board with headings, a grid of hidden
 * team and player rows, the marks laid over a row, and the buttons at the foot. The builder hands
 * each part to the DeathmatchStatistics component, which then works through those references.
 * Registration only stores the builder under the window's template name. Rows, headings and the
 * badge share one set of column positions, so a column must be moved through its constant.
 */
#include "game/content/ScoreboardTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/DeathmatchStatisticsElement.h"
#include "game/battle/match/DeathmatchStatisticsTeamElement.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/NameTextField.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Stretched;

// Over the battle display, under the message boxes.
constexpr int kScoreboardOrder = 60;
// The largest mission has 10 participants; two spare rows keep a bigger one listed.
constexpr int kRows = 12;
// The grid, the team rows, the player border and the badge position are also derived from this
// width.
constexpr float kRowWidth = 940.0f;
constexpr float kRowHeight = 80.0f;
// The columns of the numbers, shared by the rows and their headers; the winner's badge sits at the row's right end,
// inside it.
constexpr float kScoreX = 170.0f;
// With a kills and a deaths cell 90 wide, kills covers 235 to 325 and deaths 325 to 415, so the
// two columns touch without overlapping.
constexpr float kKillsX = 280.0f;
constexpr float kDeathsX = 370.0f;
// 940 / 2 - 34 = 436; the badge is 56 wide, so it ends at 464, just inside the row's edge at 470.
constexpr float kBadgeX = kRowWidth / 2.0f - 34.0f;

engine::ui::Image* Picture(const std::string& name, Node* parent, engine::Vector2 position, engine::Vector2 size,
                           const engine::Color& color) {
    return Korvalde::UI::Layout::Picture(name, parent, position, size, color, false);
}

// One kind and one time serve both directions, so a part leaves the way it came.
ElementAnimator* Animator(Node* node, ElementAnimator::HideSideType kind, float time) {
    auto* animator = node->AddComponent<ElementAnimator>();
    animator->ShowType = kind;
    animator->HideType = kind;
    animator->ShowTime = time;
    animator->HideTime = time;
    return animator;
}

// Every button made here gets the same place at the foot of the board and starts hidden. Showing
// two at once would stack them, so the window has to choose one.
AnimatedButton* Button(const std::string& name, Node* parent, const std::string& key, const engine::Color& color) {
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, {0.0f, -740.0f}, {520.0f, 140.0f}, color);
    Node* node = button->GetNode();
    Korvalde::UI::Layout::Caption("Text", node, {0.0f, 0.0f}, {480.0f, 110.0f}, 54, key);
    node->SetActive(false);
    return button;
}

// The position passed for the row is only a start, since the grid's layout group places it. The
// cells run from left to right without overlapping: place -445 to -375, marker to -362, rank icon
// -352 to -288, flag -282 to -218, name -210 to 110, and then the score begins at 110.
DeathmatchStatisticsElement* Row(Node* grid, int index) {
    auto* rect = Centred("Row" + std::to_string(index), grid, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
    Node* node = rect->GetNode();
    auto* background = node->AddComponent<engine::ui::Image>();
    background->SetColor({1.0f, 1.0f, 1.0f, 0.08f});
    background->SetRaycastTarget(false);
    auto* row = node->AddComponent<DeathmatchStatisticsElement>();
    using Align = engine::ui::TextAnchor;
    row->Place.Reset(Label("Place", node, {-410.0f, 0.0f}, {70.0f, 70.0f}, 40));
    row->TeamMarker.Reset(Picture("TeamMarker", node, {-368.0f, 0.0f}, {12.0f, 70.0f}, engine::Color::White()));
    row->RankIcon.Reset(Picture("RankIcon", node, {-320.0f, 0.0f}, {64.0f, 64.0f}, engine::Color::White()));
    row->Flag.Reset(Picture("Flag", node, {-250.0f, 0.0f}, {64.0f, 44.0f}, engine::Color::White()));
    // The row keeps the NameTextField, which sits on the same node as the label it works with.
    row->Name.Reset(Label("Name", node, {-50.0f, 0.0f}, {320.0f, 70.0f}, 40, Align::MiddleLeft)
                        ->GetNode()
                        ->AddComponent<NameTextField>());
    row->Score.Reset(Label("Score", node, {kScoreX, 0.0f}, {120.0f, 70.0f}, 40));
    row->Kills.Reset(Label("Kills", node, {kKillsX, 0.0f}, {90.0f, 70.0f}, 40));
    row->Deaths.Reset(Label("Deaths", node, {kDeathsX, 0.0f}, {90.0f, 70.0f}, 40));
    // Rows wait hidden, and a hidden row takes no room in the layout, so unused ones leave no
    // gaps.
    node->SetActive(false);
    return row;
}

// The marker picture fills the whole row and is made before the score label, so the label draws
// over it.
DeathmatchStatisticsTeamElement* TeamRow(Node* grid, int index) {
    auto* rect = Centred("Team" + std::to_string(index), grid, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
    Node* node = rect->GetNode();
    auto* team = node->AddComponent<DeathmatchStatisticsTeamElement>();
    team->teamMarker.Reset(Picture("teamMarker", node, {0.0f, 0.0f}, {kRowWidth, kRowHeight}, engine::Color::White()));
    team->teamScore.Reset(Label("teamScore", node, {0.0f, 0.0f}, {400.0f, 70.0f}, 52));
    node->SetActive(false);
    return team;
}

// A mark that the window moves onto a row (a white picture in its colour); it waits hidden until then.
Node* Mark(const std::string& name, Node* parent, engine::Vector2 position, engine::Vector2 size,
           const engine::Color& color, const std::string& sprite = {}) {
    Node* node = (sprite.empty() ? Picture(name, parent, position, size, color)
                                 : Korvalde::UI::Layout::Icon(name, parent, position, size, sprite, color, color))
                     ->GetNode();
    node->SetActive(false);
    return node;
}

// The component is added before its parts, because each part is stored in it as it is made. Child
// order is also drawing order here: shade, board, then the board's contents.
void BuildDeathmatchStatistics(Node& root) {
    Korvalde::UI::Layout::ScreenRoot(root, kScoreboardOrder);
    auto* window = root.AddComponent<DeathmatchStatistics>();

    // The shade keeps touches from the battle display beneath.
    Node* shade = Stretched("Shade", &root)->GetNode();
    shade->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    ElementAnimator* shadeAnimator = Animator(shade, ElementAnimator::HideSideType::Alpha, 0.3f);

    Node* board = Centred("Board", &root, {0.0f, 0.0f}, {1000.0f, 1760.0f})->GetNode();
    board->AddComponent<engine::ui::Image>()->SetColor({0.08f, 0.1f, 0.12f, 0.92f});
    ElementAnimator* boardAnimator = Animator(board, ElementAnimator::HideSideType::MoveTop, 0.4f);
    // The board slides and the shade fades, each with its own time: 0.4 for the board and 0.3 for
    // the shade.
    window->ShowHideMoves = {engine::Ref<ElementAnimator>(boardAnimator), engine::Ref<ElementAnimator>(shadeAnimator)};

    window->HeadText.Reset(Label("HeadText", board, {0.0f, 790.0f}, {940.0f, 120.0f}, 64));
    window->TimerText.Reset(Label("TimerText", board, {0.0f, -580.0f}, {400.0f, 140.0f}, 110));
    // The timer starts hidden and keeps its place below the grid: it covers -510 to -650, and the
    // grid ends at -510.
    window->TimerText->GetNode()->SetActive(false);

    // The headers of the number columns, over the rows.
    Node* headers = Centred("Headers", board, {0.0f, 710.0f}, {kRowWidth, 40.0f})->GetNode();
    // Each key serves both as the node's name and as the caption's text key. The x values are the
    // ones the row cells use, which holds because headings and grid are both centred on the board.
    const std::pair<const char*, float> columns[] = {{"score", kScoreX}, {"kills", kKillsX}, {"deaths", kDeathsX}};
    for (const auto& [key, x] : columns)
        Korvalde::UI::Layout::Caption(key, headers, {x, 0.0f}, {110.0f, 40.0f}, 24, key);

    // Tall enough for every row at once: 2 team rows and 12 player rows take 14 * 80 + 13 * 4 =
    // 1172 of the 1200 units. Raising kRows by one needs 1256 and would overflow.
    auto* grid = Centred("Grid", board, {0.0f, 90.0f}, {kRowWidth, 1200.0f});
    auto* layout = grid->GetNode()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    layout->SetSpacing(4.0f);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // The rows (pop-ups) keep their own sizes.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    // Team rows are made first, so they come before the player rows in the grid's child order,
    // which the layout follows.
    for (int i = 0; i < 2; ++i)
        window->teamElements.emplace_back(TeamRow(grid->GetNode(), i));
    for (int i = 0; i < kRows; ++i)
        window->Elements.emplace_back(Row(grid->GetNode(), i));

    // The marks are children of the board and not of the grid, otherwise the layout group would
    // stack them as rows. Being made after the grid, they draw over it.
    window->PlayerBorder.Reset(
        Mark("PlayerBorder", board, {0.0f, 0.0f}, {kRowWidth, kRowHeight}, {1.0f, 0.85f, 0.2f, 0.3f}));
    // The window puts the killed-by mark at its row's origin, the middle of the name: its picture stands at the
    // row's left end, so that it marks the row without covering a letter.
    Node* killedBy = Centred("KilledByImage", board, {0.0f, 0.0f}, {40.0f, 40.0f})->GetNode();
    // The offset is -470 + 24 = -446 from the row's middle, so the 40-unit icon covers -466 to
    // -426. It belongs to the child, which lets the window move the parent node without knowing
    // about it.
    Korvalde::UI::Layout::Icon("Mark", killedBy, {-kRowWidth / 2.0f + 24.0f, 0.0f}, {40.0f, 40.0f}, "BattleLog_Kill",
                               {0.9f, 0.15f, 0.1f, 1.0f}, {0.9f, 0.15f, 0.1f, 1.0f});
    killedBy->SetActive(false);
    window->KilledByImage.Reset(killedBy);
    window->RewardImage.Reset(
        Mark("RewardImage", board, {kBadgeX, 0.0f}, {56.0f, 56.0f}, {1.0f, 0.8f, 0.1f, 1.0f}, "star_white"));

    const engine::Color green{0.25f, 0.7f, 0.3f, 1.0f};
    const engine::Color blue{0.2f, 0.5f, 0.9f, 1.0f};
    window->NextButton.Reset(Button("NextButton", board, "next", green));
    window->RestoreButton.Reset(Button("RestoreButton", board, "restore", blue));
    window->CloseButton.Reset(Button("CloseButton", board, "close", blue));
    window->FreeRestoreButton.Reset(Button("FreeRestoreButton", board, "restore", green));
    // The price is a child of the restore button, so it shows and hides with it. The button must
    // therefore exist before this line.
    window->RestorePrice.Reset(
        Label("RestorePrice", window->RestoreButton->GetNode(), {200.0f, 0.0f}, {80.0f, 80.0f}, 48));

    // The paid and the free restore buttons both call Restore, so the listener itself does not
    // tell the window which one was pressed.
    window->NextButton->OnClick.AddKeptListener(window, &DeathmatchStatistics::Hungar);
    window->RestoreButton->OnClick.AddKeptListener(window, &DeathmatchStatistics::Restore);
    window->FreeRestoreButton->OnClick.AddKeptListener(window, &DeathmatchStatistics::Restore);
    window->CloseButton->OnClick.AddKeptListener(window, &DeathmatchStatistics::Hide);
}

}  // namespace

// Nothing is built here; the builder is stored and receives the root node when the template is
// made.
void RegisterScoreboardTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(DeathmatchStatistics::TemplateName, BuildDeathmatchStatistics);
}

}  // namespace Korvalde::Content
