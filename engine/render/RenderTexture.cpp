/*
 * Manages the lifetime of render texture pixels and a per-runtime pool of temporary textures.
 * Pixels are allocated by the first Create or pixel access and dropped by Release. The pool moves
 * a texture between its free and in-use lists, and the active target is kept beside them.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct RenderTargets : EngineService {
    std::shared_ptr<RenderTexture> active;
    std::vector<std::shared_ptr<RenderTexture>> free;
    std::vector<std::shared_ptr<RenderTexture>> inUse;
};

RenderTargets& Targets() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<RenderTargets>()) return *s;
    return rt.AddService(std::make_unique<RenderTargets>());
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture{"RenderTexture", width, height} {
    depth_ = depthBits;
    kind = TextureKind::RenderTexture;
}

void RenderTexture::Create() {
    // A second call returns at once and keeps the pixels, so a reused temporary that is still
    // created holds what was last drawn into it.
    if (created_) return;
    created_ = true;
    pixels_.Reset(width, height);
}

void RenderTexture::Release() {
    created_ = false;
    pixels_ = PixelBuffer();
}

const PixelBuffer& RenderTexture::Pixels() {
    Create();
    return pixels_;
}

PixelBuffer& RenderTexture::MutablePixels() {
    Create();
    return pixels_;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    RenderTargets& t = Targets();
    // Size and depth must match exactly; a larger free texture is not used in place of a smaller
    // one.
    auto it = std::find_if(t.free.begin(), t.free.end(), [&](const std::shared_ptr<RenderTexture>& rt) {
        return rt->width == width && rt->height == height && rt->depth_ == depthBits;
    });
    std::shared_ptr<RenderTexture> texture;
    if (it != t.free.end()) {
        texture = *it;
        t.free.erase(it);
    } else {
        texture = std::make_shared<RenderTexture>(width, height, depthBits);
        texture->name = "TempBuffer";
    }
    // The last user may have changed the filter, so it is set back.
    texture->filter_ = FilterMode::Bilinear;
    texture->Create();
    t.inUse.push_back(texture);
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    RenderTargets& t = Targets();
    auto it = std::find(t.inUse.begin(), t.inUse.end(), texture);
    // A texture released twice, or not from the pool, is ignored; otherwise it could be listed
    // free twice and handed to two users.
    if (it == t.inUse.end()) return;
    t.inUse.erase(it);
    t.free.push_back(texture);
}

int RenderTexture::TemporaryInUse() {
    return static_cast<int>(Targets().inUse.size());
}

std::shared_ptr<RenderTexture> RenderTexture::Active() {
    return Targets().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    Targets().active = std::move(texture);
}

}  // namespace engine
