#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Points of the frame where the engine's own work runs, in frame order.
enum class FramePhase : uint8_t {
    PhysicsStep,   // inside each fixed step, after FixedUpdate
    BeforeUpdate,  // after the fixed steps, before Start and Update
    AfterUpdate,   // after Update, delayed calls and frame routines
    EndOfFrame,    // after LateUpdate and end-of-frame routines, before deferred destroys
};

// The engine's frame work, one slot per job, in the order it runs. The order is fixed here, never by which service
// happened to be used first.
enum class FrameStage : uint8_t {
    PhysicsStep,      // the simulation step and its reports
    NetworkPump,      // HTTP transfers and their completions
    AdvertisingPump,  // answers of the advertising network
    UiRefresh,        // canvases take their new sizes and scales
    EventRelease,     // pointers let go of targets that went inactive
    Animation,        // tweens and animation players
    NavCarving,       // moved obstacles re-carve the navigation mesh
    LayoutRebuild,    // layout groups marked during the frame
    ScreenCapture,    // last: the picture of the finished frame
    Count
};

inline constexpr size_t kFrameStageCount = static_cast<size_t>(FrameStage::Count);

inline constexpr std::array<FramePhase, kFrameStageCount> kStagePhase = {
    FramePhase::PhysicsStep,  FramePhase::BeforeUpdate, FramePhase::BeforeUpdate,
    FramePhase::BeforeUpdate, FramePhase::BeforeUpdate, FramePhase::AfterUpdate,
    FramePhase::EndOfFrame,   FramePhase::EndOfFrame,   FramePhase::EndOfFrame,
};

constexpr FramePhase PhaseOf(FrameStage stage) {
    return kStagePhase[static_cast<size_t>(stage)];
}

namespace detail {
constexpr bool StagesInFrameOrder() {
    for (size_t i = 1; i < kFrameStageCount; ++i)
        if (kStagePhase[i] < kStagePhase[i - 1]) return false;
    return true;
}
}  // namespace detail
static_assert(detail::StagesInFrameOrder(), "a phase's stages are listed together, phases in frame order");

}  // namespace engine
