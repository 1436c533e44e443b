#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/server/DataBaseManager.h"
#include "game/hangar/IHungarTutorial.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/shops/TankShopWindow.h"

#include <cstdint>
#include <string>

class Mission;

// The controller of the hangar scene: brings the hangar up at every return from a battle, starts the battle the
// mission choice picked, and decides the advert that follows a battle result.
class HungarController : public engine::Component {
public:
    HungarController() = default;
    HungarController(const HungarController&) = default;

    engine::Ref<::ExperienceWindow> ExperienceWindow;
    engine::Ref<IHungarTutorial> HungarTutorial;
    engine::Ref<::TankShopWindow> TankShopWindow;

    // The hangar that is up; cleared as soon as a battle load has started.
    static inline engine::Ref<HungarController> instance;
    // Adverts decided in this run of the program.
    static inline int32_t _adCounter = 0;

    // Starts StaticData::CurrentMission.
    void StartMission();
    // Starts the given mission without fuel, connecting window or opponents.
    void StartMission(int32_t missionID);
    // The advert between battles.
    static void ShowAd();
    // The weekly-league reply.
    static void OnLeagueGet(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);
    void Settings();
    void SendAnalitics(const std::string& /*eventName*/) {}
    void DebugSendToServerOne() {}
    void DebugSendToServerTwo() {}
    void DebugSendToServerThree() {}

    // The opponents a mission asks the server for: both sides of every other participant.
    static int32_t BotCount(const Mission& mission);

    void Awake() override;
    void Start() override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    // The tutorial's step, kept in the running tutorial and in the store alike.
    static void SetTutorialStep(int32_t step);
    // Loads StaticData::CurrentScene.
    static void LoadScene();
    // Loads the training ground with the first deathmatch mission.
    static void LoadTraining();
    static void SaveState();
};
