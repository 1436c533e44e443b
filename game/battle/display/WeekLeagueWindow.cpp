/*
 * Decides whether a battle's experience lifts the player past the row above in the weekly table
 * and, if so, plays the climb. Show makes the decision and calls the continuation at once when
 * there is nothing to play. Otherwise the rows are laid out at their old places, the animator
 * brings the window in, and a sequence moves the rows, renumbers them and runs the continuation.
 * The row references and places gathered at layout are shared by the sequence, the renumbering and
 * the scrolling in Update.
 */
#include "game/battle/display/WeekLeagueWindow.h"

#include "game/battle/display/FindOrCreateWindow.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/core/server/GameCenterManager.h"
#include "game/interface/ElementAnimator.h"
#include "game/shared/LeaderboardPlayer.h"

#include <algorithm>
#include <string>
#include <utility>

ENGINE_REGISTER_COMPONENT(FightUI::WeekLeagueWindow)

namespace FightUI {

namespace {

constexpr float kPause = 1.0f;
constexpr float kSwell = 1.1f;
constexpr float kSwellTime = 0.5f;

void Call(const std::function<void()>& onHide) {
    if (onHide) onHide();
}

}  // namespace

WeekLeagueWindow* WeekLeagueWindow::FindOrCreate() {
    return FindOrCreateWindow(instance, TemplateName, "WeekLeagueWindow");
}

void WeekLeagueWindow::Awake() {
    instance = this;
    showing = false;
    _run->animator.Reset(GetNode()->GetComponent<ElementAnimator>());
    if (ElementAnimator* animator = _run->animator.Get()) {
        animator->Init(false);
        // Nothing shows until the climb is laid out.
        animator->InstantHide();
    }
}

void WeekLeagueWindow::OnDestroy() {
    _run->climb.Kill();
    // Only the registered window may clear the shared state; another copy being destroyed just
    // stops its own climb.
    if (instance.Get() != this) return;
    instance = nullptr;
    showing = false;
}

float WeekLeagueWindow::ClimbTime(int32_t currentIndex, int32_t nextIndex) {
    // A climb from index 7 to 5 passes two rows and takes 2 seconds. Three rows or more take 2.5
    // seconds, and no climb at all still takes 1.
    const int32_t rows = currentIndex - nextIndex;
    if (rows >= 3) return 2.5f;
    if (rows <= 0) return 1.0f;
    return static_cast<float>(rows);
}

engine::Vector3 WeekLeagueWindow::RowPosition(int32_t index) {
    // Gives the middle of a row, counted downwards: with a height of 70, index 0 lies at y = -35
    // and index 2 at y = -175.
    return {0.0f, -(static_cast<float>(index) + 0.5f) * RowHeight, 0.0f};
}

void WeekLeagueWindow::Show(float expGain, std::function<void()> onHide) {
    if (showing) return;
    const int32_t myPlace = LeaderboardWindow::GetWeekLeaguePlace();
    if (myPlace < 0) {
        Call(onHide);
        return;
    }
    const auto& table = LeaderboardWindow::GetWeekLeague();
    const LeaderboardWindow::WeekLeagueRow* above = nullptr;
    int32_t myWeekExp = 0;
    for (const auto& record : table) {
        // The row above is found by its place number, not by its position in the table, so a table
        // that starts further down the league works too.
        if (record.Place == myPlace - 1) above = &record;
        if (record.ID == GameCenterManager::PlayerID()) myWeekExp = record.DeltaExp;
    }
    const float newExp = static_cast<float>(myWeekExp) + expGain;
    // Drawing level is not passing: the new total must be strictly greater than that of the row
    // above.
    if (!above || static_cast<float>(above->DeltaExp) >= newExp) {
        Call(onHide);
        return;
    }
    WeekLeagueWindow* window = FindOrCreate();
    if (!window) {
        // The player must still get on.
        Call(onHide);
        return;
    }
    window->ShowWindow(table, newExp, std::move(onHide));
    // Set only after the window is created and activated, because its Awake resets the flag to
    // false.
    showing = true;
}

void WeekLeagueWindow::ShowWindow(const std::vector<LeaderboardWindow::WeekLeagueRow>& table, float newExp,
                                  std::function<void()> onHide) {
    Run& run = *_run;
    LeaderboardPlayer* model = baseRow.Get();
    engine::Node* parent = content ? content->GetNode() : (model ? model->GetNode()->Parent() : nullptr);
    if (!model) {
        engine::Log::Error("WeekLeagueWindow: no row to lay the table out with");
        Call(onHide);
        return;
    }
    // Every copy is made before any row is shown, so that none carries the player's frame.
    run.rows.clear();
    run.places.clear();
    for (size_t i = 0; i < table.size(); ++i) {
        // The template row serves as row 0, so a table of n records needs n - 1 copies.
        LeaderboardPlayer* row = i == 0 ? model : engine::Instantiate(model, parent);
        run.rows.emplace_back(row);
    }
    const std::string& playerId = GameCenterManager::PlayerID();
    int32_t currentIndex = -1;
    int32_t nextIndex = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& record = table[i];
        LeaderboardPlayer* row = run.rows[i].Get();
        const auto index = static_cast<int32_t>(i);
        row->GetNode()->SetSiblingIndex(index);
        row->GetNode()->SetLocalPosition(RowPosition(index));
        run.places.push_back(record.Place);
        // Only the first record with the player's ID becomes the player's row, and it shows the
        // new total at once while still standing at the old place.
        if (currentIndex < 0 && record.ID == playerId) {
            row->Show(record.Place, static_cast<int32_t>(newExp), record, playerFieldColor, playerBorder.Get());
            run.playerRow.Reset(row);
            currentIndex = index;
        } else {
            row->Show(record.Place, record.DeltaExp, record, defaultFieldColor, nullptr);
            // The first other row below the new total marks the goal. With totals 900, 700 and the
            // player third, a new total of 800 gives index 1.
            if (nextIndex < 0 && static_cast<float>(record.DeltaExp) < newExp) nextIndex = index;
        }
    }
    // The goal may not lie below the player's own row. If no record carries the player's ID, both
    // indices end as -1, and without a player row the sequence consists of its pauses and the
    // continuation.
    if (nextIndex < 0 || nextIndex > currentIndex) nextIndex = currentIndex;
    run.viewportHeight = 0.0f;
    ElementAnimator* animator = run.animator.Get();
    const engine::Ref<WeekLeagueWindow> self(this);
    auto climb = [self, currentIndex, nextIndex, onHide] {
        if (WeekLeagueWindow* window = self.Get()) window->StartAnimation(currentIndex, nextIndex, onHide);
    };
    // Without an animator there is no show event to wait for, so the climb starts directly.
    if (!animator) {
        GetNode()->SetActive(true);
        climb();
        return;
    }
    animator->OnShow(climb);
    animator->Show();
}

void WeekLeagueWindow::StartAnimation(int32_t currentIndex, int32_t nextIndex, std::function<void()> onHide) {
    Run& run = *_run;
    run.climb.Kill();
    LeaderboardPlayer* player = run.playerRow.Get();
    const engine::Ref<WeekLeagueWindow> self(this);
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    const float climbTime = ClimbTime(currentIndex, nextIndex);
    sequence.AppendInterval(kPause);
    if (player) {
        engine::Node* node = player->GetNode();
        sequence.Append(engine::NodeTweens::Scale(node, kSwell, kSwellTime));
        sequence.Append(engine::NodeTweens::LocalMove(node, RowPosition(nextIndex), climbTime));
        // These moves are joined to the player's own, so passed rows sink while the player rises.
        // Going from index 4 to 2 shifts rows 2 and 3 to positions 3 and 4.
        for (int32_t k = nextIndex; k < currentIndex; ++k)
            if (LeaderboardPlayer* row = run.rows[static_cast<size_t>(k)].Get())
                sequence.Join(engine::NodeTweens::LocalMove(row->GetNode(), RowPosition(k + 1), climbTime));
        // Placed after the moves, so the numbers change only once the rows have arrived.
        sequence.AppendCallback([self, currentIndex, nextIndex] {
            if (WeekLeagueWindow* window = self.Get()) window->RefreshPlaces(currentIndex, nextIndex);
        });
        sequence.Append(engine::NodeTweens::Scale(node, 1.0f, kSwellTime));
    }
    sequence.AppendInterval(kPause);
    sequence.AppendCallback([onHide = std::move(onHide)] { Call(onHide); });
    // Real time lets the climb and the continuation go on even when game time is stopped.
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    run.climb = sequence;
}

// Each passed row moves one place down and the player takes the first of them. The places are those the rows
// showed, so a table that is a slice of the league keeps its numbers.
void WeekLeagueWindow::RefreshPlaces(int32_t currentIndex, int32_t nextIndex) {
    Run& run = *_run;
    // With places 11, 12, 13 and a climb from index 2 to 0, the player gets 11 and the two passed
    // rows get 12 and 13.
    if (LeaderboardPlayer* player = run.playerRow.Get()) player->SetPlace(run.places[static_cast<size_t>(nextIndex)]);
    for (int32_t k = nextIndex; k < currentIndex; ++k)
        if (LeaderboardPlayer* row = run.rows[static_cast<size_t>(k)].Get())
            row->SetPlace(run.places[static_cast<size_t>(k + 1)]);
}

void WeekLeagueWindow::Update() {
    Run& run = *_run;
    LeaderboardPlayer* player = run.playerRow.Get();
    if (!player || !content) return;
    // Zero means not measured yet, so the half height is asked for again each frame until the
    // viewport has a size.
    if (run.viewportHeight == 0.0f && viewport) run.viewportHeight = viewport->Size().y * 0.5f;
    const float y = player->GetNode()->LocalPosition().y;
    // Keeps the player's row at mid-viewport: a row at y = -700 with a half height of 300 scrolls
    // the content by 400. Near the top the result would be negative, and the content stays at 0.
    content->SetAnchoredPosition({0.0f, std::max(0.0f, -(y + run.viewportHeight))});
}

}  // namespace FightUI
