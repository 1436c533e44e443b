/*
 * Models playback as a position brought up to date on demand: Play stamps the real time, and
 * Advance adds the time since that stamp, scaled by the absolute pitch. Nothing here runs per
 * frame, so the end of a clip takes effect at the next query or at a loop or pitch change.
 */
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

AudioSource::AudioSource(const AudioSource&) = default;

void AudioSource::Advance() const {
    if (!playback_->playing) return;
    double now = RealNow();
    playback_->position += (now - playback_->stamp) * std::fabs(pitch_);
    playback_->stamp = now;
    double length = clip_ ? clip_->length : 0.0;
    if (length <= 0) {
        playback_->playing = loop_;
        playback_->position = 0;
    } else if (playback_->position >= length) {
        if (loop_) {
            // The overshoot is kept across any number of missed laps: position 7.5 in a 3 second
            // clip becomes 1.5.
            playback_->position = std::fmod(playback_->position, length);
        } else {
            playback_->playing = false;
            playback_->position = 0;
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
    playback_->playing = true;
    playback_->position = 0;
    playback_->stamp = RealNow();
}

void AudioSource::Stop() {
    playback_->playing = false;
    playback_->position = 0;
}

bool AudioSource::IsPlaying() const {
    Advance();
    return playback_->playing;
}

float AudioSource::PlaybackTime() const {
    Advance();
    return static_cast<float>(playback_->position);
}

void AudioSource::SetLoop(bool loop) {
    // Settles the past under the old flag; otherwise a clip that had already run out would be
    // looped instead of stopped.
    Advance();
    loop_ = loop;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    // Time already passed counts at the old pitch: 2 seconds played at pitch 1 stay 2 after a
    // change to 2, not 4.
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
