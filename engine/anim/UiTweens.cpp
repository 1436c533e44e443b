/*
 * Animates single properties of UI widgets. Each public method hands WidgetTween a pair of
 * lambdas, one to read the property and one to write it, and WidgetTween turns them into a value
 * tween that has the widget as its target and is registered at once. The start value is read when
 * the tween first runs, so a delayed tween sets off from where the widget stands by then.
 */
#include "engine/anim/UiTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/ValueTweenState.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine {

namespace {

// The manager drops the tween once the widget is destroyed; the Ref keeps a sequence that still holds this part from
// ever reaching the widget after that.
template <class T, class W, class Get, class Set>
Tween WidgetTween(W* widget, Get get, Set set, const T& end, float duration) {
    // A null widget gives an empty handle without logging anything, and setters chained onto that
    // handle do nothing.
    if (widget == nullptr) return Tween();
    Ref<W> ref(widget);
    auto state = std::make_shared<ValueTweenState<T>>([ref, get] { return ref ? get(*ref) : T{}; },
                                                      [ref, set](T v) {
                                                          if (ref) set(*ref, v);
                                                      },
                                                      end);
    state->duration = duration > 0 ? duration : 0.0f;
    // The target does an owner's work here: the tween ends with the widget, and Tweens::Kill can
    // find it by the widget.
    state->SetTarget(widget);
    return Tweens::Start(std::move(state));
}

}  // namespace

// This and Resize both have the rect as target, so Tweens::Kill on the rect ends both.
Tween UiTweens::AnchoredMove(ui::RectTransform* rect, const Vector2& anchoredPosition, float duration) {
    return WidgetTween<Vector2>(
        rect, [](const ui::RectTransform& r) { return r.AnchoredPosition(); },
        [](ui::RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, anchoredPosition, duration);
}

Tween UiTweens::Resize(ui::RectTransform* rect, const Vector2& sizeDelta, float duration) {
    return WidgetTween<Vector2>(
        rect, [](const ui::RectTransform& r) { return r.SizeDelta(); },
        [](ui::RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); }, sizeDelta, duration);
}

Tween UiTweens::Fade(ui::CanvasGroup* group, float alpha, float duration) {
    return WidgetTween<float>(
        group, [](const ui::CanvasGroup& g) { return g.Alpha(); }, [](ui::CanvasGroup& g, float a) { g.SetAlpha(a); },
        alpha, duration);
}

Tween UiTweens::Fade(ui::Graphic* graphic, float alpha, float duration) {
    return WidgetTween<float>(
        graphic, [](const ui::Graphic& g) { return g.GetColor().a; },
        [](ui::Graphic& g, float a) {
            // The colour is read afresh at every step and only its alpha replaced, so changes
            // others make to red, green or blue during the fade survive.
            Color c = g.GetColor();
            c.a = a;
            g.SetColor(c);
        },
        alpha, duration);
}

// Writes all four channels, alpha included. If a Fade runs on the same graphic, both write alpha,
// and the one added to the manager later wins each frame.
Tween UiTweens::Tint(ui::Graphic* graphic, const Color& color, float duration) {
    return WidgetTween<Color>(
        graphic, [](const ui::Graphic& g) { return g.GetColor(); },
        [](ui::Graphic& g, const Color& c) { g.SetColor(c); }, color, duration);
}

// The amount is not clamped here, so the caller picks an end that makes sense for the image.
Tween UiTweens::Fill(ui::Image* image, float fillAmount, float duration) {
    return WidgetTween<float>(
        image, [](const ui::Image& i) { return i.FillAmount(); }, [](ui::Image& i, float f) { i.SetFillAmount(f); },
        fillAmount, duration);
}

}  // namespace engine
