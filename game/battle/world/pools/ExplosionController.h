#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/common/ListIteratorBehaivor.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

class Explosion;

// The explosion pools, kept under the persistent controller for the whole run, and the area effect: a push on every
// body within the radius and damage that falls off linearly with distance.
class ExplosionController : public engine::Component {
public:
    enum class ExplosionType : int32_t {
        Bullet = 0,
        BigBullet = 1,
        Normal = 2,
        Big = 3,
        Tree = 4,
        TreeLeaf = 5,
        Railgun = 6,
        None = 7,
        GraviExplosion = 8,
        AirstrikeSmoke = 9,
        RadarImpulse = 10,
        Building = 11,
        SmallBuilding = 12,
        Vechicle = 13,
    };
    static constexpr int32_t KindCount = 14;
    // Pool sizes by kind; None has no pool.
    static constexpr std::array<int32_t, KindCount> PoolSizes{25, 12, 10, 12, 15, 15, 7, 0, 20, 5, 15, 15, 15, 10};

    engine::Ref<engine::Node> BulletExplParent;
    engine::Ref<engine::Node> BigBulletExplParent;
    engine::Ref<engine::Node> NormalExplParent;
    engine::Ref<engine::Node> BigExplParent;
    engine::Ref<engine::Node> TreeExplParent;
    engine::Ref<engine::Node> TreeLeafExplParent;
    engine::Ref<engine::Node> RailgunExplParent;
    engine::Ref<engine::Node> GraviExplParent;
    engine::Ref<engine::Node> AirstrikeSmokeParent;
    engine::Ref<engine::Node> RadarImpulsesParent;
    engine::Ref<engine::Node> BuildingExplParent;
    engine::Ref<engine::Node> SmallBuildingExplParent;
    engine::Ref<engine::Node> VechicleExplParent;

    // The radius of the area effect in progress.
    static inline float ExplosionRange = 0.0f;

    // Fills the pools and puts every explosion away. A kind whose parent holds no template gets no pool, logged once.
    void Load();
    void Init() { Hide(); }
    bool Loaded() const { return instance() == this; }
    static ExplosionController* instance() { return _instance.Get(); }

    // Puts every explosion away.
    static void Hide();
    // Nothing is shown for None, or before the pools exist.
    static void Show(ExplosionType type, const engine::Vector3& position, float damage,
                     DestroybleObject::Faction faction, float explosionRange, float explosionForce,
                     DestroybleObject* sender, Weapon::WeaponType weaponType);
    static void Show(ExplosionType type, engine::Node* target, float damage, DestroybleObject::Faction faction,
                     float explosionRange, float explosionForce, bool follow, DestroybleObject* sender,
                     Weapon::WeaponType weaponType);

    // The area effect on the level's trees, building parts, vehicles, bot tanks and the player's machine.
    static void MakeExplosion(const engine::Vector3& position, float explosionRange, float explosionForce, float damage,
                              DestroybleObject::Faction faction, DestroybleObject* sender,
                              Weapon::WeaponType weaponType);
    // The area effect on one object measured at `measured`.
    static void MakeExplosionSingle(DestroybleObject* object, const engine::Vector3& measured,
                                    const engine::Vector3& position, float explosionForce, float damage,
                                    DestroybleObject::Faction faction, DestroybleObject* sender,
                                    Weapon::WeaponType weaponType);
    template <class T>
    static void MakeExplosionOnListDestroyble(const std::vector<engine::Ref<T>>& list, const engine::Vector3& position,
                                              float explosionForce, float damage, DestroybleObject::Faction faction,
                                              DestroybleObject* sender, Weapon::WeaponType weaponType) {
        OnList(
            list, [](const T& o) { return o.GetNode()->Position(); }, position, explosionForce, damage, faction, sender,
            weaponType);
    }
    template <class T>
    static void MakeExplosionOnListMapActive(const std::vector<engine::Ref<T>>& list, const engine::Vector3& position,
                                             float explosionForce, float damage, DestroybleObject::Faction faction,
                                             DestroybleObject* sender, Weapon::WeaponType weaponType) {
        OnList(
            list, [](const T& o) { return o.center(); }, position, explosionForce, damage, faction, sender, weaponType);
    }

    static ListIteratorBehaivor<Explosion>* Pool(ExplosionType type);
    static void ResetForTests() {
        _items.reset();
        _instance = nullptr;
    }

    void OnDestroy() override;

private:
    template <class T, class Measure>
    static void OnList(const std::vector<engine::Ref<T>>& list, Measure measure, const engine::Vector3& position,
                       float explosionForce, float damage, DestroybleObject::Faction faction, DestroybleObject* sender,
                       Weapon::WeaponType weaponType) {
        for (const auto& object : list)
            if (object)
                MakeExplosionSingle(object.Get(), measure(*object), position, explosionForce, damage, faction, sender,
                                    weaponType);
    }

    engine::Node* Parent(ExplosionType type) const;
    static Explosion* Next(ExplosionType type);

    static inline std::optional<std::map<ExplosionType, ListIteratorBehaivor<Explosion>>> _items;
    static inline engine::Ref<ExplosionController> _instance;
};
