#pragma once

#include "game/battle/match/DuelRespController.h"

// The team-battle respawn: one spawn set per side, which side takes which drawn once per scene.
class TeamDuelRespController : public DuelRespController {
public:
    engine::Ref<Tavro_AIWaypointsContainer> RespPointsSecondTeam;
    // The friendly side spawns on RespPoints.
    bool friendIsFirst = false;
    // The sides were drawn in this scene.
    static inline bool factionChoosed = false;

    engine::Node* GetPoint(MapActiveObject* target) override;

    void OnDestroy() override;
};
