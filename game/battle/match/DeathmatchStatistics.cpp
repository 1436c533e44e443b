/*
 * Keeps one record of score, damage, kills and deaths per battle participant and shows them in a
 * single window that serves the waiting phase, the statistics view, the restore offer and the
 * result. Init has to run first: until then AddValue does nothing and GetValue returns 0. The
 * static entry points note the situation in showType, and Show then sets up the buttons, head and
 * timer and has RefreshGrid fill the rows. The records, the window reference, active and showType
 * are static, and they are reset when the registered window is destroyed.
 */
#include "game/battle/match/DeathmatchStatistics.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Placeholders.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightMessages.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/PauseWindow.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/DeathmatchStatisticsElement.h"
#include "game/battle/match/DeathmatchStatisticsTeamElement.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/ElementAnimator.h"

#include <algorithm>
#include <memory>

ENGINE_REGISTER_COMPONENT(DeathmatchStatistics)

namespace {

using Param = DeathmatchStatistics::StatParamType;

constexpr float kAdInterval = 5.0f;
constexpr float kTimeSlide = 2.0f;
// Given to rows that stand for no side: those of a deathmatch and those of the waiting phase.
const engine::Color kNoMarker{0.0f, 0.0f, 0.0f, 0.0f};

// Null when the index lies outside the mission list, so callers have to check. RefreshGrid then
// fills no row and hides them all.
const Mission* CurrentMission() {
    const std::vector<Mission>& missions = MissionData::Missions();
    const int32_t index = StaticData::CurrentMission;
    if (index < 0 || index >= static_cast<int32_t>(missions.size())) return nullptr;
    return &missions[static_cast<size_t>(index)];
}

MapActiveObject* Player() {
    return WorldController::PlayerMachine.Get();
}

EasyHideAnimator* StatisticsButton() {
    FightUI::FightUI* display = WorldController::FightUi.Get();
    return display ? display->StatisticsButton.Get() : nullptr;
}

// The side totals of a team battle; participants of neither side count for none.
struct SideTotals {
    float friendly = 0.0f;
    float enemy = 0.0f;
};

// Summed afresh from the records on each call, so the totals cannot drift from the scores. A
// participant that no longer exists adds nothing.
SideTotals Totals() {
    SideTotals totals;
    for (const engine::Ref<MapActiveObject>& key : DeathmatchStatistics::statsKeys) {
        MapActiveObject* target = key.Get();
        auto it = DeathmatchStatistics::stats.find(target);
        if (!target || it == DeathmatchStatistics::stats.end()) continue;
        const float score = it->second.Get(Param::Score);
        if (target->faction() == DestroybleObject::Faction::Friend) totals.friendly += score;
        if (target->faction() == DestroybleObject::Faction::Enemy) totals.enemy += score;
    }
    return totals;
}

}  // namespace

// ---- records ----

DeathmatchStatistics::StatParams::StatParams(MapActiveObject* target) : Target(target) {
    for (Param type : {Param::Score, Param::Damage, Param::Kill, Param::Death})
        Stats[type] = 0.0f;
}

// A type without an entry reads as 0 and is not inserted, which lets the method stay const.
float DeathmatchStatistics::StatParams::Get(StatParamType type) const {
    auto it = Stats.find(type);
    return it == Stats.end() ? 0.0f : it->second;
}

// Compares the score alone, so two records with equal scores count as equivalent whatever their
// kills or deaths. BoardOrder relies on this.
bool DeathmatchStatistics::StatParams::operator<(const StatParams& other) const {
    return Get(Param::Score) < other.Get(Param::Score);
}

// ---- the scoreboard ----

DeathmatchStatistics::StatParams* DeathmatchStatistics::Find(const MapActiveObject* target) {
    if (!target) return nullptr;
    auto it = stats.find(target);
    // A record whose participant is gone must not be taken for a newcomer at the same address.
    if (it == stats.end() || it->second.Target.Get() != target) return nullptr;
    return &it->second;
}

void DeathmatchStatistics::Init(const std::vector<MapActiveObject*>& participants, GameController* controller) {
    DeathmatchStatistics* window = FindOrCreate();
    // Once per battle scene: a restart keeps every value.
    if (!window || window->initialized()) return;
    // The two containers are filled together: stats finds a record by participant, while statsKeys
    // holds the order in which the participants were given. Null and repeated participants are
    // left out of both.
    stats.clear();
    statsKeys.clear();
    for (MapActiveObject* participant : participants) {
        if (!participant || stats.contains(participant)) continue;
        stats.emplace(participant, StatParams(participant));
        statsKeys.emplace_back(participant);
    }
    gameController.Reset(controller);
    if (window->Elements.size() < statsKeys.size())
        engine::Log::Error("DeathmatchStatistics: " + std::to_string(window->Elements.size()) + " rows for " +
                           std::to_string(statsKeys.size()) + " participants; the last ones are not listed");
    FightMedalsCounter::Init(participants);
    showType = ShowTypeEnum::None;
    // Drops the listeners registered so far, so a subscriber has to register after Init.
    OnParamChanged.RemoveAllListeners();
    // -1 stands for no known place, which keeps the first refresh from announcing a change of
    // place.
    playerPlace = -1;
    *window->_initialized = true;
}

// Adds to one participant's record and redraws the rows. A value that comes before Init, or for a
// participant without a record, is dropped.
void DeathmatchStatistics::AddValue(MapActiveObject* target, StatParamType paramType, float value) {
    DeathmatchStatistics* window = instance.Get();
    if (!window || !window->initialized()) return;
    StatParams* record = Find(target);
    if (!record) return;
    record->Stats[paramType] += value;
    // Damage points are score points.
    const bool scores = paramType == Param::Score || paramType == Param::Damage;
    // 30 points of damage raise both Damage and Score by 30. For the player they also give 30
    // experience, once, since the experience is added from the value passed in and not from the
    // score.
    if (paramType == Param::Damage) record->Stats[Param::Score] += value;
    const bool player = target == Player();
    if (scores && player) PlayerInfo::Add(PlayerInfo::Param::Experience, value);
    if (player) {
        // Listeners hear of damage as a change of Score and receive the new total, not the amount
        // added.
        const Param reported = paramType == Param::Damage ? Param::Score : paramType;
        OnParamChanged.Invoke(reported, record->Get(reported));
    }
    window->RefreshGrid();
}

float DeathmatchStatistics::GetValue(MapActiveObject* target, StatParamType paramType) {
    DeathmatchStatistics* window = instance.Get();
    if (!window || !window->initialized()) return 0.0f;
    const StatParams* record = Find(target);
    return record ? record->Get(paramType) : 0.0f;
}

float DeathmatchStatistics::GetScoreToSecond() {
    DeathmatchStatistics* window = instance.Get();
    MapActiveObject* player = Player();
    if (!window || !window->initialized() || !player) return 0.0f;
    // Starting from 0 means that the player's whole score is the lead when no opponent has a
    // record. With the player at 120 and opponents at 80 and 95 the result is 25; with the player
    // at 40 it is -55.
    float best = 0.0f;
    for (const engine::Ref<MapActiveObject>& opponent : WorldController::PlayerTargets)
        if (const StatParams* record = Find(opponent.Get())) best = std::max(best, record->Get(Param::Score));
    return GetValue(player, Param::Score) - best;
}

// Gives the outcome for the two scored mission types and no value for others, in which case Show
// leaves the stored outcome as it was. A tie between the sides counts as a win for the player.
std::optional<bool> DeathmatchStatistics::PlayerWon(Mission::MissionType type) {
    if (type == Mission::MissionType::TeamDeathmatch) {
        const SideTotals totals = Totals();
        return totals.friendly >= totals.enemy;
    }
    if (type != Mission::MissionType::Deathmatch) return std::nullopt;
    const MapActiveObject* leader = nullptr;
    float leaderScore = 0.0f;
    for (const engine::Ref<MapActiveObject>& key : statsKeys) {
        const StatParams* record = Find(key.Get());
        // The strict comparison from 0 means that a battle in which nobody scored has no leader
        // and so is not won. Among equal top scores the participant who comes first in statsKeys
        // leads.
        if (record && record->Get(Param::Score) > leaderScore) {
            leader = key.Get();
            leaderScore = record->Get(Param::Score);
        }
    }
    return leader != nullptr && leader == Player();
}

// Returns pointers into stats, best score first. They are meant for immediate use, because Init
// and OnDestroy clear the records they point to.
std::vector<const DeathmatchStatistics::StatParams*> DeathmatchStatistics::BoardOrder() {
    std::vector<const StatParams*> board;
    for (const engine::Ref<MapActiveObject>& key : statsKeys)
        if (const StatParams* record = Find(key.Get())) board.push_back(record);
    // A stable sort gives tied rows the same order on every refresh, so they do not swap places.
    // The reversal also turns the ties round: A and B, both at 10 and given in that order, are
    // listed as B, A.
    std::stable_sort(board.begin(), board.end(), [](const StatParams* a, const StatParams* b) { return *a < *b; });
    std::reverse(board.begin(), board.end());
    return board;
}

// Places count from 1, so a caller that holds a row index adds 1 first.
std::string DeathmatchStatistics::PlaceText(int32_t place) {
    const std::string number = std::to_string(place);
    if (Localizator::GetLanguage() == engine::SystemLanguage::Russian) return number + (place == 3 ? "ем" : "ом");
    switch (place) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return number + "th";
    }
}

// ---- the window's life ----

DeathmatchStatistics* DeathmatchStatistics::FindOrCreate() {
    // Tries the remembered window, then one that exists in the scene, and only then makes a copy
    // of the template. The result is null when the template yields no window, which is why every
    // entry point that calls this checks it.
    if (DeathmatchStatistics* window = instance.Get()) return window;
    if (auto* found = engine::FindObjectOfType<DeathmatchStatistics>(true)) {
        instance.Reset(found);
        return found;
    }
    engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName);
    auto* created = copy ? copy->GetComponentInChildren<DeathmatchStatistics>(true) : nullptr;
    if (!created) {
        engine::Log::Error(std::string("DeathmatchStatistics: no window template \"") + TemplateName + "\"");
        return nullptr;
    }
    instance.Reset(created);
    return created;
}

void DeathmatchStatistics::Awake() {
    instance.Reset(this);
    // The window starts switched off; Show switches its node on.
    GetNode()->SetActive(false);
}

void DeathmatchStatistics::OnDestroy() {
    // Only the registered window may clear the shared state. Without this check, destroying a
    // second copy would wipe the records of the battle in progress.
    if (instance.Get() != this) return;
    instance.Reset();
    *_initialized = false;
    // The records end with their window, and the next Init fills them anew.
    stats.clear();
    statsKeys.clear();
    gameController.Reset();
    active = false;
    FightMedalsCounter::Clear();
    showType = ShowTypeEnum::None;
}

// ---- animators ----

bool DeathmatchStatistics::HasAnimators() const {
    return FirstAnimator() != nullptr;
}

ElementAnimator* DeathmatchStatistics::FirstAnimator() const {
    return ShowHideMoves.empty() ? nullptr : ShowHideMoves.front().Get();
}

// Puts the animators of a closed window into their hidden state, so that the next show starts from
// there. Entry points call it before they set active: an open window must keep its state, or it
// would vanish at once instead of playing its hide.
void DeathmatchStatistics::PrepareAnimators() {
    if (active) return;
    for (const engine::Ref<ElementAnimator>& animator : ShowHideMoves) {
        if (!animator) continue;
        animator->Init(false);
        animator->InstantHide();
    }
}

// Starts the hides from the last animator to the first and hangs the follow-up on the first one. A
// caller that passes a follow-up must have made sure that a first animator exists. With onlyActive
// set and the first animator inactive, the follow-up is not registered at all, so the caller has
// to run it itself, as Hungar does.
void DeathmatchStatistics::HideAnimators(std::function<void()> then, bool onlyActive) {
    ElementAnimator* first = FirstAnimator();
    if (then && (!onlyActive || first->IsActiveAndEnabled())) first->OnHide(std::move(then));
    for (auto it = ShowHideMoves.rbegin(); it != ShowHideMoves.rend(); ++it)
        if (ElementAnimator* animator = it->Get(); animator && (!onlyActive || animator->IsActiveAndEnabled()))
            animator->Hide(nullptr);
}

// Replaces what shows: through the hide of the current situation when one shows, else at once.
void DeathmatchStatistics::ShowOverCurrent(ShowTypeEnum type) {
    if (active && HasAnimators()) {
        // The hide takes time and the window may be destroyed meanwhile, so the callback goes
        // through a reference it can test instead of a bare pointer.
        engine::Ref<DeathmatchStatistics> self(this);
        HideAnimators(
            [self, type] {
                if (DeathmatchStatistics* window = self.Get()) window->Show(type);
            },
            false);
    } else {
        Show(type);
    }
}

// ---- the entry points ----

void DeathmatchStatistics::ShowResult() {
    // Measured in unscaled time, because the time scale is about to run down to 0. If a call at
    // second 100 asks for the advert, one at 103 does not and one at 106 does again.
    if (engine::Time::UnscaledTime() - adShowTime > kAdInterval) {
        adShowTime = engine::Time::UnscaledTime();
        // Straight to the vendor: the advertising layer's own interstitial shows nothing.
        engine::AdvertisingService::Get().ShowInterstitial("inter_aab");
    }
    DeathmatchStatistics* window = FindOrCreate();
    if (!window) return;
    // A repeated call while the slow-down runs or the result is open is ignored; otherwise the
    // slide would begin again at full speed.
    if (showType == ShowTypeEnum::Result && (active || window->_timeSlide->IsActive())) return;
    window->PrepareAnimators();
    // Set before the slow-down ends, so the guard above recognises a repeated call and any row
    // refresh in between already draws the result.
    showType = ShowTypeEnum::Result;
    if (PauseWindow::IsActive()) PauseWindow::Hide();
    // An earlier slide is stopped first, since two would both write the time scale. The new one
    // takes the scale from 1 to 0 and runs in real time, because in game time it would slow itself
    // down and never get there.
    window->_timeSlide->Kill();
    engine::Ref<DeathmatchStatistics> self(window);
    *window->_timeSlide = engine::Tweens::To<float>(
                              engine::Ref<engine::Object>(window), [] { return 1.0f; },
                              [](float scale) { engine::Time::SetTimeScale(scale); }, 0.0f, kTimeSlide)
                              .SetUpdateMode(engine::UpdateMode::RealTime)
                              .OnComplete([self] {
                                  DeathmatchStatistics* shown = self.Get();
                                  if (!shown) return;
                                  // Has to come before active is set: ShowOverCurrent reads the
                                  // flag to tell whether another situation must be hidden first.
                                  shown->ShowOverCurrent(ShowTypeEnum::Result);
                                  active = true;
                              });
}

void DeathmatchStatistics::ShowRestore() {
    DeathmatchStatistics* window = FindOrCreate();
    if (!window) return;
    // An open window gives way to the restore offer only when it shows the statistics; a result or
    // the waiting phase stays.
    if (active && showType != ShowTypeEnum::Info) return;
    window->PrepareAnimators();
    showType = ShowTypeEnum::Restore;
    // active still describes the previous situation here, so an open statistics view is hidden
    // before the offer appears, while a closed window shows it at once.
    window->ShowOverCurrent(ShowTypeEnum::Restore);
    active = true;
}

void DeathmatchStatistics::ShowInfo() {
    DeathmatchStatistics* window = FindOrCreate();
    // The statistics view never replaces another situation; while the window is open the request
    // is dropped.
    if (!window || active) return;
    window->PrepareAnimators();
    active = true;
    showType = ShowTypeEnum::Info;
    window->Show(ShowTypeEnum::Info);
}

void DeathmatchStatistics::ShowConnect() {
    DeathmatchStatistics* window = FindOrCreate();
    if (!window) return;
    window->PrepareAnimators();
    active = true;
    showType = ShowTypeEnum::Connect;
    window->Show(ShowTypeEnum::Connect);
    // Freezes the battle while the participants gather. Connecting sets the scale back to 1 at its
    // end.
    engine::Time::SetTimeScale(0.0f);
}

void DeathmatchStatistics::HideStatic() {
    if (DeathmatchStatistics* window = instance.Get()) window->Hide();
}

void DeathmatchStatistics::SetTimerText(float time) {
    DeathmatchStatistics* window = instance.Get();
    // Truncated, so that an 11-second countdown reads 11 first and 1 last; the countdown's last step may fall just
    // below 0, which must not flash a 0.
    if (window && window->TimerText)
        window->TimerText->SetText(std::to_string(std::max(1, static_cast<int32_t>(time + 1.0f))));
}

// ---- showing ----

void DeathmatchStatistics::SetButtons(bool next, bool restore, bool close, bool freeRestore) {
    // Sets all four buttons each time, so none is left over from the previous situation. Buttons
    // that are not assigned are passed over.
    const std::pair<const engine::Ref<AnimatedButton>*, bool> buttons[] = {
        {&NextButton, next}, {&RestoreButton, restore}, {&CloseButton, close}, {&FreeRestoreButton, freeRestore}};
    for (const auto& [button, shown] : buttons)
        if (AnimatedButton* b = button->Get()) b->GetNode()->SetActive(shown);
}

void DeathmatchStatistics::SetHead(const std::string& key, const engine::Color& color) {
    if (!HeadText) return;
    HeadText->SetColor(color);
    HeadText->SetText(engine::text::ToUpper(Localizator::s(key)));
}

void DeathmatchStatistics::SetTimerShown(bool shown) {
    if (TimerText) TimerText->GetNode()->SetActive(shown);
}

bool DeathmatchStatistics::PaidRestore() {
    using Stat = PlayerStatsCounter::StatType;
    // Both conditions must hold: a player with 6 battles started and 1 won still restores for
    // free. Show and Restore both ask here, so the button offered and the charge follow the same
    // rule.
    return PlayerStatsCounter::GetStat(Stat::DeathMatchStart) >= 5.0f &&
           PlayerStatsCounter::GetStat(Stat::DeathMatchWon) >= 2.0f;
}

void DeathmatchStatistics::LogBoard() const {
    engine::Log::Info(std::string("Battle result: ") + (won ? "won" : "lost"));
    int32_t place = 0;
    for (const StatParams* record : BoardOrder()) {
        const MapActiveObject* who = record->Target.Get();
        // Rounded as the rows show them, so the log and the board agree.
        const auto value = [record](StatParamType type) { return engine::text::FormatNumber(record->Get(type), "F0"); };
        engine::Log::Info("  " + std::to_string(++place) + ". " + (who ? who->Name : std::string("?")) + ": score " +
                          value(StatParamType::Score) + ", kills " + value(StatParamType::Kill) + ", deaths " +
                          value(StatParamType::Death));
    }
}

// Sets the window up for one situation and then starts its animators. It does not write showType,
// which RefreshGrid reads, so the caller must have set that beforehand.
void DeathmatchStatistics::Show(ShowTypeEnum type) {
    if (!TutorialProgress::polygonActive)
        if (EasyHideAnimator* button = StatisticsButton()) button->Hide(nullptr);
    switch (type) {
        case ShowTypeEnum::Result:
            SetButtons(true, false, false, false);
            // The outcome is settled before LogBoard prints it, and Hungar later passes the same
            // value to the final window.
            if (const Mission* mission = CurrentMission())
                if (std::optional<bool> outcome = PlayerWon(mission->Type)) won = *outcome;
            SetHead("GameOver", HeadTextNormalColor);
            SetTimerShown(false);
            LogBoard();
            if (FightUI::FightUI* display = WorldController::FightUi.Get()) display->Hide();
            TopPanel::HideTimer();
            break;
        case ShowTypeEnum::Restore:
            if (PaidRestore()) {
                SetButtons(false, true, false, false);
                // Without enough money the button stays visible but cannot be pressed.
                if (RestoreButton)
                    RestoreButton->interactable(PlayerInfo::Check(PlayerInfo::Param::PremiumMoney, 1.0f));
                SetTimerShown(true);
            } else {
                SetButtons(false, false, false, true);
                SetTimerShown(false);
            }
            if (RestorePrice) RestorePrice->SetText("1");
            // The number drawn completes the text key: a 4 gives "DeadMessage4".
            SetHead("DeadMessage" + std::to_string(engine::Random::Range(0, 9)), HeadTextDeadColor);
            break;
        case ShowTypeEnum::Info:
            SetButtons(false, false, true, false);
            SetHead("Statistics", HeadTextNormalColor);
            SetTimerShown(false);
            break;
        case ShowTypeEnum::Connect:
            SetButtons(false, false, false, false);
            if (HeadText) HeadText->SetText(engine::text::ToUpper(Localizator::s("Waiting_users")));
            SetTimerShown(false);
            break;
        case ShowTypeEnum::None:
            break;
    }
    RefreshGrid();
    GetNode()->SetActive(true);
    // The advert hook is attached before the animators start, so that it is in place when the
    // first one shows.
    if (type == ShowTypeEnum::Result && HasAnimators()) ShowBetweenBattleAdvert();
    for (const engine::Ref<ElementAnimator>& animator : ShowHideMoves)
        if (animator) animator->Show();
    // A situation that replaces the waiting window must not be closed by the end of its countdown.
    StopRoutine(*_connecting);
    if (type == ShowTypeEnum::Connect) *_connecting = StartRoutine(Connecting());
}

void DeathmatchStatistics::ShowBetweenBattleAdvert() {
    if (!betweenBattleAdvert) return;
    // Used without a null check, so the method may be called only when HasAnimators holds.
    ElementAnimator* first = FirstAnimator();
    if (first->IsActiveAndEnabled()) {
        betweenBattleAdvert();
        return;
    }
    // Once: the animator keeps its show callback for later situations of the window.
    auto shown = std::make_shared<bool>(false);
    first->OnShow([shown] {
        if (*shown) return;
        *shown = true;
        // The hook is read again at this point because it may have been cleared since the callback
        // was registered.
        if (betweenBattleAdvert) betweenBattleAdvert();
    });
}

// Lists the participants as joined one after another, counts down from 3, closes the window and
// lets the battle run. The waits use real seconds, since ShowConnect has set the time scale to 0
// and waits in game time would not end.
engine::Routine DeathmatchStatistics::Connecting() {
    for (const engine::Ref<DeathmatchStatisticsTeamElement>& team : teamElements)
        if (team) team->GetNode()->SetActive(false);
    const int32_t participants = static_cast<int32_t>(statsKeys.size());
    const int32_t third = participants / 3;
    // At least one row is filled from the start. With 10 participants a third is 3, so a draw from
    // Range(0, 3) is added to that one; with fewer than 3 participants the third is 0 and the draw
    // is skipped.
    int32_t filled = 1 + (third > 0 ? engine::Random::Range(0, third) : 0);
    RefreshConnectingGrid(filled);
    while (filled < participants) {
        // Joins come at uneven intervals when online and every half second when offline.
        co_await engine::WaitRealSeconds(DataBasePing::IsOnline() ? engine::Random::Range(0.2f, 1.5f) : 0.5f);
        ++filled;
        RefreshConnectingGrid(filled);
    }
    co_await engine::WaitRealSeconds(0.3f);
    for (const char* count : {"3", "2", "1"}) {
        engine::Log::Info(std::string("Battle starts in ") + count);
        if (TimerText) TimerText->SetText(count);
        SetTimerShown(true);
        co_await engine::WaitRealSeconds(1.0f);
    }
    // The time scale is released last, after the window has been told to close and the start
    // display has been requested.
    HideStatic();
    TopPanel::ShowBattleStart();
    engine::Time::SetTimeScale(1.0f);
}

// ---- closing ----

void DeathmatchStatistics::Hide() {
    if (!active) return;
    // The window counts as closed from here on, although its animation may still be running, so a
    // second Hide returns at once.
    active = false;
    const ShowTypeEnum closing = showType;
    // These three situations lead back into the battle, so the statistics button returns. After a
    // result it stays hidden.
    const bool buttonBack =
        closing == ShowTypeEnum::Restore || closing == ShowTypeEnum::Info || closing == ShowTypeEnum::Connect;
    if (!TutorialProgress::polygonActive && buttonBack)
        if (EasyHideAnimator* button = StatisticsButton()) button->Show();
    showType = ShowTypeEnum::None;
    if (!HasAnimators()) {
        GetNode()->SetActive(false);
        return;
    }
    engine::Ref<engine::Node> node(GetNode());
    HideAnimators(
        [node] {
            if (engine::Node* n = node.Get()) n->SetActive(false);
        },
        false);
}

// Leaves for the final window, handing over the stored outcome and the controller. Like Hide, it
// does nothing when the window is not open.
void DeathmatchStatistics::Hungar() {
    if (!active) return;
    active = false;
    engine::Ref<DeathmatchStatistics> self(this);
    auto result = [self] {
        if (DeathmatchStatistics* window = self.Get()) GameWonWindow::ShowStatic(window->won, gameController.Get());
    };
    ElementAnimator* first = FirstAnimator();
    // An inactive first animator would not take the follow-up in HideAnimators, so the final
    // window is opened directly and the animators that are still active are hidden afterwards.
    if (!first || !first->IsActiveAndEnabled()) {
        result();
        if (first) HideAnimators(nullptr, true);
    } else {
        HideAnimators(result, true);
    }
    if (FightUI::FightUI* display = WorldController::FightUi.Get()) display->Hide();
}

void DeathmatchStatistics::Restore() {
    // The price is checked again at the press, as the balance may have changed since the button
    // was set up. If the money is short nothing happens and the window stays open; a free restore
    // skips both the check and the charge.
    if (PaidRestore()) {
        if (!PlayerInfo::Check(PlayerInfo::Param::PremiumMoney, 1.0f)) return;
        PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, -1.0f);
    }
    GameController* controller = gameController.Get();
    if (controller && controller->DuelResp) controller->DuelResp->Resp(Player(), 0.0f, nullptr);
    Hide();
}

// ---- the rows ----

void DeathmatchStatistics::MoveMark(const engine::Ref<engine::Node>& mark, engine::Node* row, bool atOrigin) {
    engine::Node* node = mark.Get();
    if (!node || !row) return;
    // A mark beside the row keeps its place across the row; rows and marks share their centre line.
    const float across = atOrigin ? 0.0f : node->LocalPosition().x;
    node->SetParent(row, false);
    // Set after the change of parent, because the position is relative to the row. With atOrigin
    // the mark sits in the middle of the row, which the killer's mark uses.
    node->SetLocalPosition({across, 0.0f, 0.0f});
    node->SetActive(true);
}

void DeathmatchStatistics::ShowRow(Rows& rows, int32_t place, const StatParams& record, const engine::Color& color,
                                   int32_t sibling) {
    // The next free element is the one at index rows.size(), so callers must make sure that rows
    // is shorter than Elements.
    DeathmatchStatisticsElement* element = Elements[rows.size()].Get();
    // An entry is added even when the element is missing, so that index i in rows always belongs
    // to Elements[i]. The null stored then keeps RefreshGrid from placing a mark on a row that
    // does not exist.
    rows.push_back(element ? record.Target.Get() : nullptr);
    if (!element) return;
    element->Show(place, record, color);
    // A negative sibling index leaves the row where it is in the hierarchy.
    if (sibling >= 0) element->GetNode()->SetSiblingIndex(sibling);
    if (record.Target.Get() == Player()) MoveMark(PlayerBorder, element->GetNode(), false);
}

void DeathmatchStatistics::HideRowsFrom(size_t row) {
    for (size_t i = row; i < Elements.size(); ++i)
        if (DeathmatchStatisticsElement* element = Elements[i].Get()) element->GetNode()->SetActive(false);
}

void DeathmatchStatistics::RefreshDeathmatch(const std::vector<const StatParams*>& board, Rows& rows) {
    int32_t playerPosition = -1;
    for (size_t i = 0; i < board.size() && i < Elements.size(); ++i) {
        ShowRow(rows, static_cast<int32_t>(i) + 1, *board[i], kNoMarker, static_cast<int32_t>(i));
        if (board[i]->Target.Get() == Player()) playerPosition = static_cast<int32_t>(i);
    }
    // A player who is not among the listed rows keeps the last known place, and nothing is
    // announced.
    if (playerPosition < 0) return;
    // Announces a change only once an earlier place is known. Moving from index 2 to index 0 gives
    // the text for place 1, while a refresh that leaves the player in the same place is silent.
    if (playerPlace >= 0 && playerPlace != playerPosition && !TutorialProgress::polygonActive &&
        TutorialProgress::HungarStep() >= 12)
        FightUI::FightMessages::Show(
            engine::text::FormatPlaceholders(Localizator::s("you_are"), {PlaceText(playerPosition + 1)}));
    playerPlace = playerPosition;
}

void DeathmatchStatistics::RefreshTeams(const std::vector<const StatParams*>& board, Rows& rows) {
    using Faction = DestroybleObject::Faction;
    const SideTotals totals = Totals();
    // On equal totals the friendly side is listed first, which agrees with PlayerWon counting a
    // tie as a win.
    const bool enemyLeads = totals.enemy > totals.friendly;
    struct Side {
        Faction faction;
        float total;
        engine::Color color;
    };
    const Side friendly{Faction::Friend, totals.friendly, PlayerTeam};
    const Side enemy{Faction::Enemy, totals.enemy, EnemyTeam};
    // Counts team rows and participant rows together, so each team row stands directly above its
    // members. With two friendly members in the lead, the friendly team row takes 0, its members 1
    // and 2, the enemy team row 3 and its members go on from 4. The places run on across the sides
    // as well, so the first enemy gets place 3.
    int32_t sibling = 0;
    int32_t place = 1;
    size_t team = 0;
    for (const Side& side : {enemyLeads ? enemy : friendly, enemyLeads ? friendly : enemy}) {
        if (team < teamElements.size())
            if (DeathmatchStatisticsTeamElement* row = teamElements[team].Get()) {
                row->Show(engine::text::FormatNumber(side.total, "F0"), side.color);
                row->GetNode()->SetSiblingIndex(sibling++);
            }
        ++team;
        for (const StatParams* record : board) {
            MapActiveObject* target = record->Target.Get();
            // The board is already sorted, so picking one side out of it keeps that side's order
            // by score. Participants that are gone or belong to neither side get no row, and
            // neither do those beyond the last element.
            if (!target || target->faction() != side.faction || rows.size() >= Elements.size()) continue;
            ShowRow(rows, place++, *record, side.color, sibling++);
        }
    }
}

// Rebuilds the rows from the records for the current mission type. AddValue calls it even while
// the window is closed, and that is how RefreshDeathmatch notices during the battle that the
// player's place has changed.
void DeathmatchStatistics::RefreshGrid() {
    const std::vector<const StatParams*> board = BoardOrder();
    // Hidden first and brought back below only if the killer has a row, so the mark does not stay
    // on an outdated one.
    if (KilledByImage) KilledByImage->SetActive(false);
    const Mission* mission = CurrentMission();
    const bool result = showType == ShowTypeEnum::Result;
    Rows rows;
    if (mission && mission->Type == Mission::MissionType::Deathmatch) {
        RefreshDeathmatch(board, rows);
        // A filled rows list also proves that Elements is not empty, which front() requires. In a
        // team battle the mark goes to the leading side's team row instead.
        if (result && !rows.empty() && Elements.front()) MoveMark(RewardImage, Elements.front()->GetNode(), false);
    } else if (mission && mission->Type == Mission::MissionType::TeamDeathmatch) {
        RefreshTeams(board, rows);
        if (result && !teamElements.empty() && teamElements.front())
            MoveMark(RewardImage, teamElements.front()->GetNode(), false);
    }
    if (!result && RewardImage && mission) RewardImage->SetActive(false);
    // The killer is looked up only outside the result. Since rows and Elements share their
    // indices, the matching entry leads straight to the row to mark.
    if (MapActiveObject* killer = result ? nullptr : FightMedalsCounter::KilledBy(Player()))
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == killer) MoveMark(KilledByImage, Elements[i]->GetNode(), true);
    // Switches off the elements left from a longer list: with 5 elements and 3 rows, those at
    // index 3 and 4.
    HideRowsFrom(rows.size());
}

// Draws the waiting phase in the order of statsKeys: the first count participants appear with
// fresh records at zero, the others as still awaited. With 5 participants, enough elements and a
// count of 2, places 1 and 2 are filled and 3 to 5 are waiting.
void DeathmatchStatistics::RefreshConnectingGrid(int32_t count) {
    Rows rows;
    for (size_t i = 0; i < statsKeys.size() && i < Elements.size(); ++i) {
        MapActiveObject* target = statsKeys[i].Get();
        if (static_cast<int32_t>(i) < count) {
            ShowRow(rows, static_cast<int32_t>(i) + 1, StatParams(target), kNoMarker, static_cast<int32_t>(i));
        } else {
            // Keeps rows as long as the number of elements handled, which ShowRow uses to pick its
            // element and HideRowsFrom to know where the unused ones begin.
            rows.push_back(target);
            if (DeathmatchStatisticsElement* element = Elements[i].Get()) {
                element->ShowWaiting(static_cast<int32_t>(i) + 1);
                element->GetNode()->SetSiblingIndex(static_cast<int32_t>(i));
            }
        }
    }
    if (RewardImage) RewardImage->SetActive(false);
    HideRowsFrom(rows.size());
}
