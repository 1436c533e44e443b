/*
 * Shows a pooled explosion at a point and hides it after HideDelay seconds. Both Show forms meet
 * in the positional one, which applies the blast, plays the sound and schedules Hide; a followed
 * node is then tracked in FixedUpdate.
 */
#include "game/battle/world/pools/Explosion.h"

#include "game/battle/world/pools/ExplosionController.h"
#include "game/core/sound/SoundManager.h"

ENGINE_REGISTER_COMPONENT(Explosion)

void Explosion::Show(const engine::Vector3& position, float damage, DestroybleObject::Faction faction,
                     float explosionRange, float explosionForce, DestroybleObject* sender,
                     Weapon::WeaponType weaponType) {
    GetNode()->SetPosition(position);
    _followTarget = engine::Ref<engine::Node>();
    // Without force there is the effect and its sound but no blast, even if damage is given;
    // Tree::Hit passes zero for both.
    if (explosionForce > 0.0f)
        ExplosionController::MakeExplosion(position, explosionRange, explosionForce, damage, faction, sender,
                                           weaponType);
    Korvalde::SoundManager::Play(SoundName, position, false);
    GetNode()->SetActive(true);
    // A pooled explosion shown again must not be cut short by the hide its previous showing scheduled.
    CancelInvoke("Hide");
    Invoke(
        "Hide", [this] { Hide(); }, HideDelay);
}

void Explosion::Show(engine::Node* target, float damage, DestroybleObject::Faction faction, float explosionRange,
                     float explosionForce, bool follow, DestroybleObject* sender, Weapon::WeaponType weaponType) {
    if (!target) return;
    Show(target->Position(), damage, faction, explosionRange, explosionForce, sender, weaponType);
    // Set after the positional Show, which clears the target left by an earlier use.
    if (follow) _followTarget = engine::Ref<engine::Node>(target);
}

void Explosion::Hide() {
    GetNode()->SetActive(false);
}

void Explosion::FixedUpdate() {
    if (*_followTarget) GetNode()->SetPosition((*_followTarget)->Position());
}
