#pragma once

#include <string>

// The legacy wrapper: single text values kept in the engine's preference store under their legacy names, encoded
// with the legacy codec.
class SPlayerPrefs {
public:
    // Writes the entry and the engine's store to disk at once.
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // The empty text when the entry is missing or cannot be decoded.
    static std::string GetString(const std::string& key);
};
