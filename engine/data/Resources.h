#pragma once

#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class PixelBuffer;

using TemplateBuilder = std::function<void(Node& root)>;

// Lightweight handles of media the game names but a headless build does not draw or play. A sprite with a vector
// source ("<assets>/sprites/<name>.svg") has a picture, rasterised when it is first drawn (engine/render's
// SpritePixels); one without draws as its image's plain colour.
struct Sprite {
    std::string name;
    float width = 0, height = 0;
    std::filesystem::path source{};
    // The rasterised picture, filled in by the first draw and kept with the handle (the resources keep one handle a
    // name); `pictureTried` keeps a source that cannot be read from being tried again every frame.
    mutable std::shared_ptr<const PixelBuffer> picture{};
    mutable bool pictureTried = false;
};
// Which kind of texture a handle is, so that code holding a plain handle can reach the pixels of the kinds that
// have them (engine/render's Texture2D and RenderTexture set it).
enum class TextureKind : uint8_t { Handle, Texture2D, RenderTexture };
struct Texture {
    std::string name;
    int width = 0, height = 0;
    TextureKind kind = TextureKind::Handle;
};
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

// Resources by name: data assets (JSON files under the assets folder), object templates (builder functions
// registered under their resource path, built once into an inert tree that Instantiate copies) and media handles
// listed in the assets' manifests ("sprites", "textures", "audioclips").
class Resources : public EngineService {
public:
    explicit Resources(std::filesystem::path assetsDir);
    ~Resources() override;

    static Resources& Get();

    const std::filesystem::path& AssetsDir() const { return assetsDir_; }

    // ---- data assets: "<assets>/<name>.json"; a missing or unreadable asset is none and logs nothing ----
    std::optional<nlohmann::json> LoadJson(std::string_view name) const;
    std::optional<std::string> LoadText(std::string_view name) const;
    template <class T>
    std::optional<T> Load(std::string_view name) const {
        auto json = LoadJson(name);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    // ---- templates ----
    void RegisterTemplate(std::string path, TemplateBuilder builder);
    bool HasTemplate(std::string_view path) const;
    // The inert template tree; none when no template has that path.
    Node* LoadTemplate(std::string_view path);
    // A live copy of the template under `parent` (or a root of the active scene); none when unknown.
    Node* Instantiate(std::string_view path, Node* parent = nullptr);
    // Paths of the templates directly or deeper inside a folder ("Screens" → "Screens/MainMenu", ...), sorted.
    std::vector<std::string> ListFolder(std::string_view folder) const;

    // ---- media handles ----
    // A sprite is named in the "sprites" manifest or, as a sprite cut from a whole texture, in "textures"; its
    // vector source, when there is one, is "sprites/<name>.svg" under the assets.
    std::shared_ptr<const Sprite> LoadSprite(std::string_view name);
    // Names of the sprites inside a folder ("CountryFlags" → "CountryFlags/us", ...), sorted, each once.
    std::vector<std::string> ListSprites(std::string_view folder);
    std::shared_ptr<const Texture> LoadTexture(std::string_view name);
    std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view name);

private:
    std::optional<std::filesystem::path> AssetFile(std::string_view name, std::string_view extension) const;
    const nlohmann::json& Manifest(const char* name);

    std::filesystem::path assetsDir_;
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> templates_;
    std::map<std::string, nlohmann::json, std::less<>> manifests_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
