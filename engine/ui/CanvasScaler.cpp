/*
 * Works out the scale factor of a canvas from its settings and the screen size. Each setter stores
 * its value and calls Apply, which refreshes the Canvas on the same node; that refresh calls back
 * into ComputeScaleFactor while the scaler is enabled.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    // The lower bound keeps the factor positive, since Canvas divides the screen size by it.
    scaleFactor_ = std::max(factor, 0.01f);
    Apply();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    referenceResolution_ = resolution;
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Apply();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // Keeps the divisions below away from a zero reference size and the logarithms from a negative
    // ratio.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return 1.0f;
    float widthRatio = screenSize.x / referenceResolution_.x;
    float heightRatio = screenSize.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // A 1600 × 600 screen against 800 × 600 has ratios 2 and 1, so logarithms 1 and 0; a
            // match of 0.5 gives 2 to the power 0.5, about 1.41.
            float logWidth = std::log2(widthRatio);
            float logHeight = std::log2(heightRatio);
            return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, match_));
        }
        case ScreenMatchMode::Expand:
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
    }
    return 1.0f;
}

void CanvasScaler::Apply() {
    // Without a node or a canvas on it, the setting is just stored.
    if (auto* canvas = GetNode() ? GetNode()->GetComponent<Canvas>() : nullptr) canvas->Refresh();
}

void CanvasScaler::OnEnable() {
    Apply();
}

void CanvasScaler::OnDisable() {
    // Without a scaler the canvas falls back to the platform's factor of 1.
    if (auto* canvas = GetNode()->GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

}  // namespace engine::ui
