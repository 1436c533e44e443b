/*
 * Runs one battle match from its frozen opening to the result window. Init stores the world's
 * components and claims the shared instance, and it has to run before StartLevel, which otherwise
 * finds no world to start. Start launches a routine that stops time, opens the match and then lets
 * the training ground, a message or the connect window decide when time runs again. While isGame
 * holds, the static ObjectDestroyed passes a death report on to statistics, medals, respawn and
 * payment, in that order. Trigger crossings and lost objectives reach the same isGame flag through
 * CheckTrigger, CheckTargets and CheckWon.
 */
#include "game/battle/match/GameController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/text/NumberFormat.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/MissionMessage.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/battle/match/FirstBattleTracker.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/interface/TutorialMessage.h"
#include "game/services/report/DeviceReproter.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(GameController)

namespace {

using Stat = GameStatsCounter::StatType;
using Trigger = WorldMissionController::MissionTriggerEvent::TriggerType;
using Action = WorldMissionController::MissionTarget::ActionType;

// Null when the stored index lies outside the mission table, so callers test the result before
// reading the mission.
const Mission* CurrentMission() {
    const auto& missions = MissionData::Missions();
    const int32_t index = StaticData::CurrentMission;
    if (index < 0 || index >= static_cast<int32_t>(missions.size())) return nullptr;
    return &missions[static_cast<size_t>(index)];
}

// The counters are a static pointer that stays empty until the first Init, hence the test.
void Count(Stat type) {
    if (GameController::GameStatsCounter) GameController::GameStatsCounter->Add(type, 1.0f);
}

void LoadCurrentScene() {
    if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
}

}  // namespace

void GameController::Init(::WorldController* worldController) {
    WorldController = worldController;
    if (worldController) {
        WorldMissionController = worldController->GetComponent<::WorldMissionController>();
        DuelResp = worldController->GetComponent<DuelRespController>();
    }
    // Gives Count and the payments something to write to before the level starts; StartLevel
    // replaces this set with a fresh one.
    GameStatsCounter = std::make_shared<::GameStatsCounter>();
    // Marks the objects of both primary and secondary objectives as targets. A record may hold
    // empty references, which are skipped.
    if (WorldMissionController) {
        WorldMissionController->Init();
        for (const auto* records : {&WorldMissionController->Targets, &WorldMissionController->SecondaryTargets})
            for (const auto& record : *records)
                for (const auto& target : record.Target)
                    if (target) target->isTarget = true;
    }
    // The static entry points reach the per-scene state through this reference, so it has to be
    // set before a report needs the respawn controller or the mission triggers.
    instance = this;
    isGame = false;
    const Mission* mission = CurrentMission();
    Korvalde::SoundManager::PlayMusic(mission && !mission->MusicName.empty() ? mission->MusicName
                                                                             : std::string("fight_music"));
}

void GameController::Start() {
    StartRoutine(StartGame());
}

// Opens the match under a stopped clock and hands the release of time to one of four branches. The
// training ground is tested first, so it wins over whatever step the hangar tutorial is on.
engine::Routine GameController::StartGame() {
    // Stopped before StartLevel, so the tanks are placed in a world that does not move yet.
    engine::Time::SetTimeScale(0.0f);
    StartLevel();
    // Real seconds are needed here: with the time scale at 0 a wait in game time would not end.
    co_await engine::WaitRealSeconds(0.5f);
    if (StaticController::LoadLevel) StaticController::LoadLevel->SceneLoaded();
    co_await engine::NextFrame();
    const int32_t step = TutorialProgress::HungarStep();
    engine::Log::Info("HungarTutorial: " + std::to_string(step));
    if (TutorialProgress::polygonActive) {
        engine::Time::SetTimeScale(1.0f);
    } else if (step == TutorialBattleStep) {
        StartTutorialBattle();
    } else if (step == FirstBattleStep) {
        // Both callbacks are set before Show. Hiding this message does not resume time by itself
        // but opens the connect window, which takes over the release.
        FightUI::MissionMessage::OnShow([] { engine::Time::SetTimeScale(0.0f); });
        FightUI::MissionMessage::OnHide([] { DeathmatchStatistics::ShowConnect(); });
        FightUI::MissionMessage::Show(Localizator::s("PilygonTutorial_message12"), "", 0.0f);
        FirstBattleTracker::StartTracker();
    } else {
        // The waiting-for-players window keeps time frozen until its countdown ends.
        DeathmatchStatistics::ShowConnect();
    }
    // Only the first battle on the device measures anything.
    Korvalde::DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
}

// Shows the opening message, which holds time until it is hidden, and then creates the kill note
// at "0/2". CountPlayerKill updates that note and ends the battle through it, so noteMessage is
// part of the tutorial's flow and not just decoration.
void GameController::StartTutorialBattle() {
    FightUI::MissionMessage::OnShow([] { engine::Time::SetTimeScale(0.0f); });
    FightUI::MissionMessage::OnHide([] { engine::Time::SetTimeScale(1.0f); });
    FightUI::MissionMessage::Show(Localizator::s("PilygonTutorial_message11"), "", 0.0f);
    engine::Node* panel = engine::Resources::Get().Instantiate("Prefab/Game/FightUI/TutorialNotePanel");
    if (!panel) return;
    noteMessage = panel->GetComponentInChildren<TutorialMessage>(true);
    if (!noteMessage) return;
    noteMessage->Init(false);
    noteMessage->InstantHide();
    noteMessage->Show(Localizator::s("PilygonTutorial_message5"), "0/2", 0.0f);
}

// Serves first starts and restarts alike. The new counter object makes the match begin from zero,
// and a shared pointer kept from an earlier match would go on showing the old numbers.
void GameController::StartLevel() {
    GameStatsCounter = std::make_shared<::GameStatsCounter>();
    // The training ground and the tutorial battle are no real matches. Counting them would bring
    // the player closer to the five starts that PlayerRespawn asks for.
    if (!TutorialProgress::polygonActive && TutorialProgress::HungarStep() != TutorialBattleStep)
        PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchStart, 1.0f);
    for (const auto& bot : ::WorldController::TankDuelistMapActiveList)
        if (bot) bot->isTarget = true;
    // The match runs from before the world places the tanks: the bots' first respawn comes at once and, as every
    // respawn, only in a running match.
    isGame = true;
    if (WorldController) WorldController->StartLevel();
}

// Takes a report only while the match runs. The flag is read once, on entry, so the kill that ends
// the tutorial battle inside CountPlayerKill still goes on to the respawn and payment steps below.
void GameController::ObjectDestroyed(DestroybleObject* object, DestroybleObject* sender, Weapon::WeaponType weaponType,
                                     bool sniperShot) {
    if (!isGame || !object) return;
    GameController* self = instance.Get();
    // The training hook hears of the object before any statistics are touched. There the player's
    // own death loads the scene instead of scheduling a respawn.
    if (TutorialProgress::polygonActive) {
        if (TrainingTargetDestroyed) TrainingTargetDestroyed(object, sniperShot);
        if (object->Type == DestroybleObject::ObjectType::CurrentPlayer) LoadCurrentScene();
    }
    PlayerStatsCounter::DestroyObject(object, sender, weaponType);

    MapActiveObject* player = ::WorldController::PlayerMachine.Get();
    auto* victim = dynamic_cast<MapActiveObject*>(object);
    // The test for a victim matters: a tree gives a null victim, and if the player's tank were
    // missing too, two null pointers would compare equal and count as the player's death.
    const bool playerDied = victim && victim == player;
    if (victim) {
        DeathmatchStatistics::AddValue(victim, DeathmatchStatistics::StatParamType::Death, 1.0f);
        if (playerDied) {
            if (::WorldController::FightUi && ::WorldController::FightUi->BinocularsPanel)
                ::WorldController::FightUi->BinocularsPanel->ForceHide();
            // The restore window follows the wreck by two seconds and is offered from step 11 on,
            // so the tutorial battle at step 9 does not get it.
            if (OffersRestore())
                Timer::StartTimer(
                    2.0f, [] { DeathmatchStatistics::ShowRestore(); }, true);
            Count(Stat::Deaths);
        }
    }

    // A tank that wrecks itself (a hard landing, lying upside down) has nobody to credit.
    auto* killer = sender == object ? nullptr : dynamic_cast<MapActiveObject*>(sender);
    // The killer is null for a self-inflicted wreck, for a report without a sender and for a
    // sender that is not a MapActiveObject. In these cases no kill is credited, though the
    // victim's death is already on the scoreboard.
    if (killer) {
        DeathmatchStatistics::AddValue(killer, DeathmatchStatistics::StatParamType::Kill, 1.0f);
        if (killer == player && self) self->CountPlayerKill(player, weaponType, sniperShot);
    }
    // Called for scenery and uncredited deaths as well, so either argument can be null.
    FightMedalsCounter::AddKill(killer, victim);
    if (victim)
        engine::Log::Info(killer ? "Battle: " + killer->Name + " destroyed " + victim->Name
                                 : "Battle: " + victim->Name + " was destroyed");

    // The training ground brings nothing back through this path.
    if (!TutorialProgress::polygonActive && self) self->RespDestroyed(object, playerDied);
    // Payment depends on the object and its faction alone, not on who destroyed it.
    PayFor(object);
}

// Credits a kill to the player. The ram and sniper bonuses are tested separately and can add up: a
// ram kill also flagged as a sniper shot scores 15 + 5 = 20. The medal text repeats the score as a
// string, so the two have to be changed together.
void GameController::CountPlayerKill(MapActiveObject* player, Weapon::WeaponType weaponType, bool sniperShot) {
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchKill, 1.0f);
    Count(Stat::DuelTanksDestroyed);
    if (weaponType == Weapon::WeaponType::Ram) {
        FightMedals::Show(FightMedals::MedalType::RamKill, "15");
        DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, 15.0f);
    }
    if (sniperShot) {
        FightMedals::Show(FightMedals::MedalType::SniperKill, "5");
        DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, 5.0f);
    }
    // Reads the kill count back from the match counters, so the Count call above has to come
    // first. The first kill turns the note to "1/2"; the second shows "2/2", hides the note and
    // ends the match.
    if (TutorialProgress::HungarStep() == TutorialBattleStep && noteMessage) {
        const float kills = GameStatsCounter->GetStats(Stat::DuelTanksDestroyed);
        noteMessage->Show(Localizator::s("PilygonTutorial_message5"), engine::text::FormatNumber(kills, "F0") + "/2",
                          0.0f);
        if (kills >= 2.0f) {
            noteMessage->Hide();
            GameOver("");
        }
    }
}

// Picks the respawn from the tutorial step and the player's record. Both thresholds must be met:
// five starts with one win still gives None. StartLevel adds its start beforehand, so the running
// match is included in the count.
GameController::PlayerResp GameController::PlayerRespawn() {
    if (TutorialProgress::HungarStep() == TutorialBattleStep) return PlayerResp::Tutorial;
    if (PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchStart) >= 5.0f &&
        PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchWon) >= 2.0f)
        return PlayerResp::Automatic;
    return PlayerResp::None;
}

// Everything but the player's tank gets the plain delayed respawn without a callback; the player's
// way back depends on PlayerRespawn.
void GameController::RespDestroyed(DestroybleObject* object, bool playerDied) {
    if (!DuelResp) return;
    if (!playerDied) {
        DuelResp->Resp(object, RespTime, nullptr);
        return;
    }
    switch (PlayerRespawn()) {
        case PlayerResp::Tutorial:
            DuelResp->Resp(object, 2.0f, [] { DeathmatchStatistics::HideStatic(); });
            break;
        case PlayerResp::Automatic:
            DuelResp->Resp(object, RespTime, [] { DeathmatchStatistics::HideStatic(); });
            // This timer only feeds the countdown text, while the respawn itself is scheduled in
            // DuelResp. Both take RespTime, so that the display reaches zero when the tank
            // returns.
            Timer::StartTimer(RespTime, {}, false,
                              [](float timeLeft) { DeathmatchStatistics::SetTimerText(timeLeft); });
            break;
        case PlayerResp::None:
            break;
    }
}

// Sends each price of the reward through GameStatsCounter, which counts it and pays it to the
// player in one call.
void GameController::PayFor(const DestroybleObject* object) {
    // The player's own side's losses are neither paid nor counted.
    if (object->faction() == DestroybleObject::Faction::Friend) return;
    if (GameStatsCounter)
        for (const Price& price : object->Reward)
            GameStatsCounter->Add(price);
    // Tanks fall into the default branch because CountPlayerKill counts them, and only when the
    // player made the kill.
    switch (object->Type) {
        case DestroybleObject::ObjectType::Tree:
            Count(Stat::TreeDestroyed);
            break;
        case DestroybleObject::ObjectType::Building:
            Count(Stat::BuildingsDestroyed);
            break;
        case DestroybleObject::ObjectType::Vechicle:
            Count(Stat::VechiclesDestroyed);
            break;
        default:
            break;
    }
}

// Clearing the flag first makes ObjectDestroyed drop the deaths that still happen behind the
// result window.
void GameController::GameOver(const std::string& /*message*/) {
    isGame = false;
    FirstBattleTracker::StopTracker();
    DeathmatchStatistics::ShowResult();
}

// Closes the match to further reports without opening the result window.
void GameController::GameWon() {
    isGame = false;
}

void GameController::Hungar() {
    const Mission* mission = CurrentMission();
    if (mission && mission->ID == 1) engine::Prefs::Get().SetInt("WinterLevelDone", 0);
    // The scene name is stored before the load is requested.
    StaticData::CurrentScene = "Hungar";
    LoadCurrentScene();
    // Pending timers belong to the battle; the two-second restore window, for instance, must not
    // open after the player has left.
    Timer::StopAll();
    engine::Tweens::KillAll();
}

void GameController::OnDestroy() {
    isGame = false;
    // Cleared only if it still points here, so a controller whose Init has already claimed the
    // instance keeps it.
    if (instance.Get() == this) instance = nullptr;
    Timer::StopAll();
    engine::Tweens::KillAll();
    FightUI::MissionMessage::Clear();
    Korvalde::SavePrefs::SaveToCloud(nullptr, false);
}

void GameController::OnQuit() {
    StaticData::Save();
}

// ---- objectives ----

void GameController::ObjectInWaypoint(DestroybleObject* object, engine::Collider* trigger, bool enter) {
    if (!isGame || !instance || !instance->WorldMissionController) return;
    auto& triggers = instance->WorldMissionController->MissionTriggers;
    // Finds the record by its target first and compares the collider afterwards, so an object
    // crossing some other trigger changes nothing.
    auto record =
        std::find_if(triggers.begin(), triggers.end(), [object](const auto& t) { return t.Target.Get() == object; });
    if (record != triggers.end() && record->Trigger.Get() == trigger) instance->CheckTrigger(*record, enter);
}

// Each trigger type listens to one direction of crossing. DestroyBeforeEnter with enter true loses
// the match; SaveUntilExit with enter false fulfils its objective and may finish the match.
void GameController::CheckTrigger(WorldMissionController::MissionTriggerEvent& trigger, bool enter) {
    const bool onEnter = trigger.Type == Trigger::DestroyBeforeEnter || trigger.Type == Trigger::SaveUntillEnter;
    if (onEnter != enter) return;
    // Set before CheckWon, which reads this flag to see whether a zone is still open.
    trigger.Complete = true;
    if (trigger.Type == Trigger::DestroyBeforeEnter || trigger.Type == Trigger::DestroyBeforeExit)
        GameOver("");
    else
        CheckWon();
}

// Ends the match once no Destroy record has an active target and no Save trigger is incomplete.
// The DestroyBefore triggers do not hold it up, since they can only lose the match. Empty lists
// count as met.
void GameController::CheckWon() {
    if (!WorldMissionController) return;
    const auto& targets = WorldMissionController->Targets;
    const bool destroyLeft = std::any_of(targets.begin(), targets.end(), [](const auto& record) {
        return record.TargetAction == Action::Destroy && record.HasActiveTarget();
    });
    if (destroyLeft) return;
    const auto& triggers = WorldMissionController->MissionTriggers;
    const bool zoneOpen = std::any_of(triggers.begin(), triggers.end(), [](const auto& t) {
        return (t.Type == Trigger::SaveUntillEnter || t.Type == Trigger::SaveUntilExit) && !t.Complete;
    });
    if (zoneOpen) return;
    isGame = false;
}

void GameController::CheckTargets(DestroybleObject* object) {
    if (!object) return;
    if (object->Type == DestroybleObject::ObjectType::CurrentPlayer) {
        if (isGame) GameOver("");
    } else if (isGame && WorldMissionController) {
        // Runs before the Save test, so if the same loss also completes the objectives, isGame is
        // already false and GameOver is not called.
        CheckWon();
        const auto& targets = WorldMissionController->Targets;
        // One missing or inactive object is enough to lose a Save record: with three to protect,
        // losing one ends the match. A Destroy record, in contrast, stays open until none is
        // active.
        const bool saveLost = std::any_of(targets.begin(), targets.end(), [](const auto& record) {
            return record.TargetAction == Action::Save &&
                   std::any_of(record.Target.begin(), record.Target.end(),
                               [](const auto& t) { return !t || !t->isActive(); });
        });
        if (isGame && saveLost) GameOver("");
    }
    if (!WorldMissionController) return;
    for (auto& record : WorldMissionController->SecondaryTargets) {
        // The Completed flag makes a secondary objective pay once, although every later loss comes
        // through this loop again.
        if (record.Completed || record.TargetAction != Action::Destroy || record.HasActiveTarget()) continue;
        record.Completed = true;
        if (GameStatsCounter)
            for (const Price& price : record.Rewards)
                GameStatsCounter->Add(price);
    }
}
