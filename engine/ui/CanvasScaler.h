#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Sets the scale factor of the root canvas on its node. With a constant pixel size the factor is given; scaled with
// the screen size it compares the screen with a reference resolution: matching width or height blends the two
// ratios in log-space (2 to the power of the blend of their base-2 logarithms, 0 = width, 1 = height), expanding
// takes the smaller ratio and shrinking the larger.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    const Vector2& ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    float ComputeScaleFactor(const Vector2& screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace engine::ui
