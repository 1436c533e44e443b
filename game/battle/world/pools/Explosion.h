#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/sound/SoundName.h"

#include <vector>

// One pooled explosion: shown at a point or on a node for HideDelay seconds, with the area effect when its force
// is positive.
class Explosion : public engine::Component {
public:
    float HideDelay = 2.0f;
    std::vector<::SoundName> SoundName;

    virtual void Show(const engine::Vector3& position, float damage, DestroybleObject::Faction faction,
                      float explosionRange, float explosionForce, DestroybleObject* sender,
                      Weapon::WeaponType weaponType);
    virtual void Show(engine::Node* target, float damage, DestroybleObject::Faction faction, float explosionRange,
                      float explosionForce, bool follow, DestroybleObject* sender, Weapon::WeaponType weaponType);
    virtual void Hide();

private:
    void FixedUpdate() override;

    engine::RunTimeState<engine::Ref<engine::Node>> _followTarget;
};
