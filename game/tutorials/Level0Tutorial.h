#pragma once

#include "engine/core/Ref.h"
#include "game/interface/TutorialController.h"

#include <vector>
#include "engine/core/Node.h"

// A scene tutorial that only shows a set of arrows while it runs.
class Level0Tutorial : public TutorialController {
public:
    std::vector<engine::Ref<engine::Node>> Arrows;

    static inline engine::Ref<Level0Tutorial> instantiate;
    static inline bool isActive = false;

    void Init() override;
    void Action() override;
    void OnDestroy() override;

private:
    void SetArrows(bool active);
};
