#pragma once

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/UpdateMode.h"
#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What the animator reports about its current state.
struct AnimatorStateInfo {
    std::string name;
    // Time in the state in lengths of its clip: 0.5 halfway through the first pass, past 1 once a looping state
    // has wrapped or a one-shot state has ended (it holds its last pose).
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

struct AnimatorClipInfo {
    AnimationClip clip;
    float weight = 1;
};

// A state machine played by state name. Playing a state switches to it at once, so the state and its clips read
// back right after the call. Time advances once per frame in the after-update phase, on game time or real time;
// a state played during a frame starts counting in the next one. Clip events reach the listeners as playback
// passes them. There is one layer (0); layer -1 means "the layer that has the state".
class Animator : public Component, public AnimationPlayer {
public:
    // Play's "from the start, unless that state is already current" time.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(AnimatorController controller) : controller_(std::move(controller)) {}
    // A copy has the controller and settings; it has no listeners and enters its default state when it enables.
    Animator(const Animator& other);

    const AnimatorController& Controller() const { return controller_; }
    // Replaces the states; the animator enters the new default state.
    void SetController(AnimatorController controller);

    // Switches to `state` at `normalizedTime` (a share of the state's length). An unknown state or layer logs a
    // warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    bool HasState(std::string_view state) const { return controller_.FindState(state) != nullptr; }

    // The current state; empty (name "") before any state was entered.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The current state's clips, in their order.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }
    UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    using EventListener = std::function<void(const AnimationEvent&)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    void AdvanceAnimation(float gameDelta, float realDelta) override;

private:
    void EngineEnable() final;
    void EngineDisable() final;
    const AnimatorState* Current() const;
    void Enter(int stateIndex, double seconds);
    double StateLength() const;
    void Raise(const AnimationEvent& event);

    AnimatorController controller_;
    float speed_ = 1;
    UpdateMode updateMode_ = UpdateMode::GameTime;

    struct Playback {
        std::vector<std::pair<int, EventListener>> listeners;
        int nextListenerId = 1;
        int current = -1;  // index into the controller's states
        double time = 0;   // seconds into the current state
        int64_t enteredFrame = -1;
        bool freshEntry = false;  // events at the entry time are still due
        uint32_t entryCount = 0;  // tells an event handler's Play apart from the state it interrupted
    };
    RunTimeState<Playback> run_;
};

}  // namespace engine
