/*
 * Counts updates in consecutive windows of real time and stores each window's rate.
 */
#include "game/services/report/FPSAnalitics.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(FPSAnalitics)

void FPSAnalitics::Start() {
    frames = 0;
    periodEnd = engine::Time::RealtimeSinceStartup() + Period;
    values.clear();
    values.reserve(Periods);
}

void FPSAnalitics::Update() {
    if (static_cast<int>(values.size()) >= Periods) return;
    ++frames;
    if (engine::Time::RealtimeSinceStartup() <= periodEnd) return;
    // Doubled because a window is half a second: 30 frames give 60.
    values.push_back(frames * 2);
    frames = 0;
    // Stepping from the old end keeps late frames from shifting later windows.
    periodEnd += Period;
    if (static_cast<int>(values.size()) == Periods) engine::Destroy(GetNode());
}
