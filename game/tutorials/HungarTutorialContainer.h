#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/TutorialGetTank.h"

// The hangar tutorial's widgets, made from "Prefab/Hungar/TutorContainer": its message box, a hand and a wave
// highlight, the pulsing line moved onto the control to press, and the get-tank popup.
class HungarTutorialContainer : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/TutorContainer";

    engine::Ref<::TutorialMessage> TutorialMessage;
    engine::Ref<::TutorialMessage> Hand;
    engine::Ref<::TutorialMessage> QuadWave;
    engine::Ref<engine::Node> LineWave;
    engine::Ref<::TutorialGetTank> TutorialGetTank;

    // Every widget hidden at once.
    void Init();
};
