#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

// The persistent loading overlay every scene change goes through: it covers the screen, shows tutorial tips to a
// new player or an offline warning to an experienced one, fills its bar while the next scene loads, and stays up
// until the new scene's controller hides it.
class LoadLevel : public engine::Component {
public:
    engine::Ref<engine::ui::Image> loadingBar;
    engine::Ref<engine::ui::RectTransform> LoadingBarTransform;
    float AnchoredPositionUp = 0.0f;
    float AnchoredPositionDown = 0.0f;
    engine::Ref<engine::Node> TutorInfo;
    std::vector<engine::Ref<engine::ui::Text>> TutorInfoTexts;
    std::vector<std::string> TutorInfoTextsString;
    engine::Ref<engine::Node> OfflineWarning;
    engine::SceneLoad loading;
    float _lastTime = 0.0f;

    // Shows the overlay and loads StaticData::CurrentScene.
    void LoadScene();
    // Hides the overlay.
    void SceneLoaded();
    void RotateCircle();
    void OnLevelLoaded() {}

    // A new player sees tips up to this hangar tutorial step.
    static constexpr int32_t TutorialDoneStep = 13;

    // The bar's fill for a load progress: full from 0.9 on, when the scene is ready to activate.
    static float Fill(float progress) { return progress < 0.9f ? progress : progress / 0.9f; }

private:
    engine::Routine Load();
    engine::Routine Progress(engine::SceneLoad operation);
    // Nothing runs it.
    engine::Routine Unload();
};
