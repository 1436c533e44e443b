#pragma once

#include "engine/data/Resources.h"
#include "engine/render/PixelBuffer.h"

#include <memory>
#include <vector>

namespace engine {

// A texture that cameras render into and full-screen copies write to. Its pixels exist once it is created (at the
// latest by the first write). Temporary textures come from a per-runtime pool and go back to it when released.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0);

    int Depth() const { return depth_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter) { filter_ = filter; }

    void Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Creates the texture when needed.
    const PixelBuffer& Pixels();
    PixelBuffer& MutablePixels();

    // The pixels as they stand, without creating the texture (empty until created).
    const PixelBuffer& CurrentPixels() const { return pixels_; }
    // 1 / view depth per pixel, as cameras that draw into the texture leave it.
    std::vector<float>& DepthBuffer() { return depthBuffer_; }
    // Before a read of the pixels: draws every enabled camera that targets this texture and has not drawn yet in
    // this frame, by depth.
    void DrawPendingCameras();

    // Cameras rendered into it so far.
    int RenderCount() const { return renderCount_; }
    void NoteRendered() { ++renderCount_; }

    // A texture of that size from the pool (a fresh one when none is free), created.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Temporary textures handed out and not yet released.
    static int TemporaryInUse();

    // The target that pixel reads come from; none is the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int depth_;
    FilterMode filter_ = FilterMode::Bilinear;
    bool created_ = false;
    int renderCount_ = 0;
    PixelBuffer pixels_;
    std::vector<float> depthBuffer_;
};

}  // namespace engine
