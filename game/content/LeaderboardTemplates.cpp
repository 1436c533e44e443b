/*
 * Builds the leaderboard screen as a tree of nodes and registers it by its path. The builder puts
 * a LeaderboardWindow on the root and then stores each part in the window's fields, so the window
 * has its parts at hand without a search by name. The tabs, sub-tabs and the refresh button call
 * methods of the window, Back goes to the ScreenController, and a tap on a player row goes to that
 * row. The list gets one sample row of each kind, not a filled table.
 */
#include "game/content/LeaderboardTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ClanTemplates.h"
#include "game/content/Palette.h"
#include "game/content/RowList.h"
#include "game/content/SlidingScreen.h"
#include "game/hangar/clans/ClanRow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"
#include "game/interface/WaitingDots.h"
#include "game/shared/LeaderboardLeagueTop.h"
#include "game/shared/LeaderboardPlayer.h"
#include "game/shared/LeaderboardReward.h"
#include "game/shared/LeaderboardTimer.h"
#include "game/shared/LeaderboardWindow.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Caption;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Icon;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Align = engine::ui::TextAnchor;
using ShowType = LeaderboardWindow::LeaderboardShowType;

constexpr int kLeaderboardOrder = 20;
constexpr float kRowWidth = 960.0f;
// The content height below depends on this: 104 * (84 + 6) = 9360, scrolled behind a list 1180
// high. The 100 rows and 3 headers need 103 places, so one is spare. A longer table needs a larger
// factor there.
constexpr float kRowHeight = 84.0f;
constexpr float kListHeight = 1180.0f;
// Room for the longest table the server sends (100 rows) and the three zone headers.
constexpr float kContentHeight = 104.0f * (kRowHeight + 6.0f);

const Color kOwnRow{1.0f, 0.85f, 0.2f, 0.25f};
const Color kHeader{0.2f, 0.5f, 0.9f, 0.3f};

// Gives the tabs and the lower buttons the same press behaviour through the last two arguments.
// The player row doesn't go through here; it has a bare AnimatedButton instead.
AnimatedButton* Button(const std::string& name, Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const Color& color) {
    return Korvalde::UI::Layout::Button(name, parent, position, size, color, 0.6f, false);
}

LeaderboardPlayer* PlayerRow(Node* content) {
    // The row's colour says whose row it is, so its button gives no tint of its own (which would also grey the
    // flag and rank icons of every copy).
    Node* node = Picture("PlayerRow", content, {0.0f, 0.0f}, {kRowWidth, kRowHeight}, Palette::RowTint)->GetNode();
    auto* face = node->AddComponent<AnimatedButton>();
    auto* row = node->AddComponent<LeaderboardPlayer>();
    face->OnClick.AddKeptListener(row, &LeaderboardPlayer::Click);
    // The columns count from the row's centre and have to fit its half width of 480: place spans
    // -470 to -370, rank -360 to -300, flag -283 to -217, name -210 to 250 and exp 290 to 470.
    // Widening one means moving its neighbours.
    row->place.Reset(Label("place", node, {-420.0f, 0.0f}, {100.0f, 70.0f}, 42));
    row->rank.Reset(Icon("rank", node, {-330.0f, 0.0f}, {60.0f, 60.0f}, "rank_private", Palette::Gold));
    row->flag.Reset(Picture("flag", node, {-250.0f, 0.0f}, {66.0f, 44.0f}, Color::White(), false));
    row->name.Reset(Label("name", node, {20.0f, 0.0f}, {460.0f, 70.0f}, 40, Align::MiddleLeft));
    row->exp.Reset(Label("exp", node, {380.0f, 0.0f}, {180.0f, 70.0f}, 42, Align::MiddleRight));
    row->exp->SetColor(Palette::Experience);
    // The row starts hidden, since its labels are still empty and its rank icon is only a starting
    // sprite.
    node->SetActive(false);
    return row;
}

// Has the same size as a player row, so both kinds can share the list and count alike in the
// content height. The amounts are aligned to the right, which keeps them beside their icons
// however many digits they have: the coins' label ends at 255 and their icon begins at 258.
LeaderboardReward* ZoneHeader(Node* content) {
    Node* node = Centred("ZoneHeader", content, {0.0f, 0.0f}, {kRowWidth, kRowHeight})->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor(kHeader);
    auto* header = node->AddComponent<LeaderboardReward>();
    header->leagueIcon.Reset(Icon("leagueIcon", node, {-420.0f, 0.0f}, {64.0f, 64.0f}, "league_bronze", Palette::Gold));
    header->leagueText.Reset(Label("leagueText", node, {-110.0f, 0.0f}, {520.0f, 70.0f}, 36, Align::MiddleLeft));
    header->coinsCount.Reset(Label("coinsCount", node, {180.0f, 0.0f}, {150.0f, 70.0f}, 36, Align::MiddleRight));
    header->coinsIcon.Reset(Picture("coinsIcon", node, {280.0f, 0.0f}, {44.0f, 44.0f}, Palette::Silver, false));
    header->diamondCount.Reset(Label("diamondCount", node, {360.0f, 0.0f}, {100.0f, 70.0f}, 36, Align::MiddleRight));
    header->diamondIcon.Reset(Picture("diamondIcon", node, {440.0f, 0.0f}, {40.0f, 40.0f}, Palette::Crystal, false));
    node->SetActive(false);
    return header;
}

// Takes the same strip at y 690 as the world and local sub-tabs. Both start hidden, and showing
// one calls for hiding the other.
LeaderboardLeagueTop* LeagueHeader(Node* root) {
    Node* node = Centred("LeaderboardLeagueTop", root, {0.0f, 690.0f}, {kRowWidth, 120.0f})->GetNode();
    auto* top = node->AddComponent<LeaderboardLeagueTop>();
    top->description.Reset(Korvalde::UI::Layout::Wrapped(
        Label("description", node, {-160.0f, 0.0f}, {620.0f, 110.0f}, 32, Align::MiddleLeft)));
    Node* timerNode = Centred("timer", node, {330.0f, 0.0f}, {300.0f, 80.0f})->GetNode();
    auto* timer = timerNode->AddComponent<LeaderboardTimer>();
    // The four labels are 80 wide and stand 80 apart, so they touch but don't overlap.
    timer->day.Reset(Label("day", timerNode, {-120.0f, 0.0f}, {80.0f, 70.0f}, 34));
    timer->hour.Reset(Label("hour", timerNode, {-40.0f, 0.0f}, {80.0f, 70.0f}, 34));
    timer->min.Reset(Label("min", timerNode, {40.0f, 0.0f}, {80.0f, 70.0f}, 34));
    timer->sec.Reset(Label("sec", timerNode, {120.0f, 0.0f}, {80.0f, 70.0f}, 34));
    top->timer.Reset(timer);
    node->SetActive(false);
    return top;
}

// The window component has to be added before the first button, because the listeners are bound to
// it.
void BuildLeaderboardWindow(Node& root) {
    SlidingScreen(root, kLeaderboardOrder);
    auto* window = root.AddComponent<LeaderboardWindow>();

    // The week tab shows the player's league; the others their names.
    const char* tabKeys[] = {nullptr, "leaderboard_short", "leaderboard_top", "leaderboard_clans"};
    // The index decides three things at once: the tab's place, its entry in Tabs and, by the cast
    // below, its show type. The keys must therefore keep the order of that enum. The centres fall
    // at -375, -125, 125 and 375, which leaves 10 between tabs 240 wide.
    for (int i = 0; i < 4; ++i) {
        AnimatedButton* tab =
            Button("Tab" + std::to_string(i), &root, {-375.0f + 250.0f * static_cast<float>(i), 840.0f},
                   {240.0f, 110.0f}, Palette::Blue);
        Node* face = tab->GetNode();
        // The null key marks tab 0: it gets an icon and an empty label that the window can change,
        // where the others get a fixed caption.
        if (tabKeys[i]) {
            Caption("Text", face, {0.0f, 0.0f}, {230.0f, 100.0f}, 32, tabKeys[i]);
        } else {
            window->WeekLeagueIcon.Reset(
                Icon("Icon", face, {-75.0f, 0.0f}, {70.0f, 70.0f}, "league_bronze", Palette::Gold));
            window->WeekLeagueButtonText.Reset(Label("Text", face, {40.0f, 0.0f}, {150.0f, 100.0f}, 30));
        }
        // The lambda takes this by value, so each tab keeps its own type. A reference to the
        // loop's variable would dangle once the loop is over.
        const auto type = static_cast<ShowType>(i);
        tab->OnClick.AddKeptListener(window, [type](LeaderboardWindow& w) { w.Show(type); });
        window->Tabs.emplace_back(tab);
    }

    // One parent carries both sub-tabs, so a single switch shows or hides the pair.
    Node* subTabs = Centred("TopLeaderboard", &root, {0.0f, 690.0f}, {kRowWidth, 110.0f})->GetNode();
    AnimatedButton* world = Button("World", subTabs, {-240.0f, 0.0f}, {460.0f, 100.0f}, Palette::Blue);
    Caption("Text", world->GetNode(), {0.0f, 0.0f}, {440.0f, 90.0f}, 36, "leaderboard_world");
    world->OnClick.AddKeptListener(window, &LeaderboardWindow::ShowLeaderboardWorld);
    AnimatedButton* local = Button("Local", subTabs, {240.0f, 0.0f}, {460.0f, 100.0f}, Palette::Blue);
    Caption("Text", local->GetNode(), {0.0f, 0.0f}, {440.0f, 90.0f}, 36, "leaderboard_local");
    local->OnClick.AddKeptListener(window, &LeaderboardWindow::ShowLeaderboardLocal);
    window->LeaderboardWorldTab.Reset(world);
    window->LeaderboardLocalTab.Reset(local);
    window->TopLeaderboard.Reset(subTabs);
    subTabs->SetActive(false);
    window->LeaderboardLeagueTop.Reset(LeagueHeader(&root));

    auto* content = RowList(&root, {0.0f, 0.0f}, {kRowWidth, kListHeight}, kContentHeight);

    // Each of the three vectors gets exactly one entry here. The player row and the zone header
    // come hidden from their builders.
    window->PlayersRows.emplace_back(PlayerRow(content->GetNode()));
    window->RewardsRows.emplace_back(ZoneHeader(content->GetNode()));
    window->ClansRows.emplace_back(BuildClanRow(content->GetNode(), {kRowWidth, kRowHeight}));
    // The frame waits outside the list, so it never takes a place of its own there; showing a row moves it in.
    Node* border = Picture("PlayerBorder", &root, {0.0f, 0.0f}, {kRowWidth, kRowHeight}, kOwnRow, false)->GetNode();
    border->SetActive(false);
    window->PlayerBorder.Reset(border);
    // The tint PlayerRow was built with, so a row set back to the default looks like a new one.
    window->DefaultFieldColor = Palette::RowTint;
    window->PlayerFieldColor = {1.0f, 0.85f, 0.2f, 0.18f};

    window->Message.Reset(Korvalde::UI::Layout::Wrapped(Label("Message", &root, {0.0f, 120.0f}, {900.0f, 200.0f}, 44)));
    window->Message->GetNode()->SetActive(false);
    Node* dots = Centred("ConnectingDots", &root, {0.0f, 0.0f}, {200.0f, 80.0f})->GetNode();
    // The script sits on the label's node, while the window gets the parent: switching the parent
    // covers the label and its animation together.
    auto* waiting = Label("Dots", dots, {0.0f, 0.0f}, {200.0f, 80.0f}, 48)->GetNode()->AddComponent<WaitingDots>();
    waiting->delay = 0.5f;
    waiting->count = 3;
    dots->SetActive(false);
    window->ConnectingDots.Reset(dots);

    AnimatedButton* refresh = Button("RefreshButton", &root, {-240.0f, -830.0f}, {440.0f, 120.0f}, Palette::Blue);
    Caption("Text", refresh->GetNode(), {0.0f, 0.0f}, {420.0f, 110.0f}, 40, "leaderboard_refresh");
    refresh->OnClick.AddKeptListener(window, &LeaderboardWindow::TryRefreshRequest);
    AnimatedButton* back = Button("BackButton", &root, {240.0f, -830.0f}, {440.0f, 120.0f}, Palette::Close);
    Caption("Text", back->GetNode(), {0.0f, 0.0f}, {420.0f, 110.0f}, 40, "MissionChoose_Back");
    // The handler needs nothing from the window, but it is tied to it like the other listeners of
    // this screen.
    back->OnClick.AddKeptListener(window, [](LeaderboardWindow&) { Korvalde::UI::ScreenController::GoBack(); });
}

}  // namespace

// The builder is local to this file, so this path is how other code reaches the screen.
void RegisterLeaderboardTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Screens/LeaderboardWindow", BuildLeaderboardWindow);
}

}  // namespace Korvalde::Content
