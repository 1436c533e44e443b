#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "game/core/sound/SoundName.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class AudioSource;
}
class Timer;

// A tank's engine sound: standing, turning and moving loops chosen from the move input with hysteresis, crossfaded
// over three seconds, with a rev-up or wind-down on entering or leaving the moving state, and a fade-out at death.
class TankSoundManager : public engine::Component {
public:
    enum class SoundState : int32_t { Stay = 0, Rotate = 1, Move = 2 };

    struct SoundParams {
        SoundName Name;
        float MinVolume = 0.0f;
        float MaxVolume = 1.0f;
        float MinPitch = 1.0f;
        float MaxPitch = 1.0f;
    };

    static constexpr float SOUND_MULTIPLIER = 0.6f;
    static constexpr float STAY_MAX = 0.4f;
    static constexpr float ROTATE_MIN = 0.3f;
    static constexpr float ROTATE_MAX = 1.1f;
    static constexpr float MOVE_MIN = 1.0f;
    static constexpr float CHANGE_TIME = 3.0f;
    static constexpr float SOUND_OFF_TIME = 1.0f;

    // ---- set in the template ----
    SoundParams StaySound, RotateSound, MoveSound, DropSound, UpSound;
    engine::Ref<engine::AudioSource> CurrentSource, LastSource, ChangeSource;

    TankSoundManager() = default;
    // A copy has the template's settings and nothing running.
    TankSoundManager(const TankSoundManager& other);
    TankSoundManager& operator=(const TankSoundManager&) = delete;

    void Init();
    void Refresh(const engine::Vector2& input);
    void TurnOff();

    static float CalcSoundStateKoef(const engine::Vector2& input);
    static SoundState CalcSoundState(float k, SoundState state);
    static float CalcSoundVolumeKoef(SoundState state, const SoundParams& params, float k);
    void ChangeState(SoundState from, SoundState to);
    void ChangeSoundChangeKoef(float koef);
    std::shared_ptr<const engine::AudioClip> GetAudioClip(SoundState state) const;
    std::shared_ptr<Timer> SoundOff(engine::AudioSource* source);

    SoundState CurrentState() const { return _currentState; }
    float SoundChangeKoef() const { return _soundChangeKoef; }
    bool Changing() const;

    void Awake() override;
    void OnDestroy() override;

private:
    const SoundParams& Record(SoundState state) const;
    void StopTimers();

    SoundParams _currentSound, _lastSound, _changeSound;
    SoundState _currentState = SoundState::Stay;
    std::shared_ptr<Timer> _changeTimer;
    float _soundChangeKoef = 0.0f;
    float _lastSoundVolume = 0.0f;
    float _globalVolume = 0.0f;
    std::array<std::shared_ptr<Timer>, 3> _soundOffTimers;
    bool _turnedOff = false;
};
