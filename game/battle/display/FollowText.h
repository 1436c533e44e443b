#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// Keeps an icon beside a text whose width changes: on the icon, placed on the given side of the text's drawn
// characters, `spacing` units away.
class FollowText : public engine::Component {
public:
    enum class Side : int32_t { Right = 0, Left = 1 };

    FollowText() = default;
    FollowText(const FollowText&) = default;

    // ---- set in the template ----
    int32_t spacing = 5;
    Side side = Side::Right;
    // The text moves by half the icon's width, so that text and icon are centred together.
    bool moveTextToCenter = false;
    engine::Ref<engine::ui::Text> text;

    void SetIcon();

    // The icon's anchored x for a text at anchored x `textX` with rectangle width `rectWidth`, pivot x
    // `textPivot` and drawn width `width`; nothing to change gives `iconX`.
    static float IconX(Side side, engine::ui::TextAnchor alignment, float textX, float rectWidth, float textPivot,
                       float spacingUnits, float width, float iconX);

    void Start() override { Prepare(); }
    void OnEnable() override;

private:
    void FixedUpdate() override;
    // Takes the rectangles and the text's first place, once, when a text is set.
    bool Prepare();

    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> textRT;
    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> RT;
    engine::RunTimeState<float> m_TextWidth;
    engine::RunTimeState<engine::Vector2> m_TextAnchoredPostion;
};
