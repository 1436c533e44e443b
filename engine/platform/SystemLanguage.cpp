/*
 * Reads the language out of a locale string such as "de_DE.UTF-8" and gives a language its English
 * name. LanguageFromLocale cuts the string into a lower-case language and an upper-case territory,
 * then looks the language up in kCodes; the territory matters only for Chinese, where it chooses
 * the script. Both functions work on constant tables and keep no state.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {
// SystemLanguageName indexes this by the enum's value, so the order must follow the enum's, and
// "Unknown" must stay last as the answer for values out of range.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

// ISO 639-1 codes of the languages in the list, with the retired ones ("iw", "in") some systems still give.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::ChineseSimplified},
};
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // As a size_t a negative value becomes a huge one, so the single comparison below catches both
    // ends.
    auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : kNames.back();
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string lang, territory;
    size_t i = 0;
    // The casts to unsigned char are needed because the character functions are undefined for
    // negative chars, which bytes of non-ASCII text can be.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    // Only the first part after the separator is read: "pt_BR.UTF-8" gives BR and "zh-Hant-TW"
    // gives HANT.
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])))
            territory += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    // The "C" and "POSIX" locales name no language; they count as English, as does a string that
    // does not begin with a letter.
    if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::English;
    // The whole code has to match: "fil" is not taken for "fi" and ends as Unknown.
    for (auto& [code, language] : kCodes) {
        if (code != lang) continue;
        // The table knows "zh" only as simplified, so "zh_TW" is turned to traditional here while
        // "zh" and "zh_CN" stay simplified.
        if (language == SystemLanguage::ChineseSimplified &&
            (territory == "TW" || territory == "HK" || territory == "MO" || territory == "HANT"))
            return SystemLanguage::ChineseTraditional;
        return language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
