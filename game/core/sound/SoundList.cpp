/*
 * Resolves the clip names of an asset once and answers lookups from the result. Init fills a list
 * that keeps the asset's order and a map that GetChestId searches; entries that are not strings or
 * have no clip are left out.
 */
#include "game/core/sound/SoundList.h"

#include "engine/core/Log.h"

std::optional<SoundList> SoundList::_instance;

void SoundList::Init() {
    if (_instance) return;
    auto& resources = engine::Resources::Get();
    auto json = resources.LoadJson("SoundList");
    if (!json || !json->is_object()) {
        engine::Log::Warning("SoundList: the asset \"SoundList\" is missing");
        return;
    }
    SoundList list;
    for (const auto& entry : json->value("AudioClips", nlohmann::json::array())) {
        if (!entry.is_string()) continue;
        const auto name = entry.get<std::string>();
        auto clip = resources.LoadAudioClip(name);
        if (!clip) {
            engine::Log::Warning("SoundList: no clip " + name + " in the manifest");
            continue;
        }
        list.AudioClips.push_back(clip);
        // The key is the clip's own name, so of two clips with the same name the later one is
        // found, while the list holds both.
        Sounds[clip->name] = clip;
    }
    // Set last, so after a missing asset another Init tries again.
    _instance = std::move(list);
}

SoundList::Clip SoundList::GetChestId(const std::string& name) {
    auto it = Sounds.find(name);
    return it == Sounds.end() ? nullptr : it->second;
}

std::vector<std::string> SoundList::GetSoundNames() {
    std::vector<std::string> names;
    if (!_instance) return names;
    for (const auto& clip : _instance->AudioClips)
        names.push_back(clip->name);
    return names;
}

void SoundList::ResetForTests() {
    _instance.reset();
    Sounds.clear();
}
