#pragma once

#include <string>
#include <string_view>
#include <utility>

// The name of a sound as the data tables keep it; converts to and from text without ceremony.
struct SoundName {
    SoundName() = default;
    SoundName(std::string name) : Name(std::move(name)) {}  // NOLINT(google-explicit-constructor)
    SoundName(const char* name) : Name(name) {}             // NOLINT(google-explicit-constructor)

    operator const std::string&() const { return Name; }  // NOLINT(google-explicit-constructor)

    std::string Name;
};
