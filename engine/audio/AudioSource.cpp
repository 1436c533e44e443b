#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace engine {

namespace {
double RealNow() {
    return Runtime::Current().TimeData().realtimeSinceStartup;
}
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {}

void AudioSource::Advance() const {
    if (!playing_) return;
    double now = RealNow();
    position_ += (now - stamp_) * std::fabs(pitch_);
    stamp_ = now;
    double length = clip_ ? clip_->length : 0.0;
    if (length <= 0) {
        playing_ = loop_;
        position_ = 0;
    } else if (position_ >= length) {
        if (loop_) {
            position_ = std::fmod(position_, length);
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    playing_ = true;
    position_ = 0;
    stamp_ = RealNow();
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

bool AudioSource::IsPlaying() const {
    Advance();
    return playing_;
}

float AudioSource::PlaybackTime() const {
    Advance();
    return static_cast<float>(position_);
}

void AudioSource::SetLoop(bool loop) {
    Advance();
    loop_ = loop;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    Advance();
    pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(blend);
}

void AudioSource::SetMinDistance(float d) {
    minDistance_ = std::max(0.0f, d);
}

void AudioSource::SetMaxDistance(float d) {
    maxDistance_ = std::max(0.0f, d);
}

void AudioSource::EngineEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::EngineDisable() {
    Stop();
}

}  // namespace engine
