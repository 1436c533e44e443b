/*
 * Loads a tab-separated text table on first use and answers key lookups from it in one of two
 * languages. Every public call except the test reset goes through Start, which picks the language
 * and hands the table to Parse; Parse turns each usable line into a row. Rows are kept in file
 * order and searched from the front, so the first of two equal keys wins.
 */
#include "game/core/common/Localizator.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/text/Utf16.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Drops every double quote, also those inside the text: "Say ""hi""" becomes Say hi.
std::string WithoutQuotes(std::string_view s) {
    std::string out(s);
    std::erase(out, '"');
    return out;
}

// Keeps empty parts: a, two tabs, b gives three. The parts are views into the input, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = s.find(separator, begin);
        parts.push_back(s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

}  // namespace

void Localizator::Start() {
    if (started) return;
    // Set before loading, so an absent table is not asked for again; each key then comes back as
    // itself.
    started = true;
    translations.clear();
    engine::Prefs& prefs = engine::Prefs::Get();
    _currentLanguage = prefs.HasKey(LanguageKey) ? static_cast<engine::SystemLanguage>(prefs.GetInt(LanguageKey))
                                                 : engine::Device::GetSystemLanguage();
    if (auto text = engine::Resources::Get().LoadText(TableResource)) Parse(*text);
}

void Localizator::Parse(std::string_view text) {
    for (std::string_view line : Split(text, '\n')) {
        // Trimming the line also takes the tab before an empty last cell, so such a row has a cell fewer.
        const std::vector<std::string_view> cells = Split(Trim(line), '\t');
        // Drops blank lines and rows whose key has at most one UTF-16 unit; cells after the third
        // are ignored.
        if (cells.size() < 3 || engine::text::Utf16Length(Trim(cells[0])) <= 1) continue;
        translations.push_back(
            {WithoutQuotes(cells[0]), {WithoutQuotes(Trim(cells[1])), WithoutQuotes(Trim(cells[2]))}});
    }
}

std::string Localizator::s(std::string_view key) {
    Start();
    auto it = std::find_if(translations.begin(), translations.end(), [&](const Trans& t) { return t.code == key; });
    if (it == translations.end()) {
        engine::Log::Warning("Localizator: " + std::string(key) + " - key not found");
        return std::string(key);
    }
    return it->val[_currentLanguage == engine::SystemLanguage::Russian ? 1 : 0];
}

engine::SystemLanguage Localizator::GetLanguage() {
    Start();
    return _currentLanguage;
}

void Localizator::SwitchLanguage(engine::SystemLanguage language) {
    // Loading first keeps a later first use from replacing the new choice with the stored one.
    Start();
    _currentLanguage = language;
    Save();
}

void Localizator::Save() {
    Start();
    engine::Prefs::Get().SetInt(LanguageKey, static_cast<int32_t>(_currentLanguage));
}

void Localizator::ResetForTests() {
    started = false;
    translations.clear();
    _currentLanguage = engine::SystemLanguage::English;
}
