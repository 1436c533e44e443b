/*
 * Puts the tutorial's widgets into their hidden starting state; the message widgets are
 * initialised before they are hidden, and a reference left unset is skipped.
 */
#include "game/tutorials/HungarTutorialContainer.h"

#include "engine/core/Node.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/TutorialGetTank.h"

ENGINE_REGISTER_COMPONENT(HungarTutorialContainer)

void HungarTutorialContainer::Init() {
    for (const auto* message : {&TutorialMessage, &Hand, &QuadWave}) {
        if (!*message) continue;
        (*message)->Init(false);
        (*message)->InstantHide();
    }
    if (LineWave) LineWave->SetActive(false);
    if (TutorialGetTank) TutorialGetTank->Init();
}
