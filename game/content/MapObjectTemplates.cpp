/*
 * Builds the objects of a battle map and the pick-up pools from primitive meshes, colliders and
 * game components. Each builder fills the root node it is given, with Look adding the drawn
 * children and the colliders set separately, so a change of size has to be made in both. The
 * registered objects have their foot at y 0 of the root, which lets a map place them by their
 * ground point. The pool builder is not registered here but exported for other code to call.
 */
#include "game/content/MapObjectTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/core/common/Constants.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;

// Each call makes a new shader and material, so two parts built here never share one and a change
// of one part's colour leaves the others alone.
std::shared_ptr<engine::Material> Colour(const std::string& name, const Color& color) {
    auto material = std::make_shared<engine::Material>(
        std::make_shared<const engine::Shader>(engine::Shader{"Map/Object", 1}), name);
    material->SetColorValue(color);
    return material;
}

// A child drawn with a primitive mesh scaled to the size.
Node* Look(const std::string& name, Node* parent, std::shared_ptr<const engine::RenderMesh> mesh, const Vector3& at,
           const Vector3& size, const Color& color) {
    Node* node = Node::Create(name, parent);
    node->SetLocalPosition(at);
    // The size becomes the node's scale, which also applies to anything hung below it. The gun's
    // muzzle further down relies on this.
    node->SetLocalScale(size);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(Colour(name, color));
    return node;
}

// The layer, the trigger and the item component are all on one node, and the drawn sphere below it
// has no collider. As a trigger the item reports a touch without stopping what drives through it.
void PickUp(Node* parent, CollectableItem::CollectableType type, const Color& color) {
    Node* node = Node::Create("Item", parent);
    node->SetLayer(Constants::COLLECTABLE_ITEMS);
    node->AddComponent<engine::SphereCollider>(1.0f)->SetIsTrigger(true);
    node->AddComponent<CollectableItem>()->Type = type;
    Look("Look", node, engine::MeshPrimitives::Sphere(), Vector3(0.0f), Vector3(1.0f), color);
}

}  // namespace

// The controller gets the parent of each pool, not the item in it. For health the chain is root,
// "Health", "Item", "Look", and HealthParent points to the second of these, so the item to copy is
// its child.
void BuildCollectableItemsController(Node& root) {
    auto* controller = root.AddComponent<CollectableItemsController>();
    const auto pool = [&](const char* name, CollectableItem::CollectableType type, const Color& color) {
        Node* parent = Node::Create(name, &root);
        PickUp(parent, type, color);
        return parent;
    };
    controller->HealthParent = pool("Health", CollectableItem::CollectableType::Health, {0.2f, 0.9f, 0.3f, 1.0f});
    controller->MoneyParent = pool("Money", CollectableItem::CollectableType::Money, {0.8f, 0.8f, 0.85f, 1.0f});
    controller->DiamondParent = pool("Diamond", CollectableItem::CollectableType::Diamond, {0.3f, 0.6f, 1.0f, 1.0f});
    controller->FuelParent = pool("Fuel", CollectableItem::CollectableType::Fuel, {0.9f, 0.6f, 0.1f, 1.0f});
}

namespace {

void BuildTree(Node& root) {
    // The node stands at the tree's foot: the capsule rises from it, as the trunk and crown do.
    root.AddComponent<engine::CapsuleCollider>(0.4f, 6.0f, 1, Vector3(0.0f, 3.0f, 0.0f));
    auto* tree = root.AddComponent<Tree>();
    tree->Type = DestroybleObject::ObjectType::Tree;
    tree->ExplosionType = ExplosionController::ExplosionType::Tree;
    // The trunk is 3 high and centred at 1.5, so it stands on the ground and ends where the
    // crown's middle part begins to cover it. Neither drawn part has a collider; the narrow
    // capsule on the root stands for both.
    Look("Trunk", &root, engine::MeshPrimitives::Cylinder(), {0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 0.5f},
         {0.45f, 0.3f, 0.15f, 1.0f});
    // The crown node also serves as LeafPosition, 4 above the foot, so moving the crown moves that
    // point with it.
    tree->LeafPosition = Look("Crown", &root, engine::MeshPrimitives::Sphere(), {0.0f, 4.0f, 0.0f}, {3.0f, 3.0f, 3.0f},
                              {0.15f, 0.55f, 0.2f, 1.0f});
}

// A unit cube resting on the ground, with the collider and the drawn box the same. Unlike the tree
// above, it sets no Type or ExplosionType, so the component's own defaults hold.
void BuildCollisionTree(Node& root) {
    root.AddComponent<engine::BoxCollider>(Vector3(1.0f, 1.0f, 1.0f), Vector3(0.0f, 0.5f, 0.0f));
    root.AddComponent<CollisionTree>();
    Look("Crate", &root, engine::MeshPrimitives::Box(), {0.0f, 0.5f, 0.0f}, Vector3(1.0f), {0.6f, 0.45f, 0.25f, 1.0f});
}

// Two storeys: the upper one stands on the lower and falls with it.
void BuildBuilding(Node& root) {
    auto* building = root.AddComponent<Building>();
    building->Type = DestroybleObject::ObjectType::Building;
    building->MaxHealth = 100.0f;
    // The node marks the floor of the storey: the box is 4 high and centred 2 above it. Each
    // storey has its own collider and BuildingPart, while the health is kept once, on the root.
    const auto storey = [](const char* name, Node* parent, float height) {
        Node* node = Node::Create(name, parent);
        node->SetLocalPosition({0.0f, height, 0.0f});
        node->AddComponent<engine::BoxCollider>(Vector3(8.0f, 4.0f, 8.0f), Vector3(0.0f, 2.0f, 0.0f));
        auto* part = node->AddComponent<BuildingPart>();
        part->NormalObject = Look("Normal", node, engine::MeshPrimitives::Box(), {0.0f, 2.0f, 0.0f}, {8.0f, 4.0f, 8.0f},
                                  {0.75f, 0.7f, 0.6f, 1.0f});
        // The rubble has the same footprint but is only 1 high, and its centre at 0.5 lays it on
        // the storey's floor.
        part->DestroyedObject = Look("Destroyed", node, engine::MeshPrimitives::Box(), {0.0f, 0.5f, 0.0f},
                                     {8.0f, 1.0f, 8.0f}, {0.3f, 0.28f, 0.25f, 1.0f});
        return node;
    };
    Node* ground = storey("Ground", &root, 0.0f);
    // The height counts from the ground storey, its parent, so 4 puts this floor exactly on the
    // lower one's roof. Hung on the root instead, it would not move with the storey below.
    storey("Upper", ground, 4.0f);
}

// The position is the wheel's hub. Every wheel gets the same radius and suspension.
void BuildWheel(Node* parent, const char* name, const Vector3& at) {
    Node* node = Node::Create(name, parent);
    node->SetLocalPosition(at);
    auto* wheel = node->AddComponent<engine::WheelCollider>();
    wheel->SetRadius(0.45f);
    wheel->SetSuspensionDistance(0.3f);
    // The tyre is 0.9 across, twice the collider's radius of 0.45, and the two must change
    // together. The quarter turn about z lays the cylinder's upright axis along x, the direction
    // of the axle.
    Look("Tyre", node, engine::MeshPrimitives::Cylinder(), Vector3(0.0f), {0.9f, 0.3f, 0.9f}, {0.1f, 0.1f, 0.1f, 1.0f})
        ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
}

void BuildVehicle(Node& root) {
    auto* body = root.AddComponent<engine::RigidBody>();
    body->SetMass(1500.0f);
    // Centred at 0.9 and 1.2 high, the box spans y 0.3 to 1.5. It stays clear of the ground so
    // that the wheels carry the truck.
    root.AddComponent<engine::BoxCollider>(Vector3(2.0f, 1.2f, 4.4f), Vector3(0.0f, 0.9f, 0.0f));
    auto* vehicle = root.AddComponent<Vehicle>();
    vehicle->Type = DestroybleObject::ObjectType::Vechicle;
    vehicle->MaxHealth = 30.0f;
    vehicle->DestroyExplosion = ExplosionController::ExplosionType::Vechicle;
    // A light truck: it brakes hard enough to stop within a few lengths from its cruising speed.
    vehicle->Acceleration = 1200.0f;
    vehicle->BrakeForce = 4000.0f;
    vehicle->NormalObject = Look("Normal", &root, engine::MeshPrimitives::Box(), {0.0f, 0.9f, 0.0f}, {2.0f, 1.2f, 4.4f},
                                 {0.35f, 0.45f, 0.25f, 1.0f});
    // Half the height of the normal body but with the same underside at 0.3, so the wreck looks
    // flattened rather than lifted.
    vehicle->BrokenObject = Look("Broken", &root, engine::MeshPrimitives::Box(), {0.0f, 0.6f, 0.0f}, {2.0f, 0.6f, 4.4f},
                                 {0.15f, 0.15f, 0.15f, 1.0f});
    Node* wheels = Node::Create("Wheels", &root);
    // The order of these four calls matters: the loop below puts children 0 and 1 into FrontWheels
    // and the rest into RearWheels. The hubs stand at 0.45, the wheel's radius, so the tyres just
    // reach y 0.
    BuildWheel(wheels, "FrontLeft", {-1.0f, 0.45f, 1.5f});
    BuildWheel(wheels, "FrontRight", {1.0f, 0.45f, 1.5f});
    BuildWheel(wheels, "RearLeft", {-1.0f, 0.45f, -1.5f});
    BuildWheel(wheels, "RearRight", {1.0f, 0.45f, -1.5f});
    for (size_t i = 0; i < wheels->ChildCount(); ++i) {
        auto* wheel = wheels->GetChild(i)->GetComponent<engine::WheelCollider>();
        (i < 2 ? vehicle->FrontWheels : vehicle->RearWheels).emplace_back(wheel);
    }
    vehicle->CenterTransform = Node::Create("Center", &root);
    vehicle->CenterTransform->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* driver = root.AddComponent<Tavro_AICarController>();
    driver->limitSpeed = true;
    driver->maximumSpeed = 40.0f;
}

// A Building without any BuildingPart: the tower is one solid block, and its gun script sits on
// the same root as its health.
void BuildGunTower(Node& root) {
    root.AddComponent<engine::BoxCollider>(Vector3(3.0f, 6.0f, 3.0f), Vector3(0.0f, 3.0f, 0.0f));
    auto* building = root.AddComponent<Building>();
    building->Type = DestroybleObject::ObjectType::Building;
    building->MaxHealth = 40.0f;
    Look("Tower", &root, engine::MeshPrimitives::Box(), {0.0f, 3.0f, 0.0f}, {3.0f, 6.0f, 3.0f},
         {0.5f, 0.5f, 0.55f, 1.0f});
    Node* gun = Look("Gun", &root, engine::MeshPrimitives::Cylinder(), {0.0f, 6.5f, 0.0f}, {0.4f, 0.4f, 2.0f},
                     {0.2f, 0.2f, 0.22f, 1.0f});
    Node* muzzle = Node::Create("Muzzle", gun);
    // As a child of the gun, the muzzle turns with it and takes on its scale: 0.6 along z becomes
    // 0.6 * 2.0 = 1.2 from the gun's centre, 0.2 beyond the end at 1.0. Changing the gun's length
    // moves this point too.
    muzzle->SetLocalPosition({0.0f, 0.0f, 0.6f});
    auto* turret = root.AddComponent<ShootingEnemy>();
    turret->GunPosition = muzzle;
    turret->GunRotate.emplace_back(gun);
    turret->ShootSounds = {"shot_machinegun"};
}

}  // namespace

void RegisterMapObjectTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Map/Tree", BuildTree);
    resources.RegisterTemplate("Prefab/Map/CollisionTree", BuildCollisionTree);
    resources.RegisterTemplate("Prefab/Map/Building", BuildBuilding);
    resources.RegisterTemplate("Prefab/Map/Vehicle", BuildVehicle);
    resources.RegisterTemplate("Prefab/Map/GunTower", BuildGunTower);
}

}  // namespace Korvalde::Content
