#include "game/content/TankTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/looks/BoneArrow.h"
#include "game/battle/world/mapobjects/DestroyblePart.h"
#include "game/battle/world/tank/MachineCameraPoint.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/tank/TankPhysics.h"
#include "game/battle/world/tank/TankShadowFollower.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/battle/world/tank/TankSoundManager.h"
#include "game/battle/world/tank/TankTrack.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/battle/world/weapons/WeaponObject.h"
#include "game/content/TankMeshes.h"
#include "game/core/common/Constants.h"
#include "game/core/tables/TankParamsList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;

// The sizes of a tank, in metres; each catalogue tank scales them a little.
struct TankShape {
    float width = 3.2f;   // hull, without the tracks
    float length = 6.0f;  // hull
    float height = 1.0f;  // hull
    float turret = 2.2f;  // turret width
    float barrel = 3.0f;  // main gun length
    int wheelsPerSide = 3;
    Color paint{0.36f, 0.42f, 0.24f};
    // What the action button sets off: a scout pings the map, a medium tank stuns, a heavy one shields itself.
    Weapon::WeaponType action = Weapon::WeaponType::EMS;
};

// The body and suspension every tank shares. The drive force of the driving model falls with speed; the body's drag
// then sets the top speed, chosen so that it equals the catalogue's speed on flat ground (see TankPhysics).
constexpr float kMass = 10000.0f;
constexpr float kWheelRadius = 0.45f;
constexpr float kSuspension = 0.3f;
constexpr float kWheelTop = 0.6f;   // the wheel's centre at the top of its travel, above the tank's origin
constexpr float kBand = 0.12f;      // the band's thickness
constexpr float kSprocket = 0.28f;  // sprocket and idler radius
const engine::WheelSpring kSpring{150000.0f, 15000.0f, 0.5f};
// The push at the catalogue speed is 80 x 0.02 x (3 - 1) per kilogram and step second, times Mobility.
constexpr float kPushAtMaxSpeed = 3.2f;

// Where the wheel colliders rest under the tank's weight on flat ground, above the tank's origin: the drawn road
// wheels sit there, so that the band under them (part of the collider's radius) touches the ground.
float AxleAtRest(int wheels) {
    const float load = kMass * 9.81f / static_cast<float>(wheels);
    return kWheelTop - kSuspension * kSpring.targetPosition + load / kSpring.spring;
}

TankShape ShapeOf(const TankParams& tank) {
    TankShape shape;
    static const Color kPaints[] = {
        {0.36f, 0.42f, 0.24f}, {0.62f, 0.55f, 0.38f}, {0.30f, 0.36f, 0.40f}, {0.45f, 0.30f, 0.22f},
        {0.25f, 0.32f, 0.20f}, {0.52f, 0.52f, 0.50f}, {0.20f, 0.24f, 0.30f}, {0.55f, 0.20f, 0.16f},
    };
    shape.paint = kPaints[static_cast<size_t>(tank.ID) % std::size(kPaints)];
    // Light tanks are small and quick, heavy ones long and broad.
    const float size = tank.Class == 0 ? 0.9f : (tank.Class == 2 ? 1.12f : 1.0f);
    shape.width *= size;
    shape.length *= size;
    shape.turret *= size;
    shape.barrel *= tank.Class == 3 ? 1.35f : size;
    shape.wheelsPerSide = tank.Class == 2 ? 4 : 3;
    if (tank.Class == 0 || tank.Class == 3) shape.action = Weapon::WeaponType::RadarImpulse;
    if (tank.Class == 2) shape.action = Weapon::WeaponType::ForceField;
    return shape;
}

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
    auto material = std::make_shared<engine::Material>(
        std::make_shared<const engine::Shader>(engine::Shader{"Tank/Paint", 1}), name);
    material->SetColorValue(color);
    return material;
}

Color Darker(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Node* Part(const std::string& name, Node* parent, const Vector3& position) {
    Node* node = Node::Create(name, parent);
    node->SetLocalPosition(position);
    return node;
}

engine::MeshRenderer* Draw(Node* node, std::shared_ptr<const engine::RenderMesh> mesh,
                           const std::shared_ptr<engine::Material>& material) {
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(material);
    return renderer;
}

// Hull and turret wear the paint; the other parts are darker shades of it, so each reads apart from the next.
struct Look {
    std::shared_ptr<engine::Material> paint, track, metal, wheel;
};

struct Model {
    Node* head = nullptr;
    WeaponObject* mainGun = nullptr;
    WeaponObject* machineGun = nullptr;
    WeaponObject* action = nullptr;
    TankTrack* tracks[2] = {nullptr, nullptr};  // right, left
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    TankSkinController* skin = nullptr;
};

WeaponObject* Gun(Node* head, const std::string& name, const Vector3& pivotAt, float length, float bore,
                  const std::shared_ptr<engine::Material>& metal) {
    Node* pivot = Part(name + "Pivot", head, pivotAt);
    Draw(Part(name + "Barrel", pivot, {0.0f, 0.0f, length * 0.5f}),
         TankMeshes::Cylinder(bore, length, TankMeshes::Axis::Z), metal);
    Draw(Part(name + "Mantlet", pivot, {0.0f, 0.0f, 0.0f}), TankMeshes::Block(Vector3(bore * 2.4f)), metal);
    auto* mount = Part(name, head, pivotAt)->AddComponent<WeaponObject>();
    mount->RotatePoint = pivot;
    mount->FirePoint = Part(name + "FirePoint", pivot, {0.0f, 0.0f, length + 0.1f});
    return mount;
}

// One side's running gear; `side` is +1 right, -1 left. With physics, its wheels are the tank's wheel colliders.
TankTrack* Track(Node& root, const TankShape& shape, float side, const Look& look, bool physics,
                 std::vector<engine::Ref<engine::WheelCollider>>& wheels) {
    const float x = side * (shape.width * 0.5f + 0.3f);
    Node* trackNode = Part(side > 0 ? "RightTrack" : "LeftTrack", &root, {x, 0.0f, 0.0f});
    auto* track = trackNode->AddComponent<TankTrack>();
    // The band runs under the road wheels, up round the sprocket, back over the wheels and round the idler.
    const float ends = shape.length * 0.5f - kWheelRadius;
    const float bottom = -kWheelRadius + 0.5f * kBand, top = kWheelRadius - 0.5f * kBand;
    const float sprocketZ = shape.length * 0.5f + 0.1f, sprocketY = kWheelRadius - kBand - kSprocket;
    const float round = sprocketZ + kSprocket + 0.5f * kBand;
    const float axle = AxleAtRest(2 * shape.wheelsPerSide);
    Node* band = Part("Band", trackNode, {0.0f, axle, 0.0f});
    track->GsncRenderer =
        Draw(band,
             TankMeshes::Band(
                 {{bottom, -ends}, {bottom, ends}, {sprocketY, round}, {top, ends}, {top, -ends}, {sprocketY, -round}},
                 0.6f, kBand),
             look.track);
    const float spacing = 2.0f * ends / static_cast<float>(shape.wheelsPerSide - 1);
    const auto roadWheel = TankMeshes::Cylinder(2.0f * (kWheelRadius - kBand), 0.45f, TankMeshes::Axis::X);
    for (int i = 0; i < shape.wheelsPerSide; ++i) {
        const float z = ends - spacing * static_cast<float>(i);
        Node* wheelMesh = Part("Wheel" + std::to_string(i), trackNode, {0.0f, axle, z});
        Draw(wheelMesh, roadWheel, look.wheel);
        track->WheelsMesh.emplace_back(wheelMesh);
        track->WheelsPoint.emplace_back(Part("Bone" + std::to_string(i), band, {0.0f, -kWheelRadius, z}));
        if (!physics) continue;
        auto* wheel =
            Part("WheelCollider" + std::to_string(i), &root, {x, 0.0f, z})->AddComponent<engine::WheelCollider>();
        wheel->SetCenter({0.0f, kWheelTop, 0.0f});
        wheel->SetRadius(kWheelRadius);
        wheel->SetSuspensionDistance(kSuspension);
        wheel->SetSuspensionSpring(kSpring);
        track->WheelsCollider.emplace_back(wheel);
        wheels.emplace_back(wheel);
    }
    const auto sprocketMesh = TankMeshes::Cylinder(2.0f * kSprocket, 0.5f, TankMeshes::Axis::X);
    for (float end : {1.0f, -1.0f}) {
        Node* sprocket = Part(end > 0 ? "Sprocket" : "Idler", trackNode, {0.0f, axle + sprocketY, end * sprocketZ});
        Draw(sprocket, sprocketMesh, look.wheel);
        track->AdditionalWheelsRotate.emplace_back(sprocket);
    }
    track->InversRotate = side < 0;
    return track;
}

// What the battle tank and the hangar model share: hull, turret, guns, tracks and the paint.
Model BuildModel(Node& root, const TankShape& shape, const Look& look, bool physics) {
    Model model;
    // Hull and turret share the paint: the sloped front plate, the drawn-in turret and the dark ring under it set
    // them apart from every side.
    Draw(Part("Hull", &root, {0.0f, 0.85f, 0.0f}),
         TankMeshes::Block({shape.width, shape.height, shape.length}, {0.15f, 0.9f, 0.3f}), look.paint);
    Node* head = Part("Head", &root, {0.0f, 0.35f + shape.height, -0.2f});
    Node* turret = Part("Turret", head, {0.0f, 0.35f, 0.0f});
    Draw(Part("Shell", turret, {0.0f, 0.08f, 0.0f}),
         TankMeshes::Block({shape.turret, 0.7f, shape.turret * 1.2f}, {0.15f, 0.45f, 0.2f}), look.paint);
    Draw(Part("Ring", head, {0.0f, 0.06f, 0.0f}),
         TankMeshes::Cylinder(shape.turret * 0.85f, 0.12f, TankMeshes::Axis::Y), look.metal);
    model.head = head;
    model.mainGun = Gun(head, "MainGun", {0.0f, 0.4f, shape.turret * 0.55f}, shape.barrel, 0.25f, look.metal);
    model.mainGun->Weapon = Weapon::WeaponType::Maingun;
    model.mainGun->MinAngle = {0.0f, -15.0f};
    model.mainGun->MaxAngle = {0.0f, 8.0f};
    model.mainGun->RotateSpeed = 30.0f;
    model.machineGun = Gun(head, "MachineGun", {shape.turret * 0.3f, 0.8f, 0.2f}, 1.0f, 0.1f, look.metal);
    model.machineGun->Weapon = Weapon::WeaponType::Machingun;
    model.machineGun->MinAngle = {0.0f, -30.0f};
    model.machineGun->MaxAngle = {0.0f, 10.0f};
    model.machineGun->RotateSpeed = 90.0f;
    // A short emitter on the turret's back, pointing the way the turret does.
    model.action = Gun(head, "Action", {-shape.turret * 0.3f, 0.85f, -0.3f}, 0.35f, 0.16f, look.metal);
    model.action->Weapon = shape.action;
    model.tracks[0] = Track(root, shape, 1.0f, look, physics, model.wheels);
    model.tracks[1] = Track(root, shape, -1.0f, look, physics, model.wheels);
    model.skin = root.AddComponent<TankSkinController>();
    model.skin->baseMaterial = look.paint;
    model.skin->defaultTexture = engine::Resources::Get().LoadTexture("camo_default");
    return model;
}

float CatalogueStat(const TankParams& tank, TankStat::StatType type) {
    for (const TankStat& stat : tank.Params)
        if (stat.Type == type) return stat.Value;
    return TankParamsManager::defaultTankStats.at(type);
}

// The drag at which the catalogue's push at its speed is used up: the push per kilogram scales with Mobility.
float DragForCatalogueSpeed(const TankParams& tank) {
    const float maxSpeed = TankParamsManager::baseTankParams.at(TankParamsManager::TankPhysicalParam::MaxSpeed) *
                           CatalogueStat(tank, TankStat::StatType::Speed);
    return kPushAtMaxSpeed * CatalogueStat(tank, TankStat::StatType::Mobility) / maxSpeed;
}

Look LookOf(const TankShape& shape, const std::string& name) {
    return {Paint(name + "Paint", shape.paint), Paint(name + "Track", Darker(shape.paint, 0.3f)),
            Paint(name + "Metal", Darker(shape.paint, 0.5f)), Paint(name + "Wheel", Darker(shape.paint, 0.72f))};
}

BoneArrow* Arrow(Node& root, const std::string& name, const std::shared_ptr<engine::Material>& material) {
    Node* node = Part(name, &root, {0.0f, 0.0f, 0.0f});
    auto* arrow = node->AddComponent<BoneArrow>();
    for (int i = 0; i < 6; ++i) {
        Node* bone = Part("Bone" + std::to_string(i), node, {0.0f, 0.0f, static_cast<float>(i)});
        Draw(bone, TankMeshes::Block({0.6f - 0.08f * static_cast<float>(i), 0.05f, 1.0f}), material);
        arrow->Bones.emplace_back(bone);
    }
    return arrow;
}

engine::AudioSource* EngineSource(Node* node) {
    auto* source = node->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(5.0f);
    source->SetMaxDistance(150.0f);
    return source;
}

TankSoundManager* EngineSound(Node& root) {
    Node* node = Part("EngineSound", &root, {0.0f, 1.0f, 0.0f});
    auto* sound = node->AddComponent<TankSoundManager>();
    sound->StaySound = {"TankEngineStay", 0.4f, 0.6f, 0.9f, 1.0f};
    sound->RotateSound = {"TankEngineRotate", 0.4f, 0.8f, 0.9f, 1.1f};
    sound->MoveSound = {"TankEngineMove", 0.6f, 1.0f, 0.9f, 1.3f};
    sound->DropSound = {"TankEngineDrop", 0.8f, 0.8f, 1.0f, 1.0f};
    sound->UpSound = {"TankEngineUp", 0.8f, 0.8f, 1.0f, 1.0f};
    sound->CurrentSource = EngineSource(node);
    sound->LastSource = EngineSource(node);
    sound->ChangeSource = EngineSource(node);
    sound->ChangeSource->SetLoop(false);
    return sound;
}

engine::ParticleSystem* Effect(Node& root, const std::string& name, const Color& color) {
    auto* effect = Part(name, &root, {0.0f, 1.6f, -1.0f})->AddComponent<engine::ParticleSystem>();
    effect->Main().playOnAwake = false;
    effect->Main().startColor = color;
    effect->Main().startLifetime = 2.0f;
    return effect;
}

void BuildBattleTank(Node& root, const TankParams& tank) {
    const TankShape shape = ShapeOf(tank);
    const Look look = LookOf(shape, tank.Name);
    Model model = BuildModel(root, shape, look, true);

    auto* body = root.AddComponent<engine::RigidBody>();
    body->SetMass(kMass);
    body->SetDrag(DragForCatalogueSpeed(tank));
    body->SetAngularDrag(2.0f);
    root.Find("Hull")->AddComponent<engine::BoxCollider>(Vector3(shape.width, shape.height, shape.length));
    root.Find("Head/Turret")->AddComponent<engine::BoxCollider>(Vector3(shape.turret, 0.7f, shape.turret * 1.2f));
    // The hull and the turret are hit zones of the tank, so that a ray on either counts as a ray on the tank.
    root.Find("Hull")->AddComponent<DestroyblePart>();
    root.Find("Head/Turret")->AddComponent<DestroyblePart>();

    auto* weapons = root.AddComponent<WeaponController>();
    weapons->weapons = {model.machineGun, model.mainGun, model.action};

    auto* physics = root.AddComponent<TankPhysics>();
    physics->rotatePoint = model.head;
    physics->wheels = model.wheels;
    physics->rightTrack = model.tracks[0];
    physics->leftTrack = model.tracks[1];
    physics->head = model.head;
    const auto arrowPaint = Paint(tank.Name + "Arrow", {0.95f, 0.85f, 0.2f, 0.8f});
    physics->moveDirectionArrow = Arrow(root, "MoveDirectionArrow", arrowPaint);
    physics->moveDirectionArrow2 = Arrow(root, "MoveDirectionArrow2", arrowPaint);
    physics->soundManager = EngineSound(root);

    auto* controller = root.AddComponent<TankController>();
    controller->Name = tank.Name;
    controller->MaxHealth = Constants::TANK_MAX_HEALTH;
    controller->DestroyExplosion = ExplosionController::ExplosionType::Big;
    // Sight lines and markers aim at the hull's middle, not at the root between the tracks' feet.
    controller->CenterTransform = root.Find("Hull");
    controller->CameraRotatePoint = Part("CameraRotatePoint", &root, {0.0f, 2.2f, 0.0f});
    Node* cameraPosition = Part("CameraPosition", &root, {0.0f, 4.5f, -9.0f});
    cameraPosition->SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    controller->CameraPosition = cameraPosition;
    controller->TargettingTransform = Part("TargettingTransform", &root, {0.0f, 1.9f, 0.0f});
    controller->FrontRaycast = Part("FrontRaycast", &root, {0.0f, 0.8f, shape.length * 0.5f + 0.2f});
    controller->smoke = Effect(root, "Smoke", {0.25f, 0.25f, 0.25f, 0.8f});
    controller->fire = Effect(root, "Fire", {1.0f, 0.45f, 0.1f, 1.0f});
    controller->tankPhysics = physics;
    controller->weaponController = weapons;
    controller->tankSkin = model.skin;

    auto* obstacle = root.AddComponent<engine::NavObstacle>();
    obstacle->SetCenter({0.0f, 1.0f, 0.0f});
    obstacle->SetSize({shape.width + 1.2f, 2.0f, shape.length + 0.4f});

    Node* shadow = Part("Shadow", &root, {0.0f, AxleAtRest(2 * shape.wheelsPerSide) - kWheelRadius + 0.03f, 0.0f});
    shadow->AddComponent<TankShadowFollower>();
    Draw(shadow, TankMeshes::Flat(shape.width + 1.4f, shape.length + 0.6f),
         Paint(tank.Name + "Shadow", {0.0f, 0.0f, 0.0f, 0.4f}));

    root.SetLayerRecursively(Constants::PLAYER_LAYER);
}

void BuildHangarTank(Node& root, const TankParams& tank) {
    const TankShape shape = ShapeOf(tank);
    BuildModel(root, shape, LookOf(shape, tank.Name), false);
}

void BuildTankCamera(Node& root) {
    auto* rig = root.AddComponent<TankCameraControll>();
    rig->ZoomCurva = {{{1.0f, 1.0f}, {2.0f, 0.55f}, {3.0f, 0.33f}}};
    Node* pivot = Part("CameraRotate", &root, {0.0f, 0.0f, 0.0f});
    auto* marker = root.AddComponent<MachineCameraPoint>();
    marker->Type = MachineCameraPoint::CameraType::Tank;
    marker->CameraPosition = Part("CameraHolder", pivot, {0.0f, 2.3f, -9.0f});
}

}  // namespace

void RegisterTankTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Prefab/Game/TankCamera", BuildTankCamera);
    // The paths come straight from the asset, so that registering does not load the catalogue; each template reads
    // its tank from the catalogue when it is first built.
    const auto asset = resources.LoadJson("TankParamsList");
    if (!asset || !asset->is_object()) return;
    for (const auto& tank : asset->value("TankParams", nlohmann::json::array())) {
        if (!tank.is_object()) continue;
        const int32_t id = tank.value("ID", 0);
        const std::string prefab = tank.value("Prefab", std::string());
        const std::string hangar = tank.value("HungarPrefab", std::string());
        if (!prefab.empty())
            resources.RegisterTemplate(prefab,
                                       [id](Node& root) { BuildBattleTank(root, TankParamsList::GetTank(id)); });
        if (!hangar.empty())
            resources.RegisterTemplate(hangar,
                                       [id](Node& root) { BuildHangarTank(root, TankParamsList::GetTank(id)); });
    }
}

}  // namespace Korvalde::Content
