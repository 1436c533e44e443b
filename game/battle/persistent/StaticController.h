#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine {
class BlurEffect;
class Camera;
class ColorGradingEffect;
class Node;
}  // namespace engine
class LoadLevel;
class ExplosionController;
class BulletController;
class CollectableItemsController;

// Holds the objects that live for the whole run: the controller's own object (kept across scene loads), the
// loading overlay, the shared camera and the three pools of battle objects, all placed under the controller.
class StaticController : public engine::Component {
public:
    // Creates each missing object, in a fixed order; a field whose object the engine destroyed counts as missing.
    static void Load();
    // Takes the camera back under the controller: field of view 75, blur off.
    static void ReturnCamera();
    // Lends the camera to a scene anchor, blur off, with the given colour grading (none clears it).
    static void PlaceCamera(engine::Node* position, std::shared_ptr<const engine::Texture> colorCorrect);
    static void SetColorCorrection(std::shared_ptr<const engine::Texture> colorCorrect);
    // Hides every pooled battle object: explosions, projectiles, pick-ups.
    static void Hide();

    static engine::Camera* Camera() { return camera.Get(); }
    static engine::ColorGradingEffect* CameraColorCorrection() { return cameraColorCorrection.Get(); }
    static engine::BlurEffect* CameraBlur() { return cameraBlur.Get(); }

    static constexpr float CameraFieldOfView = 75.0f;

    static inline engine::Ref<StaticController> _instantiate;
    static inline engine::Ref<::LoadLevel> LoadLevel;
    static inline engine::Ref<::ExplosionController> ExplosionController;
    static inline engine::Ref<::BulletController> BulletController;
    static inline engine::Ref<::CollectableItemsController> CollectableItemsController;

    // Every field empty, as at the start of a run.
    static void ResetForTests();

private:
    static inline engine::Ref<engine::Camera> camera;
    static inline engine::Ref<engine::ColorGradingEffect> cameraColorCorrection;
    static inline engine::Ref<engine::BlurEffect> cameraBlur;
};
