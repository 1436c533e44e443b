/*
 * Passes single texts through the legacy scheme on their way to the preference store: md5 of the
 * key names the entry, and encrypt and decrypt handle its value.
 */
#include "game/core/store/SPlayerPrefs.h"

#include "engine/data/Prefs.h"
#include "game/core/store/SavePrefs.h"

#include <exception>

void SPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& prefs = engine::Prefs::Get();
    prefs.SetString(Korvalde::SavePrefs::md5(key), Korvalde::SavePrefs::encrypt(value));
    prefs.Save();
}

bool SPlayerPrefs::HasKey(const std::string& key) {
    return engine::Prefs::Get().HasKey(Korvalde::SavePrefs::md5(key));
}

std::string SPlayerPrefs::GetString(const std::string& key) {
    const std::string name = Korvalde::SavePrefs::md5(key);
    auto& prefs = engine::Prefs::Get();
    // Only HasKey can tell a missing entry from an empty or undecodable one.
    if (!prefs.HasKey(name)) return "";
    try {
        return Korvalde::SavePrefs::decrypt(prefs.GetString(name));
    } catch (const std::exception&) {
        return "";
    }
}
