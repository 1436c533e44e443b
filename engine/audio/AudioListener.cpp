/*
 * Keeps one master volume per Runtime, in a service that the first read or write creates, so a
 * volume set under one runtime does not carry over to another.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

#include <memory>

namespace engine {

namespace {
struct ListenerState : EngineService {
    float volume = 1.0f;
};

ListenerState& State() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<ListenerState>()) return *s;
    return rt.AddService(std::make_unique<ListenerState>());
}
}  // namespace

float AudioListener::Volume() {
    return State().volume;
}

void AudioListener::SetVolume(float volume) {
    State().volume = Mathf::Clamp01(volume);
}

}  // namespace engine
