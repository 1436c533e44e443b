#include "game/battle/world/mapobjects/Tree.h"

#include "engine/physics/RigidBody.h"

ENGINE_REGISTER_COMPONENT(Tree)

void Tree::Init() {
    // A tree set up again before its fall was cleared away must not vanish when that old clean-up comes due.
    CancelInvoke("Hide");
    _active = true;
    DestroyFallBody();
    _health = MaxHealth;
    DestroybleObject::Init();
}

void Tree::Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
               Weapon::WeaponType weaponType, bool) {
    if (!_active) return;
    _health -= damage;
    if (ExplosionType == ExplosionController::ExplosionType::Tree && LeafPosition)
        ExplosionController::Show(ExplosionController::ExplosionType::TreeLeaf, LeafPosition->Position(), 0.0f,
                                  faction(), 0.0f, 0.0f, sender, weaponType);
    if (_health > 0.0f) return;
    AddRigidbody();
    // A shot without a direction (an explosion centred on the tree) fells it where it stands.
    if (glm::length(direction) > 0.0f)
        _fallBody->AddForceAtPosition(glm::normalize(direction) * 50.0f * RigidbodyMass * damage, point);
    _fallBody->SetIsKinematic(false);
    ExplosionController::Show(ExplosionType, point, 0.0f, faction(), 0.0f, 0.0f, sender, weaponType);
    Invoke(
        "Hide", [this] { Hide(); }, HideDelay);
    StopStopAnimations();
    _active = false;
}

void Tree::AddRigidbody() {
    engine::RigidBody* body = GetNode()->GetComponent<engine::RigidBody>();
    if (!body) body = GetNode()->AddComponent<engine::RigidBody>();
    body->SetMass(RigidbodyMass);
    _fallBody = body;
    _rigidbody = body;
}

void Tree::Hide() {
    DestroyFallBody();
    GetNode()->SetActive(false);
}

void Tree::DestroyFallBody() {
    // Immediately: a tree reset in the same frame must stand again as a static obstacle, not fall a second time.
    if (_fallBody) engine::DestroyImmediate(_fallBody.Get());
    _fallBody = nullptr;
    _rigidbody = nullptr;
}
