#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/common/ListIteratorBehaivor.h"
#include "game/core/sound/SoundName.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace Korvalde {

// Plays the game's sounds by name on a pool of audio sources kept on one object that survives scene loads, and
// named music on one looping source. The static operations make that object on first use. The effects level and
// the music level are the player's settings, kept as plain preference entries.
class SoundManager : public engine::Component {
public:
    // A 2D sound; the source that plays it (it belongs to the pool), or none.
    static engine::AudioSource* Play(std::string_view name, bool loop);
    // A 3D sound at the position.
    static engine::AudioSource* Play(std::string_view name, const engine::Vector3& position, bool loop);
    static engine::AudioSource* Play(const SoundName& name, bool loop);
    // Texts of every kind take the name overloads above.
    static engine::AudioSource* Play(const char* name, bool loop) { return Play(std::string_view(name), loop); }
    static engine::AudioSource* Play(const std::string& name, bool loop) { return Play(std::string_view(name), loop); }
    static engine::AudioSource* Play(const char* name, const engine::Vector3& position, bool loop) {
        return Play(std::string_view(name), position, loop);
    }
    static engine::AudioSource* Play(const std::string& name, const engine::Vector3& position, bool loop) {
        return Play(std::string_view(name), position, loop);
    }
    static engine::AudioSource* Play(const SoundName& name, const engine::Vector3& position, bool loop);
    // One name picked at random; none for an empty array.
    static engine::AudioSource* Play(const std::vector<SoundName>& names, bool loop);
    static engine::AudioSource* Play(const std::vector<SoundName>& names, const engine::Vector3& position, bool loop);
    static void PlayMusic(std::string_view name);
    static void PlayMusic(const SoundName& name) { PlayMusic(std::string_view(name.Name)); }
    static void PlayMusic(const char* name) { PlayMusic(std::string_view(name)); }
    static void PlayMusic(const std::string& name) { PlayMusic(std::string_view(name)); }
    // The 2D sound "ButtonClick", not looping.
    static void PlayClick();

    // Set, store and apply a level (0 to 1).
    static void SetSoundLevel(float value);
    static void SetMusicLevel(float value);
    // 0 until the manager exists.
    static float GetSoundLevel() { return _soundVolume; }
    static float GetMusicLevel() { return _musicVolume; }

    static constexpr int32_t PoolSize = 20;
    static constexpr float MusicFactor = 0.33f;
    static constexpr float SourceMinDistance = 10.0f;
    static constexpr float SourceMaxDistance = 1000.0f;
    // A 2D sound keeps its source this much longer than its clip.
    static constexpr float FlatSoundTail = 0.1f;

    // The manager component, or none before first use.
    static SoundManager* Instance() { return instance.Get(); }

    ListIteratorBehaivor<engine::AudioSource> Sources;
    engine::Ref<engine::AudioSource> MusicSource;

    void Awake() override;

    // The names asked for since the last reset, oldest first, so that tests can see what was asked to play. Only
    // a run that has called ResetForTests records them.
    static const std::vector<std::string>& RequestsForTests() { return requests; }
    // No manager, levels 0, no requests, as at the start of a run; requests are recorded from then on.
    static void ResetForTests();

private:
    static void GenerateManager();
    static engine::AudioSource* GetSource();
    static engine::AudioSource* PlayOn(engine::AudioSource* source, std::string_view name, bool loop, float tail);
    engine::AudioSource* AddSource(const std::string& name, float volume);
    engine::Routine SwitchOffAfter(engine::Ref<engine::AudioSource> source, float seconds);

    static inline engine::Ref<SoundManager> instance;
    static inline float _soundVolume = 0.0f;
    static inline float _musicVolume = 0.0f;
    static inline std::vector<std::string> requests;
    static inline bool recordRequests = false;
};

}  // namespace Korvalde
