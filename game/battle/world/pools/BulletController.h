#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/weapons/BulletsType.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/common/ListIteratorBehaivor.h"

#include <array>
#include <map>
#include <optional>

class BulletBase;
class ExplosionController;
class MapActiveObject;

// The projectile pools, kept under the persistent controller for the whole run: one pool per kind, filled once at
// start-up and cycled, so that no projectile is made or destroyed during play.
class BulletController : public engine::Component {
public:
    using BulletsType = ::BulletsType;
    static constexpr int32_t KindCount = 10;
    static constexpr std::array<int32_t, KindCount> PoolSizes{50, 10, 10, 10, 20, 20, 10, 20, 5, 10};

    engine::Ref<::ExplosionController> ExplosionController;
    engine::Ref<engine::Node> BulletsParent;
    engine::Ref<engine::Node> BigBulletsParent;
    engine::Ref<engine::Node> RocketsParent;
    engine::Ref<engine::Node> RailgunBulletParent;
    engine::Ref<engine::Node> MortarBulletParent;
    engine::Ref<engine::Node> ExplosiveBulletParent;
    engine::Ref<engine::Node> LaserParent;
    engine::Ref<engine::Node> GraviBulletParent;
    engine::Ref<engine::Node> AirstrikeDrotikParent;
    engine::Ref<engine::Node> GaussBulletParent;
    // Holds the trails and the beams' particles so that they outlive their projectile's deactivation.
    engine::Ref<engine::Node> ParticleParent;

    // Fills the pools and puts every projectile away; the start-up calls it once the object exists. A kind whose
    // parent holds no template gets no pool, which is logged once here.
    void Load();
    // Binds every projectile to the level's explosions and puts it away.
    void Init(::ExplosionController* explosionController);
    bool Loaded() const { return _items.has_value(); }

    // Puts every projectile away.
    static void Hide();
    // The launched projectile, or none when the kind has no pool.
    static BulletBase* Launch(BulletsType type, const engine::Vector3& start, const engine::Vector3& target,
                              float damage, DestroybleObject::Faction senderFaction, float explosionRange,
                              float explosionForce, float speed, DestroybleObject* sender,
                              Weapon::WeaponType weaponType, bool sniperShot);
    static BulletBase* Launch(BulletsType type, const engine::Vector3& start, MapActiveObject* target, float damage,
                              DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce,
                              float speed, DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot);

    // The pool of a kind, or none.
    static ListIteratorBehaivor<BulletBase>* Pool(BulletsType type);
    static void ResetForTests() { _items.reset(); }

    void OnDestroy() override;

private:
    engine::Node* Parent(BulletsType type) const;
    static BulletBase* Next(BulletsType type);

    static inline std::optional<std::map<BulletsType, ListIteratorBehaivor<BulletBase>>> _items;
};
