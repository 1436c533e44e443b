/*
 * Reads the note texts once into a static that later calls return by reference.
 */
#include "game/startup/LoadingNote.h"

#include "engine/data/Resources.h"

std::optional<LoadingNote> LoadingNote::_instant;

const LoadingNote& LoadingNote::Instant() {
    if (!_instant) {
        LoadingNote note;
        if (auto json = engine::Resources::Get().LoadJson("LoadingNote"); json && json->is_object())
            for (const auto& text : json->value("Notes", nlohmann::json::array()))
                if (text.is_string()) note.Notes.push_back(text.get<std::string>());
        // Stored even when no note was read, so a missing asset is not looked for on each call.
        _instant = std::move(note);
    }
    return *_instant;
}
