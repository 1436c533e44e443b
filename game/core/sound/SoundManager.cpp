/*
 * Plays named clips through a pool of child nodes, each with an audio source. A node's active
 * state marks its source as busy: PlayOn switches the node on, SwitchOffAfter switches it off when
 * the clip is over, and GetSource takes a free source or adds one. The Play overloads lead to
 * PlayOn and differ in how the name is chosen and whether the sound has a position. Music has its
 * own source outside the pool, and both levels are kept in the preferences.
 */
#include "game/core/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Prefs.h"
#include "game/core/sound/SoundList.h"

namespace Korvalde {

namespace {
constexpr const char* SoundLevelKey = "soundLevel";
constexpr const char* MusicLevelKey = "musicLevel";
}  // namespace

void SoundManager::Awake() {
    // Set first, because the level setters below call GenerateManager and reach this object
    // through instance.
    instance = this;
    auto* musicNode = engine::Node::Create("Music", GetNode());
    auto* music = musicNode->AddComponent<engine::AudioSource>();
    music->SetPlayOnAwake(false);
    music->SetLoop(true);
    MusicSource = music;
    for (int32_t i = 0; i < PoolSize; ++i) {
        auto* source = AddSource("Source" + std::to_string(i), 1.0f);
        Sources.list.emplace_back(source);
    }
    engine::KeepAcrossLoads(GetNode());
    // The levels are applied after the sources exist, since the setters write them to the music
    // source and to each source of the pool.
    SetMusicLevel(engine::Prefs::Get().GetFloat(MusicLevelKey, 1.0f));
    SetSoundLevel(engine::Prefs::Get().GetFloat(SoundLevelKey, 1.0f));
}

engine::AudioSource* SoundManager::AddSource(const std::string& name, float volume) {
    auto* node = engine::Node::Create(name, GetNode());
    // An inactive node means a free source, so a new one starts out ready for use.
    node->SetActive(false);
    auto* source = node->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetVolume(volume);
    source->SetMinDistance(SourceMinDistance);
    source->SetMaxDistance(SourceMaxDistance);
    return source;
}

void SoundManager::GenerateManager() {
    if (instance) return;
    if (auto* present = engine::FindObjectOfType<SoundManager>()) {
        instance = present;
        return;
    }
    // It is the new component's Awake that sets instance, so callers test it again after this
    // call.
    engine::Node::Create("SoundManager")->AddComponent<SoundManager>();
}

engine::AudioSource* SoundManager::GetSource() {
    GenerateManager();
    if (!instance) return nullptr;
    auto& pool = instance->Sources;
    engine::Ref<engine::AudioSource> source = pool.next();
    // Only the source that next() hands out is tested; if it is busy, a new one is added without a
    // search through the others.
    if (source && !source->GetNode()->ActiveSelf()) return source.Get();
    // Still busy: a playing sound is never cut off, the pool grows instead.
    auto* extra = instance->AddSource("Source" + std::to_string(pool.count()),
                                      engine::Prefs::Get().GetFloat(SoundLevelKey, 1.0f));
    // The added source stays in the pool for later sounds and follows SetSoundLevel like the rest.
    pool.list.emplace_back(extra);
    return extra;
}

engine::AudioSource* SoundManager::PlayOn(engine::AudioSource* source, std::string_view name, bool loop, float tail) {
    source->SetLoop(loop);
    auto clip = SoundList::GetChestId(std::string(name));
    // The node has not been switched on yet, so after an unknown name the source is still free.
    if (!clip) {
        engine::Log::Warning("Sound " + std::string(name) + " doesn't exist");
        return nullptr;
    }
    source->SetClip(clip);
    // A looping sound has no end to wait for: its node stays active, and the source busy, until
    // the holder of the returned pointer switches it off. The timer runs on the manager, not on
    // the source's node.
    if (!loop) instance->StartRoutine(instance->SwitchOffAfter(source, clip->length + tail));
    source->GetNode()->SetActive(true);
    source->Play();
    return source;
}

engine::Routine SoundManager::SwitchOffAfter(engine::Ref<engine::AudioSource> source, float seconds) {
    // Real time is used so that a pause or slowing of game time does not delay the release.
    co_await engine::WaitRealSeconds(seconds);
    // The source may have been destroyed during the wait, so the reference is tested.
    if (source) source->GetNode()->SetActive(false);
}

engine::AudioSource* SoundManager::Play(std::string_view name, bool loop) {
    // The name is noted before the source and the clip are looked up, so requests that end in
    // silence are listed too.
    if (recordRequests) requests.emplace_back(name);
    auto* source = GetSource();
    if (!source) return nullptr;
    // A pooled source still has the blend of its last use, so both kinds of Play set it each time.
    source->SetSpatialBlend(0.0f);
    return PlayOn(source, name, loop, FlatSoundTail);
}

engine::AudioSource* SoundManager::Play(std::string_view name, const engine::Vector3& position, bool loop) {
    if (recordRequests) requests.emplace_back(name);
    auto* source = GetSource();
    if (!source) return nullptr;
    source->GetNode()->SetPosition(position);
    source->SetSpatialBlend(1.0f);
    return PlayOn(source, name, loop, 0.0f);
}

engine::AudioSource* SoundManager::Play(const SoundName& name, bool loop) {
    return Play(std::string_view(name.Name), loop);
}

engine::AudioSource* SoundManager::Play(const SoundName& name, const engine::Vector3& position, bool loop) {
    return Play(std::string_view(name.Name), position, loop);
}

namespace {
const SoundName* Pick(const std::vector<SoundName>& names) {
    if (names.empty()) return nullptr;
    if (names.size() == 1) return &names[0];
    // The upper end is left out: three names ask for Range(0, 3) and get index 0, 1 or 2. A single
    // name is returned above without drawing a random number.
    return &names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}
}  // namespace

engine::AudioSource* SoundManager::Play(const std::vector<SoundName>& names, bool loop) {
    // An empty list plays nothing, gives null and leaves no entry in requests.
    const SoundName* name = Pick(names);
    return name ? Play(*name, loop) : nullptr;
}

engine::AudioSource* SoundManager::Play(const std::vector<SoundName>& names, const engine::Vector3& position,
                                        bool loop) {
    const SoundName* name = Pick(names);
    return name ? Play(*name, position, loop) : nullptr;
}

void SoundManager::PlayMusic(std::string_view name) {
    GenerateManager();
    if (!instance || !instance->MusicSource) return;
    auto clip = SoundList::GetChestId(std::string(name));
    // An unknown name leaves the present music playing.
    if (!clip) {
        engine::Log::Warning("Sound " + std::string(name) + " doesn't exist");
        return;
    }
    auto& music = *instance->MusicSource;
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
}

void SoundManager::PlayClick() {
    Play("ButtonClick", false);
}

void SoundManager::SetMusicLevel(float value) {
    // A level set before anything played makes the manager, so that the choice is not lost.
    GenerateManager();
    if (!instance || !instance->MusicSource) return;
    _musicVolume = value;
    // The level is stored without MusicFactor, so that Awake can pass it back through this setter
    // without applying the factor twice.
    engine::Prefs::Get().SetFloat(MusicLevelKey, value);
    instance->MusicSource->SetVolume(value * MusicFactor);
}

void SoundManager::SetSoundLevel(float value) {
    GenerateManager();
    if (!instance) return;
    _soundVolume = value;
    engine::Prefs::Get().SetFloat(SoundLevelKey, value);
    // Sounds that are already playing change their volume as well, since busy sources stay in the
    // list.
    for (auto& source : instance->Sources.list)
        if (source) source->SetVolume(value);
}

void SoundManager::ResetForTests() {
    instance = nullptr;
    _soundVolume = 0.0f;
    _musicVolume = 0.0f;
    requests.clear();
    // Recording is left switched on, so the names requested after this call collect in an empty
    // list.
    recordRequests = true;
}

}  // namespace Korvalde
