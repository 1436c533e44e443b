/*
 * Stores shader values by name in four ordered maps, one per kind, so the same name can hold a
 * float and a colour at once. Setters create or overwrite an entry, while getters never insert and
 * return a default for an absent name. A texture, its offset and its scale share one slot, created
 * by whichever of their setters runs first.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
template <class Map, class T>
T Lookup(const Map& map, std::string_view key, T fallback) {
    // The maps compare with std::less<>, so the search takes the string_view directly; Put()
    // builds a std::string only for a new key.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
template <class Map>
void Put(Map& map, std::string_view key, typename Map::mapped_type value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}
}  // namespace

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
    // Tests the members because both parameters have already been moved from. With no shader
    // either, the name stays empty.
    if (name_.empty() && shader_) name_ = shader_->name;
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}
float Material::GetFloat(std::string_view property) const {
    return Lookup(floats_, property, 0.0f);
}
void Material::SetColor(std::string_view property, const Color& value) {
    Put(colors_, property, value);
}
Color Material::GetColor(std::string_view property) const {
    return Lookup(colors_, property, Color::Clear());
}
void Material::SetVector(std::string_view property, const Vector4& value) {
    Put(vectors_, property, value);
}
Vector4 Material::GetVector(std::string_view property) const {
    return Lookup(vectors_, property, Vector4(0, 0, 0, 0));
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    // A new slot has no texture, offset (0, 0) and scale (1, 1), so a scale set before the texture
    // is kept when the texture arrives.
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}
const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    // Setting null keeps the slot: HasProperty() stays true, and offset and scale survive.
    Slot(property).texture = std::move(texture);
}
std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    Slot(property).offset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->offset : Vector2(0, 0);
}
void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
    Slot(property).scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->scale : Vector2(1, 1);
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

std::vector<std::string> Material::PropertyNames() const {
    std::vector<std::string> names;
    for (auto& [k, v] : floats_)
        names.push_back(k);
    for (auto& [k, v] : colors_)
        names.push_back(k);
    for (auto& [k, v] : vectors_)
        names.push_back(k);
    for (auto& [k, v] : textures_)
        names.push_back(k);
    std::sort(names.begin(), names.end());
    // std::unique removes only adjacent repeats, hence the sort first; a name set as two kinds is
    // listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace engine
