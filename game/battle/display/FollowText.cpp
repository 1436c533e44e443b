/*
 * Lays an icon out beside a text and repeats the layout when the text's preferred width changes.
 * SetIcon does the work: it lets Prepare fetch the two rectangles first, then takes the x from
 * IconX, which is pure arithmetic. The text's place at preparation is kept as the base for
 * centring.
 */
#include "game/battle/display/FollowText.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(FollowText)

namespace {

enum class Column { Left, Centre, Right };

Column ColumnOf(engine::ui::TextAnchor alignment) {
    switch (alignment) {
        case engine::ui::TextAnchor::UpperLeft:
        case engine::ui::TextAnchor::MiddleLeft:
        case engine::ui::TextAnchor::LowerLeft:
            return Column::Left;
        case engine::ui::TextAnchor::UpperRight:
        case engine::ui::TextAnchor::MiddleRight:
        case engine::ui::TextAnchor::LowerRight:
            return Column::Right;
        default:
            return Column::Centre;
    }
}

}  // namespace

float FollowText::IconX(Side side, engine::ui::TextAnchor alignment, float textX, float rectWidth, float textPivot,
                        float spacingUnits, float width, float iconX) {
    const Column column = ColumnOf(alignment);
    if (side == Side::Right) {
        switch (column) {
            case Column::Centre:
                return textX + spacingUnits + width * 0.5f + rectWidth * (1.0f - textPivot);
            case Column::Left:
                // A text at x 10 that is 80 wide, with spacing 5, puts the icon at 95.
                return textX + spacingUnits + width;
            case Column::Right:
                // Right-aligned characters end at the same edge whatever their width, so the icon
                // stays where it is.
                return iconX;
        }
    }
    switch (column) {
        case Column::Centre:
            return textX + rectWidth * textPivot - width * 0.5f - spacingUnits;
        case Column::Left:
            return textX + spacingUnits;
        case Column::Right:
            return -(width + spacingUnits + textX);
    }
    return iconX;
}

bool FollowText::Prepare() {
    if (*textRT && *RT) return true;
    if (!text) return false;
    textRT->Reset(&text->GetRectTransform());
    m_TextAnchoredPostion = (*textRT)->AnchoredPosition();
    RT->Reset(engine::ui::RectTransform::Find(*GetNode()));
    if (!*RT) return false;
    // Both rectangles are set by now, so SetIcon goes on to the layout instead of calling back
    // here.
    SetIcon();
    return true;
}

void FollowText::OnEnable() {
    SetIcon();
}

void FollowText::FixedUpdate() {
    if (text && text->PreferredWidth() != *m_TextWidth) SetIcon();
}

void FollowText::SetIcon() {
    if (!*textRT || !*RT) {
        // Preparing lays the icon out once it has what it needs.
        Prepare();
        return;
    }
    engine::ui::RectTransform& textRect = **textRT;
    engine::ui::RectTransform& iconRect = **RT;
    const float rectWidth = textRect.GetRect().width;
    // A rectangle without a width has no layout yet. Returning before the width is stored lets
    // FixedUpdate try again.
    if (rectWidth == 0.0f) return;
    m_TextWidth = text->PreferredWidth();
    if (moveTextToCenter) {
        const float shift = iconRect.Size().x * 0.5f;
        // Starts from the stored place, not the current one, or repeated calls would push the text
        // further each time. A 20 wide icon on the right moves the text 10 to the left.
        engine::Vector2 position = *m_TextAnchoredPostion;
        position.x += side == Side::Right ? -shift : shift;
        textRect.SetAnchoredPosition(position);
    }
    const engine::Vector2 pivot = iconRect.Pivot();
    // The pivot goes on the edge facing the text, so the x set below places that edge.
    iconRect.SetPivot({side == Side::Right ? 0.0f : 1.0f, pivot.y});
    engine::Vector2 position = iconRect.AnchoredPosition();
    position.x = IconX(side, text->Alignment(), textRect.AnchoredPosition().x, rectWidth, textRect.Pivot().x,
                       static_cast<float>(spacing), *m_TextWidth, position.x);
    iconRect.SetAnchoredPosition(position);
}
