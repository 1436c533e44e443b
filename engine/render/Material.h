#pragma once

#include "engine/core/Math.h"
#include "engine/data/Resources.h"
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named shader properties by kind: floats, colours, 4D vectors and textures (each texture with its offset and
// scale). Headless, every name is a valid property: reading one that was never set gives 0, clear, a zero vector or
// no texture. Materials are shared by pointer; `std::make_shared<Material>(*other)` is the platform's "new copy".
class Material {
public:
    static constexpr const char* MainTexture = "_MainTex";
    static constexpr const char* MainColor = "_Color";

    explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
    int PassCount() const { return shader_ ? shader_->passCount : 1; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view property) const;

    // Set at least once, of any kind.
    bool HasProperty(std::string_view property) const;
    // Names set so far, of every kind, sorted.
    std::vector<std::string> PropertyNames() const;

    // The "_MainTex" and "_Color" shortcuts.
    std::shared_ptr<const Texture> MainTextureValue() const { return GetTexture(MainTexture); }
    void SetMainTexture(std::shared_ptr<const Texture> texture) { SetTexture(MainTexture, std::move(texture)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(MainTexture); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexture, offset); }
    Vector2 MainTextureScale() const { return GetTextureScale(MainTexture); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale(MainTexture, scale); }
    Color GetColorValue() const { return GetColor(MainColor); }
    void SetColorValue(const Color& color) { SetColor(MainColor, color); }

private:
    struct TextureSlot {
        std::shared_ptr<const Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    TextureSlot& Slot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;

    std::shared_ptr<const Shader> shader_;
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
