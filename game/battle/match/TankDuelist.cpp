#include "game/battle/match/TankDuelist.h"

#include "engine/core/Node.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/world/TankController.h"
#include "game/battle/world/WeaponController.h"

ENGINE_REGISTER_COMPONENT(TankDuelist)

void TankDuelist::Init(const ::PlayerParams& playerParams, const std::vector<int32_t>& technologies,
                       std::shared_ptr<BotDifficultyParams> difficulty, StaticNavigation* navigation,
                       bool /*isPlayerFromDatabase*/, DestroybleObject::Faction faction) {
    if (*_initialized) return;
    _tankController = engine::Ref<TankController>(GetNode()->GetComponent<TankController>());
    _weaponController = engine::Ref<::WeaponController>(GetNode()->GetComponent<::WeaponController>());
    _technologies = technologies;
    if (TankController* tank = _tankController->Get()) {
        tank->PlayerParams = playerParams;
        tank->Name = playerParams.Name;
        tank->ClanName = playerParams.ClanName;
        tank->Type = DestroybleObject::ObjectType::Vechicle;
        tank->MyFaction = faction;
    }
    _staticNavigation = engine::Ref<StaticNavigation>(navigation);
    _difficulty = difficulty ? std::move(difficulty) : std::make_shared<BotDifficultyParams>();
    _initialized = true;
}

void TankDuelist::ReInit() {
    _inputVector = engine::Vector2(0.0f);
    TankController* tank = _tankController->Get();
    if (!tank) tank = GetNode()->GetComponent<TankController>();
    if (!tank) return;
    engine::Ref<TankDuelist> self(this);
    auto input = [self] { return self ? self->_inputVector : engine::Vector2(0.0f); };
    const BotDifficultyParams unbound;
    const BotDifficultyParams& difficulty = *_difficulty ? **_difficulty : unbound;
    tank->Init(tank->PlayerParams.value_or(::PlayerParams{}), *_technologies, input, true,
               BotDifficulty::GetHealth(difficulty.Difficulty), BotDifficulty::GetDamage(difficulty.Difficulty));
}

MapActiveObject* TankDuelist::mapActiveObject() const {
    return GetNode()->GetComponent<TankController>();
}
