#include "game/content/HangarScene.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "game/battle/persistent/StaticController.h"
#include "game/content/HangarStatusTemplates.h"
#include "game/hangar/HungarCamera.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"
#include "game/tutorials/HungarTutorial.h"

#include <memory>
#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;

// The hangar's interface draws beneath every screen of the hangar.
constexpr int kHangarCanvasOrder = 0;

void Block(const std::string& name, Node* parent, const Vector3& at, const Vector3& size, const Color& color) {
    Node* node = Node::Create(name, parent);
    node->SetPosition(at);
    node->SetLocalScale(size);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshPrimitives::Box());
    auto material = std::make_shared<engine::Material>(nullptr, name);
    material->SetColorValue(color);
    renderer->SetSharedMaterial(material);
}

void BuildRoom(engine::Scene& scene) {
    Node* room = scene.CreateNode("Room");
    Block("Floor", room, {0.0f, -0.1f, 0.0f}, {30.0f, 0.2f, 30.0f}, {0.30f, 0.31f, 0.33f, 1.0f});
    Block("BackWall", room, {0.0f, 5.0f, 9.0f}, {30.0f, 10.0f, 0.4f}, {0.42f, 0.45f, 0.50f, 1.0f});
    Block("LeftWall", room, {-12.0f, 5.0f, 0.0f}, {0.4f, 10.0f, 30.0f}, {0.38f, 0.40f, 0.45f, 1.0f});
    Block("RightWall", room, {12.0f, 5.0f, 0.0f}, {0.4f, 10.0f, 30.0f}, {0.38f, 0.40f, 0.45f, 1.0f});
    Block("Stand", room, {0.0f, 0.05f, 0.0f}, {6.0f, 0.1f, 6.0f}, {0.20f, 0.22f, 0.25f, 1.0f});
    Node* lamp = scene.CreateNode("Lamp");
    lamp->SetEulerAngles({50.0f, -30.0f, 0.0f});
    lamp->AddComponent<engine::Light>()->SetIntensity(1.5f);
}

HungarCamera* BuildCamera(engine::Scene& scene) {
    Node* rig = scene.CreateNode("HungarCamera");
    Node* pivot = Node::Create("RotatePoint", rig);
    pivot->SetLocalPosition({0.0f, 1.0f, 0.0f});
    Node* eye = Node::Create("Camera", pivot);
    eye->SetLocalPosition({0.0f, 2.4f, -10.0f});
    eye->SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    auto* lens = eye->AddComponent<engine::Camera>();
    lens->SetFieldOfView(StaticController::CameraFieldOfView);
    lens->SetBackgroundColor({0.16f, 0.18f, 0.21f, 1.0f});
    auto* camera = rig->AddComponent<HungarCamera>();
    camera->RotatePoint.Reset(pivot);
    camera->CameraTransform.Reset(eye);
    HungarCamera::CameraPositionParams centre;
    centre.Type = HungarCamera::CameraPositionType::Center;
    centre.CameraPosition = {0.0f, 2.4f, -10.0f};
    centre.CameraRotation = {12.0f, 0.0f, 0.0f};
    centre.PointPosition = {0.0f, 1.0f, 0.0f};
    centre.PointRotation = {0.0f, 35.0f, 0.0f};
    camera->CameraPositions.push_back(centre);
    return camera;
}

}  // namespace

void BuildHangarScene(engine::Scene& scene) {
    BuildRoom(scene);
    // The tank shop puts the current tank's model beside this marker.
    Node* showcase = scene.CreateNode("TankPlace");
    Node::Create(TankShopWindow::DefaultTankObjectName, showcase);
    BuildCamera(scene);

    // The navigation survives scene loads: the first hangar entry makes it, later ones find it.
    if (!engine::FindObjectOfType<Korvalde::UI::ScreenController>()) {
        Node* navigation = scene.CreateNode("ScreenController");
        navigation->SetActive(false);
        navigation->AddComponent<Korvalde::UI::ScreenController>()->FirstScreen = "HungarBottomBar";
        navigation->SetActive(true);
    }

    Node* canvas = scene.CreateNode("Canvas");
    Korvalde::UI::Layout::ScreenRoot(*canvas, kHangarCanvasOrder);
    // The counters and the fuel gauge belong to the top bar; the panel sits beneath its strip, above the side bars.
    ExperienceWindow* experience = BuildExperiencePanel(canvas, {0.0f, 520.0f});
    // The shop screen waits hidden until the player opens it; meanwhile it keeps the model on show. It is a root of
    // its own, so that its canvas sorts with the other screens rather than beneath the hangar's bars.
    Node* shop = engine::Resources::Get().Instantiate("Screens/TankShopWindow");
    if (shop) shop->SetActive(false);

    Node* tutorialNode = scene.CreateNode("HungarTutorial");
    auto* tutorial = tutorialNode->AddComponent<HungarTutorial>();

    // Last, so that the tank shop and the panel have woken when the controller's creation shows the tank.
    auto* controller = scene.CreateNode("HungarController")->AddComponent<HungarController>();
    controller->ExperienceWindow.Reset(experience);
    controller->HungarTutorial.Reset(tutorial);
    tutorial->HungarController.Reset(controller);
    tutorial->ExperienceWindow.Reset(experience);
    if (shop) controller->TankShopWindow.Reset(shop->GetComponent<TankShopWindow>());
}

}  // namespace Korvalde::Content
