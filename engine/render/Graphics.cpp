#include "engine/render/Graphics.h"

#include "engine/core/Runtime.h"
#include "engine/render/BlurMaterial.h"
#include "engine/render/PixelBlur.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr size_t kMaxRecords = 4096;

struct BlitLog : EngineService {
    std::vector<BlitRecord> records;
};

BlitLog& History() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<BlitLog>()) return *s;
    return rt.AddService(std::make_unique<BlitLog>());
}

void Record(const Texture& source, const RenderTexture& destination, const Material* material, int pass) {
    auto& records = History().records;
    if (records.size() >= kMaxRecords) records.erase(records.begin(), records.begin() + kMaxRecords / 2);
    BlitRecord r;
    r.source = source.name;
    r.sourceWidth = source.width;
    r.sourceHeight = source.height;
    r.destination = destination.name;
    r.destinationWidth = destination.width;
    r.destinationHeight = destination.height;
    if (material) r.material = *material;
    r.pass = pass;
    records.push_back(std::move(r));
}

// The material's pass on the copied pixels.
void RunPass(PixelBuffer& pixels, const Material* material, int pass) {
    if (!material) return;
    if (auto step = BlurMaterial::ForPass(*material, pass)) PixelBlur::Gaussian(pixels, step->sigma, step->direction);
}
}  // namespace

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, const Material* material, int pass) {
    if (&source != &destination) destination.MutablePixels().StretchFrom(source.Pixels(), source.Filter());
    RunPass(destination.MutablePixels(), material, pass);
    Record(source, destination, material, pass);
}

void Graphics::Blit(const Texture2D& source, RenderTexture& destination, const Material* material, int pass) {
    destination.MutablePixels().StretchFrom(source.Pixels(), source.Filter());
    RunPass(destination.MutablePixels(), material, pass);
    Record(source, destination, material, pass);
}

const std::vector<BlitRecord>& Graphics::Blits() {
    return History().records;
}

void Graphics::ClearBlits() {
    History().records.clear();
}

}  // namespace engine
