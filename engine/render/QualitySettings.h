#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// The rendering quality of this run: named levels, each a preset of the values below, which can also be changed
// one by one.
class QualitySettings {
public:
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static const std::vector<std::string>& Names();
    static int GetQualityLevel();
    // Applies the level's preset; an index outside the names is clamped.
    static void SetQualityLevel(int index);

    // Mipmap levels dropped from every texture: 0 full resolution, 1 half, 2 quarter...
    static int MasterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Scales the distances at which detail levels switch.
    static float LodBias();
    static void SetLodBias(float bias);
    static ShadowResolution GetShadowResolution();
    static void SetShadowResolution(ShadowResolution resolution);
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
