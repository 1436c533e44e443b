/*
 * Builds the run-long objects and lends the one camera to scenes. Load creates the controller
 * first, because the overlay, the pools and the returned camera all take its node as parent. A
 * scene borrows the camera with PlaceCamera, and ReturnCamera brings it home before the scene
 * goes. All state is static, so any code can reach it without holding an instance.
 */
#include "game/battle/persistent/StaticController.h"

#include "engine/core/Node.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGradingEffect.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/ExplosionController.h"

#include <stdexcept>
#include <string>

namespace {

// Every template of the persistent objects is required: a missing one is a broken build.
template <class T>
T* Create(const char* path, engine::Node* parent) {
    engine::Node* node = engine::Resources::Get().Instantiate(path, parent);
    // A template that exists but lacks the component T on its top node fails in the same way as a
    // missing one.
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error(std::string("StaticController: the template ") + path + " is missing");
    return component;
}

template <class T>
void CreatePool(engine::Ref<T>& field, const char* path) {
    // The early return also skips the pool's Load, so a repeated start-up does not fill a living
    // pool again.
    if (field) return;
    field = Create<T>(path, StaticController::_instantiate->GetNode());
    field->Load();
}

}  // namespace

void StaticController::Load() {
    // Each object is checked on its own, so a second call replaces just what is gone and keeps the
    // rest.
    if (!_instantiate) {
        _instantiate = Create<StaticController>("Prefab/Game/StaticController", nullptr);
        // The children placed under this node rely on it being kept; without this they would go
        // with the scene.
        engine::KeepAcrossLoads(_instantiate->GetNode());
    }
    engine::Node* root = _instantiate->GetNode();
    if (!LoadLevel) LoadLevel = Create<::LoadLevel>("Prefab/LoadLevel", root);
    if (!camera) {
        // The camera starts without a parent; ReturnCamera below attaches it and sets its field of
        // view, so a new camera and a returned one share the same state.
        camera = Create<engine::Camera>("Prefab/Camera", nullptr);
        cameraColorCorrection = camera->GetNode()->GetComponent<engine::ColorGradingEffect>();
        cameraBlur = camera->GetNode()->GetComponent<engine::BlurEffect>();
        ReturnCamera();
    }
    CreatePool(ExplosionController, "Prefab/Game/ExplosionController");
    CreatePool(BulletController, "Prefab/Game/BulletController");
    CreatePool(CollectableItemsController, "Prefab/Game/CollectableItemsController");
}

// Colour grading is left as the last scene set it; the next PlaceCamera replaces it. Does nothing
// until both the camera and the controller exist.
void StaticController::ReturnCamera() {
    if (!camera || !_instantiate) return;
    camera->GetNode()->SetParent(_instantiate->GetNode(), true);
    camera->SetFieldOfView(CameraFieldOfView);
    if (cameraBlur) {
        cameraBlur->SetBlurSize(0.0f);
        cameraBlur->SetEnabled(false);
    }
}

void StaticController::PlaceCamera(engine::Node* position, std::shared_ptr<const engine::Texture> colorCorrect) {
    if (!camera) return;
    if (cameraBlur) {
        cameraBlur->SetBlurSize(0.0f);
        cameraBlur->SetEnabled(false);
    }
    engine::Node* node = camera->GetNode();
    node->SetParent(position, false);
    // The local pose is relative to the parent, so it is reset after the move to the anchor; the
    // camera then sits exactly on it.
    node->SetLocalPosition(engine::Vector3(0, 0, 0));
    node->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    node->SetActive(true);
    SetColorCorrection(std::move(colorCorrect));
}

void StaticController::SetColorCorrection(std::shared_ptr<const engine::Texture> colorCorrect) {
    if (cameraColorCorrection) cameraColorCorrection->SetLookupTexture(std::move(colorCorrect));
}

// Tolerates pools that are not created yet, so it may be called before Load.
void StaticController::Hide() {
    if (ExplosionController) ExplosionController->Hide();
    if (BulletController) BulletController->Hide();
    if (CollectableItemsController) CollectableItemsController->Hide();
}

// With the fields empty, the next Load creates every object anew.
void StaticController::ResetForTests() {
    _instantiate = nullptr;
    LoadLevel = nullptr;
    ExplosionController = nullptr;
    BulletController = nullptr;
    CollectableItemsController = nullptr;
    camera = nullptr;
    cameraColorCorrection = nullptr;
    cameraBlur = nullptr;
}
