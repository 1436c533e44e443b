#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine {

// Tweens of widget values. The widget is the target: the tween ends quietly when it is destroyed, and
// Tweens::Kill(widget) stops it. A null widget gives an empty handle.
class UiTweens {
public:
    static Tween AnchoredMove(ui::RectTransform* rect, const Vector2& anchoredPosition, float duration);
    // Tweens the size delta.
    static Tween Resize(ui::RectTransform* rect, const Vector2& sizeDelta, float duration);
    static Tween Fade(ui::CanvasGroup* group, float alpha, float duration);
    // Only the alpha moves; the colour's other channels stay as they are at each step (another tween may move
    // them).
    static Tween Fade(ui::Graphic* graphic, float alpha, float duration);
    // Image or text colour, alpha included.
    static Tween Tint(ui::Graphic* graphic, const Color& color, float duration);
    static Tween Fill(ui::Image* image, float fillAmount, float duration);
};

}  // namespace engine
