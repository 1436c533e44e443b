/*
 * Holds the current quality values in a service of the current Runtime, which the static getters
 * and setters reach through Q(). Choosing a level copies a whole preset row over the values, so
 * individual settings must be made after SetQualityLevel or they are lost. Changing a single value
 * leaves the reported level as it was.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
struct Preset {
    int textureLimit;
    float lodBias;
    ShadowResolution shadowResolution;
    float shadowDistance;
};

// The row index is the quality level and must match the order and count of Names().
constexpr std::array<Preset, 6> kPresets = {{
    {1, 0.3f, ShadowResolution::Low, 15.0f},
    {0, 0.4f, ShadowResolution::Low, 20.0f},
    {0, 0.7f, ShadowResolution::Medium, 20.0f},
    {0, 1.0f, ShadowResolution::Medium, 40.0f},
    {0, 1.5f, ShadowResolution::High, 70.0f},
    {0, 2.0f, ShadowResolution::VeryHigh, 150.0f},
}};
// Row 3, named "High": no texture limit, LOD bias 1, medium shadows up to 40.
constexpr int kDefaultLevel = 3;

struct QualityState : EngineService {
    QualityState() { Apply(kDefaultLevel); }
    void Apply(int index) {
        // Out-of-range levels go to the nearest end: −1 becomes 0 and 9 becomes 5.
        level = std::clamp(index, 0, static_cast<int>(kPresets.size()) - 1);
        const Preset& p = kPresets[static_cast<size_t>(level)];
        textureLimit = p.textureLimit;
        lodBias = p.lodBias;
        shadowResolution = p.shadowResolution;
        shadowDistance = p.shadowDistance;
    }
    int level = 0;
    int textureLimit = 0;
    float lodBias = 1;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 0;
};

// Creates the state on first use, already filled from the default preset. The lookup is repeated
// on each call, so the answer follows whichever Runtime is current.
QualityState& Q() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<QualityState>()) return *s;
    return rt.AddService(std::make_unique<QualityState>());
}
}  // namespace

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

int QualitySettings::GetQualityLevel() {
    return Q().level;
}
void QualitySettings::SetQualityLevel(int index) {
    Q().Apply(index);
}
int QualitySettings::MasterTextureLimit() {
    return Q().textureLimit;
}
void QualitySettings::SetMasterTextureLimit(int limit) {
    Q().textureLimit = std::max(0, limit);
}
float QualitySettings::LodBias() {
    return Q().lodBias;
}
void QualitySettings::SetLodBias(float bias) {
    Q().lodBias = bias;
}
ShadowResolution QualitySettings::GetShadowResolution() {
    return Q().shadowResolution;
}
void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
    // An enum can carry an integer cast from outside its named values, so it is clamped as a
    // number before being stored.
    int v = std::clamp(static_cast<int>(resolution), 0, 3);
    Q().shadowResolution = static_cast<ShadowResolution>(v);
}
float QualitySettings::ShadowDistance() {
    return Q().shadowDistance;
}
void QualitySettings::SetShadowDistance(float distance) {
    // A negative distance is stored as 0.
    Q().shadowDistance = std::max(0.0f, distance);
}

}  // namespace engine
