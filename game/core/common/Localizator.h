#pragma once

#include "engine/platform/SystemLanguage.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Every text the player reads, by key, in English or Russian from the "translations" table. The language is the
// player's choice kept in the plain preference entry "Language", else the device's. The table and the language are
// read on first use, once per run.
class Localizator {
public:
    // One row of the table: the key and its texts (0 English, 1 Russian).
    struct Trans {
        std::string code;
        std::array<std::string, 2> val;
    };

    // The text for the key in the current language: Russian only for Russian, English otherwise. A missing key
    // logs a warning and gives the key itself.
    static std::string s(std::string_view key);
    static engine::SystemLanguage GetLanguage();
    // Sets and saves the language; texts already shown keep theirs until they are set again.
    static void SwitchLanguage(engine::SystemLanguage language);
    // Writes the current language to "Language".
    static void Save();

    static constexpr const char* LanguageKey = "Language";
    static constexpr const char* TableResource = "translations";

    // The next use starts again from the preference store and the resources, as at the start of a run.
    static void ResetForTests();

private:
    static void Start();
    static void Parse(std::string_view text);

    static inline bool started = false;
    static inline engine::SystemLanguage _currentLanguage = engine::SystemLanguage::English;
    static inline std::vector<Trans> translations;
};
