/*
 * Waits out the delay, then shows the panel only if it still exists, the training is still active
 * and the panel itself reports a low frame rate.
 */
#include "game/content/TrainingGraphicsOffer.h"

#include "engine/anim/Tweens.h"
#include "game/tutorials/PolygonTutorial.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

ENGINE_REGISTER_COMPONENT(Korvalde::Content::TrainingGraphicsOffer)

namespace Korvalde::Content {

void TrainingGraphicsOffer::Start() {
    const engine::Ref<TutorialGraphicsOptimize> panel = Panel;
    engine::Tweens::DelayedCall(
        engine::Ref<engine::Object>(this), Delay,
        [panel] {
            if (panel && PolygonTutorial::isActive && panel->isFpsLow()) panel->Show();
        },
        true);
}

}  // namespace Korvalde::Content
