#include "game/core/tables/AssetJson.h"

#include "engine/core/Log.h"

std::shared_ptr<const engine::Sprite> AssetJson::Sprite(const nlohmann::json& j, const char* key) {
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

engine::io::NrbfValue AssetJson::NameOf(const std::shared_ptr<const engine::Sprite>& sprite) {
    return sprite ? engine::io::NrbfValue::String(sprite->name) : engine::io::NrbfValue::Null();
}

void AssetJson::LoadFailed(std::string_view name, std::string_view reason) {
    engine::Log::Error("The data asset \"" + std::string(name) +
                       "\" cannot be read, its table stays empty: " + std::string(reason));
}
