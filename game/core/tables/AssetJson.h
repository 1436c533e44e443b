#pragma once

#include "engine/data/Resources.h"
#include "engine/io/NrbfValue.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Reading the game's data assets and the record forms of their cached copies: media handles by name, enumeration
// members by name, and whole assets with a log line when they cannot be read.
class AssetJson {
public:
    // The sprite named by the text field `key`; none when the field is missing or empty or the name is unknown.
    static std::shared_ptr<const engine::Sprite> Sprite(const nlohmann::json& j, const char* key);
    static std::shared_ptr<const engine::Texture> Texture(const nlohmann::json& j, const char* key);
    // The same by a stored name (a record field of the cached copy: a text, or null for none).
    static std::shared_ptr<const engine::Sprite> SpriteNamed(const engine::io::NrbfValue* name);
    static engine::io::NrbfValue NameOf(const std::shared_ptr<const engine::Sprite>& sprite);

    // The member whose name stands at its value's place in `names`.
    template <class E, size_t N>
    static std::optional<E> FromName(std::string_view name, const std::array<std::string_view, N>& names) {
        for (size_t i = 0; i < N; ++i)
            if (names[i] == name) return static_cast<E>(i);
        return std::nullopt;
    }
    template <class E, size_t N>
    static std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
        const auto i = static_cast<size_t>(value);
        return i < N ? names[i] : std::string_view();
    }
    // The member named by the text field `key` (read with `fromName`), `fallback` when the field is missing;
    // throws nlohmann::json::other_error for a name that is no member.
    template <class E, class FromNameFn>
    static E Member(const nlohmann::json& j, const char* key, E fallback, FromNameFn fromName) {
        const auto found = j.find(key);
        if (found == j.end()) return fallback;
        const std::string name = found->get<std::string>();
        if (std::optional<E> member = fromName(name)) return *member;
        throw nlohmann::json::other_error::create(501, std::string("\"") + name + "\" is no member for " + key, &j);
    }

    // The data asset read into T; none, with an error line naming the asset, when it is missing or malformed.
    template <class T>
    static std::optional<T> Load(std::string_view name) {
        auto json = engine::Resources::Get().LoadJson(name);
        if (!json) {
            LoadFailed(name, "it is missing or not JSON");
            return std::nullopt;
        }
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception& e) {
            LoadFailed(name, std::string(name) + ".json: " + Describe(e));
            return std::nullopt;
        }
    }

    // A JSON error as "items[3].Price: type must be number, but is string": the field it happened at, then what.
    static std::string Describe(const nlohmann::json::exception& e);

private:
    static void LoadFailed(std::string_view name, std::string_view reason);
};
