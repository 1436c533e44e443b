/*
 * Turns text names in JSON assets and stored records into shared media handles, and JSON
 * exceptions into readable field errors. Load in the header drives the error path: it catches what
 * the conversion to T throws, passes it through Describe and FieldPath, then logs the result and
 * returns no value.
 */
#include "game/core/tables/AssetJson.h"

#include "engine/core/Log.h"

#include <algorithm>

std::shared_ptr<const engine::Sprite> AssetJson::Sprite(const nlohmann::json& j, const char* key) {
    // A missing key yields the empty text, but a null or a number under it throws a type_error.
    const std::string name = j.value(key, std::string());
    return name.empty() ? nullptr : engine::Resources::Get().LoadSprite(name);
}

std::shared_ptr<const engine::Texture> AssetJson::Texture(const nlohmann::json& j, const char* key) {
    const std::string name = j.value(key, std::string());
    return name.empty() ? nullptr : engine::Resources::Get().LoadTexture(name);
}

std::shared_ptr<const engine::Sprite> AssetJson::SpriteNamed(const engine::io::NrbfValue* name) {
    if (name == nullptr || name->IsNull() || name->AsString().empty()) return nullptr;
    return engine::Resources::Get().LoadSprite(name->AsString());
}

// The inverse of SpriteNamed: no sprite becomes a null value, which SpriteNamed reads back as
// none.
engine::io::NrbfValue AssetJson::NameOf(const std::shared_ptr<const engine::Sprite>& sprite) {
    return sprite ? engine::io::NrbfValue::String(sprite->name) : engine::io::NrbfValue::Null();
}

void AssetJson::LoadFailed(std::string_view name, std::string_view reason) {
    engine::Log::Error("The data asset \"" + std::string(name) +
                       "\" cannot be read, its table stays empty: " + std::string(reason));
}

namespace {

// "/items/3/Price" → "items[3].Price", the way the map errors name their fields.
std::string FieldPath(std::string_view pointer) {
    std::string path;
    size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        const size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        std::string token(pointer.substr(at + 1, end - at - 1));
        // JSON Pointer writes "/" as "~1" and "~" as "~0". Stepping past each replacement keeps
        // "~01" as "~1" instead of decoding it twice.
        for (size_t i = 0; (i = token.find('~', i)) != std::string::npos; ++i)
            if (i + 1 < token.size()) token.replace(i, 2, token[i + 1] == '1' ? "/" : "~");
        const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
        // A dot goes only before a name that follows something, so "/items/3" gives "items[3]"
        // without a leading dot.
        path += index ? "[" + token + "]" : (path.empty() ? "" : ".") + token;
        at = end;
    }
    return path;
}

}  // namespace

std::string AssetJson::Describe(const nlohmann::json::exception& e) {
    std::string_view text = e.what();
    // "[json.exception.type_error.302] (/items/3/Price) type must be number, but is string"
    if (text.starts_with("[json.exception.")) {
        const size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    // The library adds this position only when built with its diagnostics; otherwise the bare
    // message is returned.
    if (text.starts_with("(")) {
        const size_t close = text.find(") ");
        if (close != std::string_view::npos) {
            const std::string field = FieldPath(text.substr(1, close - 1));
            text.remove_prefix(close + 2);
            if (!field.empty()) return field + ": " + std::string(text);
        }
    }
    return std::string(text);
}
