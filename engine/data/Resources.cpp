/*
 * Resolves names to files, template trees and media handles, and keeps what it has resolved. JSON
 * and text are read afresh on each call, while templates, manifests and handles are made on first
 * request and then served from their maps. Media lookups go through a manifest that is itself
 * loaded once, so an edit to a manifest on disk is not seen after its first use. Template trees
 * belong to this object, but the runtime also holds raw pointers to their roots, so the two must
 * be kept in step.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

// The runtime knows the roots by raw pointer, so they are taken off its list before the map frees
// them. With no current runtime there is no list to correct.
Resources::~Resources() {
    if (Runtime* rt = Runtime::TryCurrent())
        for (auto& [path, root] : templates_)
            rt->RemoveTemplateRoot(root.get());
}

Resources& Resources::Get() {
    auto* r = Runtime::Current().FindService<Resources>();
    if (!r) throw std::logic_error("The runtime has no resources");
    return *r;
}

std::optional<std::filesystem::path> Resources::AssetFile(std::string_view name, std::string_view extension) const {
    // Names are resource paths of the build, never outside input; still, nothing may climb out of the folder.
    std::filesystem::path rel(std::string(name) + std::string(extension));
    if (rel.is_absolute()) return std::nullopt;
    // The test is by whole path component: "a/../b" is refused, while "a..b" is an ordinary name.
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    auto full = assetsDir_ / rel;
    std::error_code ec;
    // The error_code overload turns a file system error into "not a file" instead of an exception.
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    auto file = AssetFile(name, ".txt");
    // A .txt file wins over a .json file of the same name.
    if (!file) file = AssetFile(name, ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) const {
    auto file = AssetFile(name, ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // line turns into no result.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Registering a path again replaces its builder, but a tree already built from the old one
    // stays in use.
    builders_[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) const {
    return builders_.find(path) != builders_.end();
}

Node* Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    auto b = builders_.find(path);
    if (b == builders_.end()) return nullptr;
    // The root is named after the last path segment: "Screens/MainMenu" gives "MainMenu", and a
    // path without a slash is used whole.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    auto root = std::unique_ptr<Node>(new Node(name));
    root->MarkTemplate(true);
    Node* raw = root.get();
    // The tree is stored before its builder runs, so a builder that asks for its own path gets the
    // unfinished root instead of recursing without end.
    templates_.emplace(std::string(path), std::move(root));
    Runtime::Current().AddTemplateRoot(raw);
    b->second(*raw);
    return raw;
}

Node* Resources::Instantiate(std::string_view path, Node* parent) {
    Node* t = LoadTemplate(path);
    if (!t) {
        Log::Error("Resources: no template '" + std::string(path) + "'");
        return nullptr;
    }
    // The namespace is spelled out because the member of the same name would hide the free
    // function.
    Node* copy = engine::Instantiate(t, parent, false);
    return copy;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) const {
    std::string prefix(folder);
    // The closing slash keeps "Screens" from matching "ScreensOld/Menu". An empty folder keeps an
    // empty prefix and so lists every registered path, built or not.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    for (auto& [path, builder] : builders_)
        if (path.rfind(prefix, 0) == 0) out.push_back(path);
    return out;
}

const nlohmann::json& Resources::Manifest(const char* name) {
    auto it = manifests_.find(name);
    if (it == manifests_.end()) {
        auto json = LoadJson(name);
        // A missing or malformed manifest is stored as an empty object, so the file is not tried
        // again. Map nodes do not move, so the returned reference survives later insertions.
        it = manifests_.emplace(name, json && json->is_object() ? *json : nlohmann::json::object()).first;
    }
    return it->second;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    const auto& sprites = Manifest("sprites");
    auto entry = sprites.find(std::string(name));
    if (entry == sprites.end()) {
        const auto& textures = Manifest("textures");
        entry = textures.find(std::string(name));
        // Each iterator is compared only with the end of the manifest it came from; the JSON
        // library rejects comparisons across containers.
        if (entry == textures.end()) return nullptr;
    }
    auto s =
        std::make_shared<Sprite>(Sprite{std::string(name), entry->value("width", 0.0f), entry->value("height", 0.0f),
                                        AssetFile("sprites/" + std::string(name), ".svg").value_or("")});
    sprites_.emplace(std::string(name), s);
    return s;
}

std::vector<std::string> Resources::ListSprites(std::string_view folder) {
    const std::string prefix = std::string(folder) + "/";
    std::set<std::string> names;
    for (const char* manifest : {"sprites", "textures"})
        for (const auto& [name, entry] : Manifest(manifest).items())
            if (name.starts_with(prefix)) names.insert(name);
    return {names.begin(), names.end()};
}

std::shared_ptr<const Texture> Resources::LoadTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const auto& m = Manifest("textures");
    auto entry = m.find(std::string(name));
    if (entry == m.end()) return nullptr;
    auto t = std::make_shared<Texture>(Texture{std::string(name), entry->value("width", 0), entry->value("height", 0)});
    textures_.emplace(std::string(name), t);
    return t;
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const auto& m = Manifest("audioclips");
    auto entry = m.find(std::string(name));
    // A clip's entry is a bare number, its length, unlike the objects that describe sprites and
    // textures.
    if (entry == m.end() || !entry->is_number()) return nullptr;
    auto c = std::make_shared<AudioClip>(AudioClip{std::string(name), entry->get<float>()});
    clips_.emplace(std::string(name), c);
    return c;
}

}  // namespace engine
