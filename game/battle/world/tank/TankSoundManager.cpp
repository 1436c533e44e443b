/*
 * Turns the move input into engine sound with two looping sources that swap roles and a third for
 * transitions. Refresh reduces the input to one load value, picks a state from it and sets the
 * current loop's volume and pitch. On a new state ChangeState swaps the sources and starts a
 * timer, whose ticks lower _soundChangeKoef from 1 to 0: the old loop fades by it while Refresh
 * raises the new one by its complement. TurnOff ends the crossfade and fades out all three
 * sources.
 */
#include "game/battle/world/tank/TankSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "game/core/common/Timer.h"
#include "game/core/sound/SoundList.h"
#include "game/core/sound/SoundManager.h"

#include <cmath>
#include <utility>

ENGINE_REGISTER_COMPONENT(TankSoundManager)

TankSoundManager::TankSoundManager(const TankSoundManager& other)
    : engine::Component(other),
      StaySound(other.StaySound),
      RotateSound(other.RotateSound),
      MoveSound(other.MoveSound),
      DropSound(other.DropSound),
      UpSound(other.UpSound),
      CurrentSource(other.CurrentSource),
      LastSource(other.LastSource),
      ChangeSource(other.ChangeSource) {}

// Scales the records in place, so it has to run before Init and ChangeState copy them into the
// working records.
void TankSoundManager::Awake() {
    for (SoundParams* params : {&StaySound, &RotateSound, &MoveSound, &DropSound, &UpSound}) {
        params->MinVolume *= SOUND_MULTIPLIER;
        params->MaxVolume *= SOUND_MULTIPLIER;
    }
}

void TankSoundManager::OnDestroy() {
    StopTimers();
}

// Dropping the pointers as well as stopping the timers makes Changing() false at once, so the next
// Refresh may change state.
void TankSoundManager::StopTimers() {
    Timer::Stop(_changeTimer);
    _changeTimer.reset();
    for (auto& timer : _soundOffTimers) {
        Timer::Stop(timer);
        timer.reset();
    }
}

bool TankSoundManager::Changing() const {
    return _changeTimer && _changeTimer->isActive();
}

const TankSoundManager::SoundParams& TankSoundManager::Record(SoundState state) const {
    switch (state) {
        case SoundState::Move:
            return MoveSound;
        case SoundState::Rotate:
            return RotateSound;
        default:
            return StaySound;
    }
}

std::shared_ptr<const engine::AudioClip> TankSoundManager::GetAudioClip(SoundState state) const {
    SoundList::Init();
    return SoundList::GetChestId(Record(state).Name);
}

void TankSoundManager::Init() {
    // A respawned tank starts afresh: nothing of the last life's crossfade or fade-out may touch its sources.
    StopTimers();
    _turnedOff = false;
    if (CurrentSource) {
        CurrentSource->SetClip(GetAudioClip(SoundState::Stay));
        CurrentSource->Play();
        // The loop starts silent; the next Refresh gives it its volume.
        CurrentSource->SetVolume(0.0f);
    }
    if (LastSource) LastSource->Stop();
    if (ChangeSource) ChangeSource->Stop();
    _currentState = SoundState::Stay;
    _soundChangeKoef = 0.0f;
    _currentSound = StaySound;
    _lastSound = RotateSound;
    _changeSound = DropSound;
    _globalVolume = Korvalde::SoundManager::GetSoundLevel();
}

// Drive weighs three times as much as turn: a full turn on the spot gives 1.0, half drive without
// turning 1.5, both at full 4.0.
float TankSoundManager::CalcSoundStateKoef(const engine::Vector2& input) {
    return std::fabs(input.x) + 3.0f * std::fabs(input.y);
}

// The limits depend on the present state, so a value hovering near one does not flip the sound. At
// k = 0.35 a standing tank stays in Stay and a turning one in Rotate; at 1.05 Rotate and Move each
// hold likewise. Move can drop straight to Stay when k falls below 0.3.
TankSoundManager::SoundState TankSoundManager::CalcSoundState(float k, SoundState state) {
    const float stayBelow = state == SoundState::Stay ? STAY_MAX : ROTATE_MIN;
    const float moveFrom = state == SoundState::Move ? MOVE_MIN : ROTATE_MAX;
    if (k < stayBelow) return SoundState::Stay;
    if (k < moveFrom) return SoundState::Rotate;
    return SoundState::Move;
}

float TankSoundManager::CalcSoundVolumeKoef(SoundState state, const SoundParams&, float k) {
    switch (state) {
        case SoundState::Stay:
            return k <= STAY_MAX ? k / STAY_MAX : 1.0f;
        case SoundState::Rotate:
            if (k < ROTATE_MIN) return 0.0f;
            if (k > ROTATE_MAX) return 1.0f;
            return (k - ROTATE_MIN) / (ROTATE_MAX - ROTATE_MIN);
        case SoundState::Move:
            // Reaches 1 at k = 3, which is full drive without turning.
            return k < MOVE_MIN ? 0.0f : (k - MOVE_MIN) * 0.5f;
    }
    return 0.0f;
}

void TankSoundManager::Refresh(const engine::Vector2& input) {
    _globalVolume = Korvalde::SoundManager::GetSoundLevel();
    const float k = CalcSoundStateKoef(input);
    const SoundState next = CalcSoundState(k, _currentState);
    // A state change waits until the running crossfade is over, since another swap would cut off a
    // loop that is still fading. The state is worked out afresh on each call, so nothing has to be
    // queued.
    if (next != _currentState && !Changing()) {
        ChangeState(_currentState, next);
        _currentState = next;
    }
    const float a = CalcSoundVolumeKoef(_currentState, _currentSound, k);
    if (!CurrentSource) return;
    // The factor 1 - _soundChangeKoef is 0 when a crossfade begins and 1 when it ends, which fades
    // the new loop in.
    CurrentSource->SetVolume(_globalVolume * (1.0f - _soundChangeKoef) *
                             (_currentSound.MinVolume + a * (_currentSound.MaxVolume - _currentSound.MinVolume)));
    CurrentSource->SetPitch(_currentSound.MinPitch + a * (_currentSound.MaxPitch - _currentSound.MinPitch));
}

void TankSoundManager::ChangeState(SoundState from, SoundState to) {
    // After the swap LastSource is the loop that was just sounding, so its volume must be read
    // here, before the fade starts to change it.
    std::swap(CurrentSource, LastSource);
    _lastSound = _currentSound;
    _lastSoundVolume = LastSource ? LastSource->Volume() : 0.0f;
    _currentSound = Record(to);
    if (CurrentSource) {
        CurrentSource->SetClip(GetAudioClip(to));
        CurrentSource->SetVolume(0.0f);
        CurrentSource->Play();
    }
    _soundChangeKoef = 1.0f;
    // The callbacks hold a checked reference because the timer may outlive the component.
    engine::Ref<TankSoundManager> self(this);
    Timer::Stop(_changeTimer);
    _changeTimer = Timer::StartTimer(
        CHANGE_TIME,
        [self] {
            if (!self) return;
            if (self->LastSource) self->LastSource->Stop();
            if (self->ChangeSource) self->ChangeSource->Stop();
            self->_soundChangeKoef = 0.0f;
        },
        false,
        [self](float left) {
            if (self) self->ChangeSoundChangeKoef(left / CHANGE_TIME);
        });
    // Only entering or leaving Move has a transition sound; between Stay and Rotate the loops
    // simply crossfade.
    if (from != SoundState::Move && to != SoundState::Move) return;
    _changeSound = from == SoundState::Move ? DropSound : UpSound;
    if (!ChangeSource) return;
    SoundList::Init();
    ChangeSource->SetClip(SoundList::GetChestId(_changeSound.Name));
    ChangeSource->SetVolume(0.0f);
    ChangeSource->SetPitch(_changeSound.MinPitch);
    ChangeSource->Play();
}

void TankSoundManager::ChangeSoundChangeKoef(float c) {
    _soundChangeKoef = c;
    // The fading loop's volume was taken as it sounded, effects level included, so it is not scaled by it again.
    if (ChangeSource && ChangeSource->IsPlaying()) {
        if (LastSource) LastSource->SetVolume(std::max(0.0f, (c - 0.6f) * _lastSoundVolume * 2.5f));
        const float f = c > 0.6f ? 2.5f * (1.0f - c) : (c < 0.4f ? 2.5f * c : 1.0f);
        ChangeSource->SetVolume(std::max(0.0f, _globalVolume * _changeSound.MinVolume * f));
    } else if (LastSource) {
        LastSource->SetVolume(std::max(0.0f, _lastSoundVolume * c));
    }
}

void TankSoundManager::TurnOff() {
    // One fade-out per death: restarting it every step would leave a trail of timers behind.
    if (_turnedOff) return;
    _turnedOff = true;
    // The crossfade would go on writing volumes to the same sources and fight the fade-out.
    Timer::Stop(_changeTimer);
    _changeTimer.reset();
    _soundOffTimers = {SoundOff(CurrentSource.Get()), SoundOff(LastSource.Get()), SoundOff(ChangeSource.Get())};
}

std::shared_ptr<Timer> TankSoundManager::SoundOff(engine::AudioSource* source) {
    if (!source) return nullptr;
    const float volume = source->Volume();
    engine::Ref<engine::AudioSource> ref(source);
    return Timer::StartTimer(
        SOUND_OFF_TIME,
        [ref] {
            if (ref) ref->Stop();
        },
        false,
        [ref, volume](float left) {
            // The seconds left serve directly as the fraction because SOUND_OFF_TIME is 1; another
            // duration would need a division here.
            if (ref) ref->SetVolume(volume * left);
        });
}
