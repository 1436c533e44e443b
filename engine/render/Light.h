#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light source; a directional light shines along its node's forward axis, a point light from its node's
// position out to its range, a spot light the same within a cone about its forward axis.
class Light : public Component {
public:
    // Not Type(): that names the component type.
    LightType GetLightType() const { return type_; }
    void SetLightType(LightType type) { type_ = type; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v; }
    float Range() const { return range_; }
    void SetRange(float v) { range_ = v; }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }

private:
    void EngineEnable() final;
    void EngineDisable() final;

    LightType type_ = LightType::Directional;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace engine
