#include "game/battle/match/GameController.h"

#include "game/battle/match/WorldController.h"

ENGINE_REGISTER_COMPONENT(GameController)

void GameController::Init(::WorldController* worldController) {
    WorldController = worldController;
    GameStatsCounter = std::make_shared<::GameStatsCounter>();
    instance = this;
    isGame = false;
}

void GameController::StartLevel() {
    GameStatsCounter = std::make_shared<::GameStatsCounter>();
    if (WorldController) WorldController->StartLevel();
    isGame = true;
}

void GameController::GameOver(const std::string& /*message*/) {
    isGame = false;
}

void GameController::GameWon() {
    isGame = false;
}

void GameController::Hungar() {}

void GameController::ObjectDestroyed(DestroybleObject* object, DestroybleObject* /*sender*/,
                                     Weapon::WeaponType /*weaponType*/, bool /*sniperShot*/) {
    DestroyedReports.push_back(object);
}

void GameController::ObjectInWaypoint(DestroybleObject* /*object*/, engine::Collider* /*trigger*/, bool /*enter*/) {}
