#pragma once

#include "engine/data/Resources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The table of named sound clips, the data asset "SoundList": a list of clip names, each resolved through the
// build's clip manifest. Sounds are looked up by the clip's own asset name.
class SoundList {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    std::vector<Clip> AudioClips;

    // Loads the table once; later calls do nothing. A missing asset leaves the table unloaded.
    static void Init();
    // The clip of that name after Init; none for a name the table does not hold.
    static Clip GetChestId(const std::string& name);
    static std::vector<std::string> GetSoundNames();
    static bool Loaded() { return _instance.has_value(); }

    static std::optional<SoundList> _instance;
    static inline std::map<std::string, Clip, std::less<>> Sounds;

    // Unloaded, as at the start of a run.
    static void ResetForTests();
};
