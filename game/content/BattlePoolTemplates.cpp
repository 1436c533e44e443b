/*
 * Builds in code the node trees behind the battle's pools, muzzle effects and shield, and
 * registers each builder with the resources under a "Prefab/..." name. A controller builder puts
 * its controller on the root it is given, then adds child nodes as pools, most of them with one
 * template object inside, and stores each pool node in a controller field. Shape and Particles
 * give most templates their look, while the laser adds a line and each projectile a trail.
 * Registration ends by setting the physics layer pairs, so one call prepares both templates and
 * collisions.
 */
#include "game/content/BattlePoolTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/Explosion.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/weapons/AirstrikeMaker.h"
#include "game/battle/world/weapons/ForceField.h"
#include "game/battle/world/weapons/LaserBullet.h"
#include "game/battle/world/weapons/RadarImpulse.h"
#include "game/core/common/Constants.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;
using Kind = ExplosionController::ExplosionType;

// Each call makes a fresh shader object and material, so recolouring one template's material
// leaves the others as they were.
std::shared_ptr<engine::Material> Glow(const std::string& name, const Color& color) {
    auto material = std::make_shared<engine::Material>(
        std::make_shared<const engine::Shader>(engine::Shader{"Battle/Effect", 1}), name);
    material->SetColorValue(color);
    return material;
}

// The size goes into the scale of the node itself and therefore also acts on its children. A
// builder whose other parts must keep their own size gives the mesh a child node, as
// BuildExplosion does with "Flash".
engine::MeshRenderer* Shape(Node* node, std::shared_ptr<const engine::RenderMesh> mesh, const Vector3& size,
                            const Color& color) {
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(Glow(node->Name(), color));
    node->SetLocalScale(size);
    return renderer;
}

// The loop flag also decides whether the effect starts by itself. A one-shot effect stays still
// until it is played, unless the caller turns playOnAwake on afterwards through Main(), as the
// explosions, the muzzle flashes and the shock wave do.
engine::ParticleSystem* Particles(Node* node, const Color& color, float lifetime, float size, bool loop) {
    auto* particles = node->AddComponent<engine::ParticleSystem>();
    auto& main = particles->Main();
    main.startColor = color;
    main.startLifetime = lifetime;
    main.startSize = size;
    main.duration = lifetime;
    main.loop = loop;
    main.playOnAwake = loop;
    return particles;
}

// Filled by position in braces, so the field order is part of every pool line in
// BuildBulletController. Gravity stands last with a zero default, which lets the projectiles that
// do not fall leave it out.
struct ProjectileLook {
    const char* name;
    Kind explosion;
    Vector3 size;
    Color color;
    float trailTime;
    Vector3 gravity{0.0f};
};

// A projectile flies by ray tests, so it carries no collider: nothing it passes can mistake it for a target.
void BuildProjectile(Node* parent, const ProjectileLook& look) {
    Node* node = Node::Create(look.name, parent);
    auto* bullet = node->AddComponent<BulletBase>();
    bullet->ExplosionType = look.explosion;
    bullet->GravityAcceleration = look.gravity;
    Shape(node, engine::MeshPrimitives::Capsule(), look.size, look.color);
    Node* trailNode = Node::Create("Trail", node);
    auto* trail = trailNode->AddComponent<engine::TrailRenderer>();
    trail->SetTime(look.trailTime);
    trail->SetStartColor(look.color);
    // The end colour keeps the projectile's red, green and blue and drops only alpha to 0, so the
    // trail fades out without changing hue.
    trail->SetEndColor({look.color.r, look.color.g, look.color.b, 0.0f});
    // The trail starts as wide as the projectile's x size and narrows to nothing: a "Bullet" with
    // x 0.15 draws a trail from 0.15 down to 0.
    trail->SetStartWidth(look.size.x);
    trail->SetEndWidth(0.0f);
    bullet->Trail = trail;
}

// Stands apart from BuildProjectile because a beam is a line with two effects at hand, not a
// capsule with a trail. The components are created here and then handed to LaserBullet through its
// fields.
void BuildLaser(Node* parent) {
    Node* node = Node::Create("LaserBeam", parent);
    auto* line = node->AddComponent<engine::LineRenderer>();
    line->SetStartColor({1.0f, 0.15f, 0.1f, 1.0f});
    line->SetEndColor({1.0f, 0.6f, 0.2f, 0.8f});
    line->SetStartWidth(0.3f);
    line->SetEndWidth(0.15f);
    auto* laser = node->AddComponent<LaserBullet>();
    laser->ExplosionType = Kind::Bullet;
    laser->LineRenderer = line;
    // Both effects pass false for loop, so neither plays when the beam wakes; they have to be
    // started explicitly.
    laser->HoldShootEffect = Particles(Node::Create("ShootGlow", node), {1.0f, 0.3f, 0.2f, 1.0f}, 0.2f, 0.8f, false);
    laser->HoldHitEffect = Particles(Node::Create("HitSparks", node), {1.0f, 0.8f, 0.3f, 1.0f}, 0.3f, 0.5f, false);
}

Node* Pool(Node& root, const char* name) {
    return Node::Create(name, &root);
}

void BuildBulletController(Node& root) {
    auto* controller = root.AddComponent<BulletController>();
    // This pool gets no template of its own, unlike the projectile pools below.
    controller->ParticleParent = Pool(root, "Particles");
    const Color yellow{1.0f, 0.9f, 0.4f, 1.0f}, orange{1.0f, 0.55f, 0.15f, 1.0f}, blue{0.4f, 0.7f, 1.0f, 1.0f};
    // Downward acceleration, given only to the mortar bullet and the airstrike projectile. The
    // others keep the zero default of ProjectileLook.
    const Vector3 fall{0.0f, -9.81f, 0.0f};
    // The controller's field is assigned first and then read back as the parent, so the template
    // is sure to lie under the very node the controller holds.
    auto pool = [&](engine::Ref<Node>& field, const char* name, const ProjectileLook& look) {
        field = Pool(root, name);
        BuildProjectile(field.Get(), look);
    };
    pool(controller->BulletsParent, "Bullets", {"Bullet", Kind::Bullet, {0.15f, 0.15f, 0.6f}, yellow, 0.1f});
    pool(controller->BigBulletsParent, "BigBullets", {"BigBullet", Kind::Big, {0.4f, 0.4f, 1.2f}, orange, 0.2f});
    pool(controller->RocketsParent, "Rockets", {"Rocket", Kind::Normal, {0.35f, 0.35f, 1.4f}, orange, 0.6f});
    // The explosion kind is chosen apart from the pool: the railgun and gauss projectiles both end
    // in Kind::Railgun, and the big and mortar ones both in Kind::Big.
    pool(controller->RailgunBulletParent, "RailgunBullets",
         {"RailgunBullet", Kind::Railgun, {0.25f, 0.25f, 2.0f}, blue, 0.4f});
    pool(controller->MortarBulletParent, "MortarBullets",
         {"MortarBullet", Kind::Big, {0.5f, 0.5f, 0.9f}, orange, 0.4f, fall});
    pool(controller->ExplosiveBulletParent, "ExplosiveBullets",
         {"ExplosiveBullet", Kind::BigBullet, {0.2f, 0.2f, 0.7f}, orange, 0.15f});
    controller->LaserParent = Pool(root, "Lasers");
    BuildLaser(controller->LaserParent.Get());
    pool(controller->GraviBulletParent, "GraviBullets",
         {"GraviBullet", Kind::GraviExplosion, {0.5f, 0.5f, 0.5f}, {0.6f, 0.3f, 1.0f, 1.0f}, 0.3f});
    pool(controller->AirstrikeDrotikParent, "AirstrikeDrotiks",
         {"AirstrikeDrotik", Kind::AirstrikeSmoke, {0.2f, 0.2f, 0.8f}, {1.0f, 0.2f, 0.2f, 1.0f}, 0.3f, fall});
    pool(controller->GaussBulletParent, "GaussBullets",
         {"GaussBullet", Kind::Railgun, {0.3f, 0.3f, 1.6f}, {0.3f, 1.0f, 0.9f, 1.0f}, 0.3f});
}

// E has to offer HideDelay and SoundName, since both are set here whatever the type. The default
// serves the ordinary pools, and the airstrike smoke passes AirstrikeMaker instead.
template <class E = Explosion>
E* BuildExplosion(Node* parent, const char* name, const Color& color, float size, float hideDelay) {
    Node* node = Node::Create(name, parent);
    auto* explosion = node->AddComponent<E>();
    explosion->HideDelay = hideDelay;
    explosion->SoundName = {"explosion_building"};
    Shape(Node::Create("Flash", node), engine::MeshPrimitives::Sphere(), Vector3(size), color);
    // The smoke is the flash colour at half brightness and 0.7 alpha, 0.6 times its size, and its
    // particles live as long as the hide delay. "NormalExpl" with colour (1, 0.5, 0.1), size 3 and
    // delay 2 gets smoke of (0.5, 0.25, 0.05), size 1.8 and lifetime 2. It starts on waking
    // although it does not loop.
    Particles(Node::Create("Smoke", node), {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.7f}, hideDelay,
              size * 0.6f, false)
        ->Main()
        .playOnAwake = true;
    return explosion;
}

}  // namespace

// A flat ring on the ground that pulses between its colour and a fainter one.
RadarImpulse* BuildRadarImpulse(Node* parent) {
    Node* node = Node::Create("RadarImpulse", parent);
    auto* pulse = node->AddComponent<RadarImpulse>();
    pulse->MeshRenderer = Shape(Node::Create("Ring", node), engine::MeshPrimitives::Cylinder(), {8.0f, 0.05f, 8.0f},
                                {0.3f, 1.0f, 0.4f, 0.5f});
    // Repeats the colour the ring was just built with, so the two values have to be changed
    // together or the ring will start in a colour other than its default.
    pulse->DefaultColor = {0.3f, 1.0f, 0.4f, 0.5f};
    pulse->TargetColor = {1.0f, 0.25f, 0.2f, 0.6f};
    pulse->SecondaryTargetColor = {1.0f, 0.8f, 0.2f, 0.6f};
    pulse->FriendlyTargetColor = {0.3f, 0.6f, 1.0f, 0.6f};
    pulse->TextureOffset = {0.0f, 0.02f};
    return pulse;
}

namespace {

void BuildExplosionController(Node& root) {
    auto* controller = root.AddComponent<ExplosionController>();
    const Color fire{1.0f, 0.5f, 0.1f, 1.0f}, dust{0.6f, 0.5f, 0.35f, 1.0f}, leaf{0.3f, 0.7f, 0.2f, 1.0f};
    // Works as in BuildBulletController, except that the pool node and the template inside it
    // share one name.
    auto pool = [&](engine::Ref<Node>& field, const char* name, const Color& color, float size, float delay) {
        field = Pool(root, name);
        BuildExplosion(field.Get(), name, color, size, delay);
    };
    pool(controller->BulletExplParent, "BulletExpl", {1.0f, 0.9f, 0.5f, 1.0f}, 0.5f, 0.5f);
    pool(controller->BigBulletExplParent, "BigBulletExpl", fire, 1.2f, 1.0f);
    pool(controller->NormalExplParent, "NormalExpl", fire, 3.0f, 2.0f);
    pool(controller->BigExplParent, "BigExpl", fire, 5.0f, 2.0f);
    pool(controller->TreeExplParent, "TreeExpl", dust, 2.0f, 2.0f);
    pool(controller->TreeLeafExplParent, "TreeLeafExpl", leaf, 2.5f, 2.0f);
    pool(controller->RailgunExplParent, "RailgunExpl", {0.4f, 0.7f, 1.0f, 1.0f}, 2.0f, 1.5f);
    pool(controller->GraviExplParent, "GraviExpl", {0.6f, 0.3f, 1.0f, 1.0f}, 3.0f, 1.5f);
    controller->AirstrikeSmokeParent = Pool(root, "AirstrikeSmoke");
    // Built without the pool helper, which can only make plain Explosion templates. Its delay of 4
    // is the longest in this controller.
    BuildExplosion<AirstrikeMaker>(controller->AirstrikeSmokeParent.Get(), "AirstrikeSmoke", {1.0f, 0.2f, 0.2f, 0.8f},
                                   2.0f, 4.0f);
    controller->RadarImpulsesParent = Pool(root, "RadarImpulses");
    BuildRadarImpulse(controller->RadarImpulsesParent.Get());
    pool(controller->BuildingExplParent, "BuildingExpl", dust, 8.0f, 3.0f);
    pool(controller->SmallBuildingExplParent, "SmallBuildingExpl", dust, 4.0f, 2.5f);
    pool(controller->VechicleExplParent, "VechicleExpl", fire, 4.0f, 2.5f);
}

// The flash size is the scale of the root itself, so code that later writes the root's scale
// replaces the size chosen here.
void BuildMuzzleFlash(Node& root, float size) {
    Shape(&root, engine::MeshPrimitives::Sphere(), Vector3(size), {1.0f, 0.85f, 0.4f, 1.0f});
    Particles(Node::Create("Sparks", &root), {1.0f, 0.7f, 0.3f, 1.0f}, 0.15f, size * 0.5f, false)->Main().playOnAwake =
        true;
}

// The shield's collider sits on the shield layer, which the projectiles' hit mask holds: shots end on it.
void BuildForceField(Node& root) {
    root.SetLayer(Constants::FORSE_FIELD);
    Shape(&root, engine::MeshPrimitives::Sphere(), Vector3(1.0f), {0.4f, 0.7f, 1.0f, 0.35f});
    auto* collider = root.AddComponent<engine::SphereCollider>(0.5f);
    // As a trigger the shield reports overlaps but does not push bodies away.
    collider->SetIsTrigger(true);
    auto* shield = root.AddComponent<ForceField>();
    // The first colour equals the one the sphere is built with above, so keep the two in step.
    shield->Colors = {{0.4f, 0.7f, 1.0f, 0.35f}, {0.3f, 1.0f, 0.9f, 0.3f}, {0.6f, 0.5f, 1.0f, 0.35f}};
    shield->TextureOffset = {0.01f, 0.005f};
}

}  // namespace

void RegisterBattlePoolTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/BulletController", BuildBulletController);
    resources.RegisterTemplate("Prefab/Game/ExplosionController", BuildExplosionController);
    // A template builder receives only the root, so small lambdas fix the size: the same function
    // gives a 0.4 flash here and a 1.2 flash for the big weapon.
    resources.RegisterTemplate("Prefab/Weapon/MuzzleFlash", [](Node& root) { BuildMuzzleFlash(root, 0.4f); });
    resources.RegisterTemplate("Prefab/Weapon/MuzzleFlashBig", [](Node& root) { BuildMuzzleFlash(root, 1.2f); });
    resources.RegisterTemplate("Prefab/Weapon/EmsWave", [](Node& root) {
        Particles(&root, {0.5f, 0.8f, 1.0f, 0.6f}, 1.0f, 6.0f, false)->Main().playOnAwake = true;
    });
    resources.RegisterTemplate("Prefab/Weapon/ForceField", BuildForceField);
    ApplyBattleLayerCollisions();
}

// Sets the pairs of the shield layer with the seven listed layers to ignored. Calling it again
// leaves the same state. A new layer whose objects must pass through shields has to be added to
// this list.
void ApplyBattleLayerCollisions() {
    for (int layer : {Constants::DEFAULT, Constants::PLAYER_LAYER, Constants::ENEMY_LAYER, Constants::BULLET_LAYER,
                      Constants::ENEMY_BULLET_LAYER, Constants::FRIENDLY_BULLET_LAYER, Constants::BOMB_LAYER})
        engine::Physics::IgnoreLayerCollision(Constants::FORSE_FIELD, layer, true);
}

}  // namespace Korvalde::Content
