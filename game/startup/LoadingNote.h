#pragma once

#include <optional>
#include <string>
#include <vector>

// A list of note texts, the data asset "LoadingNote". Nothing in the game shows them.
class LoadingNote {
public:
    std::vector<std::string> Notes;

    // Loads the asset on first use; empty when it is missing.
    static const LoadingNote& Instant();

    static void ResetForTests() { _instant.reset(); }

private:
    static std::optional<LoadingNote> _instant;
};
