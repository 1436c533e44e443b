#pragma once

#include "engine/data/Resources.h"
#include "engine/platform/SystemLanguage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The country flags by lower-case region name ("aicontrol" for computer players), read once per run from the
// resources: every sprite of the "CountryFlags" folder is a flag named by its file name, "countries_loc" gives
// their English and Russian names and "country_language" the flag proposed for a device language.
class CountryFlagsList {
public:
    struct CountryFlagInfo {
        std::string Name;
        std::shared_ptr<const engine::Sprite> Icon;
        // Empty when the names file has none.
        std::string EnName;
        std::string RuName;
    };

    static constexpr const char* FlagsFolder = "CountryFlags";
    static constexpr const char* NamesResource = "CountryFlags/countries_loc";
    static constexpr const char* LanguageResource = "CountryFlags/country_language";
    static constexpr const char* AiFlagSprite = "aiControlFlag";
    static constexpr const char* AiFlagName = "aicontrol";
    // The proposal for a language the country file does not map.
    static constexpr const char* DefaultCountry = "us";

    // The sprite of a flag name (case-sensitive), the computer players' flag for "aicontrol", none otherwise.
    static std::shared_ptr<const engine::Sprite> GetFlag(const std::string& name);
    // The flag records in load order.
    static const std::vector<CountryFlagInfo>& GetAllFlags();
    // The record of a flag name, or none.
    static const CountryFlagInfo* GetFlagInfo(const std::string& name);
    // The flag name the country file gives for the language, "us" when it gives none.
    static std::string GetCountryByLang(engine::SystemLanguage language);

    // The next use reads the resources again, as at the start of a run.
    static void ResetForTests();

private:
    static void Init();

    static inline bool initialized = false;
    static inline std::vector<CountryFlagInfo> flags;
    static inline std::map<std::string, size_t, std::less<>> flagIndex;
    static inline std::map<std::string, std::string, std::less<>> countryByLanguage;
    static inline std::shared_ptr<const engine::Sprite> aiFlag;
};
