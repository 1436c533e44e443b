/*
 * Loads the country flags on first use and answers lookups by flag name and by device language.
 * Each lookup calls Init, which fills the static tables once: the sprites make the records, the
 * name rows then complete those records, and the language rows go into a map of their own. Later
 * calls find the tables filled and only search them.
 */
#include "game/shared/CountryFlagsList.h"

#include "engine/text/CaseMapping.h"
#include "game/shared/ResourceLines.h"

void CountryFlagsList::Init() {
    if (initialized) return;
    engine::Resources& resources = engine::Resources::Get();
    const std::string prefix = std::string(FlagsFolder) + "/";
    for (const std::string& sprite : resources.ListSprites(FlagsFolder)) {
        // The index is taken before the push, so it is the position the new record gets; it stays
        // right when the vector grows, where a pointer would not.
        flagIndex.emplace(sprite.substr(prefix.size()), flags.size());
        flags.push_back({sprite.substr(prefix.size()), resources.LoadSprite(sprite), {}, {}});
    }
    for (const auto& cells : ResourceLines::Rows(NamesResource)) {
        if (cells.size() < 3) continue;
        // The first cell is lowered to match the index keys; a row whose flag has no sprite is
        // skipped.
        const auto it = flagIndex.find(engine::text::ToLower(cells[0]));
        if (it == flagIndex.end()) continue;
        flags[it->second].EnName = cells[1];
        flags[it->second].RuName = cells[2];
    }
    // emplace keeps the existing entry, so the first row of a repeated language wins.
    for (const auto& cells : ResourceLines::Rows(LanguageResource))
        if (cells.size() >= 2) countryByLanguage.emplace(cells[0], cells[1]);
    aiFlag = resources.LoadSprite(AiFlagSprite);
    initialized = true;
}

std::shared_ptr<const engine::Sprite> CountryFlagsList::GetFlag(const std::string& name) {
    Init();
    if (name == AiFlagName) return aiFlag;
    const CountryFlagInfo* info = GetFlagInfo(name);
    return info ? info->Icon : nullptr;
}

const std::vector<CountryFlagsList::CountryFlagInfo>& CountryFlagsList::GetAllFlags() {
    Init();
    return flags;
}

const CountryFlagsList::CountryFlagInfo* CountryFlagsList::GetFlagInfo(const std::string& name) {
    Init();
    const auto it = flagIndex.find(name);
    // The pointer leads into the static vector and holds until ResetForTests clears it.
    return it == flagIndex.end() ? nullptr : &flags[it->second];
}

std::string CountryFlagsList::GetCountryByLang(engine::SystemLanguage language) {
    Init();
    const auto it = countryByLanguage.find(engine::SystemLanguageName(language));
    return it == countryByLanguage.end() ? DefaultCountry : it->second;
}

void CountryFlagsList::ResetForTests() {
    initialized = false;
    flags.clear();
    flagIndex.clear();
    countryByLanguage.clear();
    aiFlag.reset();
}
