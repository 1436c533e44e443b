#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

// The base of every tutorial: a step machine on a scene component. Writing the step runs the tutorial's action for
// it. The battle set-up finds a scene's tutorial through this base and the hangar holds its own through it, so the
// rooms below the tutorials name none of them.
class TutorialController : public engine::Component {
public:
    // The tutorial's key in the save store; a setting of the scene.
    std::string TutorialName;
    // The tutorial runs.
    bool Active = false;

    int32_t Step() const { return _step; }
    // Stores the step and runs its action.
    void Step(int32_t step);

    // Reads the tutorial's own key (plain, 0 when absent): the tutorial runs while it is 0; a tutorial that finds
    // it set is switched off with its scene object for the rest of the scene.
    virtual void Init();
    // Step 0.
    virtual void StartTutorial();
    // Runs the current step.
    virtual void Action() = 0;

    void NextStep();
    // Keeps the highest step reached in this run; every action starts with it. Nothing is sent anywhere.
    void SendAnalitic();
    int32_t AnaliticStep() const { return _analiticStep; }

protected:
    int32_t _step = 0;
    int32_t _analiticStep = -1;
};
