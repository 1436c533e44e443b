#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace engine::ui {
class Image;
}

// An older loading screen a scene can carry: when its scene starts it loads StaticData::CurrentScene and fills its
// bar. Nothing in the game uses it.
class SceneLoading : public engine::Component {
public:
    engine::Ref<engine::ui::Image> loadingBar;
    engine::Ref<engine::ui::Image> LoadingCircle;
    engine::SceneLoad loading;

    void Awake() override;
    void Start() override;

    engine::Routine LoadLevelWithProgress(std::string level);
};
