/*
 * Answers layout's questions about a label from cached results. Setters of the text or markup flag
 * only mark the caches stale; the parse and the two measurements are redone when next asked for,
 * the measurements drawing on the parse.
 */
#include "engine/ui/Text.h"

#include "engine/text/TextMetrics.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::string Text::StripRichText(std::string_view text) {
    return RichText::Parse(text).visible;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    visibleValid_ = false;
    // No measurement counts as current at font size -1, so both are redone at the next request.
    widthFontSize_ = heightFontSize_ = -1;
}

void Text::SetSupportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    visibleValid_ = false;
    widthFontSize_ = heightFontSize_ = -1;
}

const RichText& Text::Visible() const {
    if (!visibleValid_) {
        if (richText_) {
            visible_ = RichText::Parse(text_);
        } else {
            // Starting from an empty result drops styles and colours left over from an earlier
            // parse.
            visible_ = {};
            visible_.visible = text_;
        }
        visibleValid_ = true;
    }
    return visible_;
}

const std::string& Text::VisibleText() const {
    return Visible().visible;
}

const std::vector<text::TextMetrics::CharStyle>& Text::VisibleStyles() const {
    return Visible().styles;
}

const std::vector<std::optional<Color>>& Text::VisibleColors() const {
    return Visible().colors;
}

float Text::PreferredWidth() const {
    if (widthFontSize_ != fontSize_) {
        width_ = text::TextMetrics::PreferredSize(VisibleText(), static_cast<float>(fontSize_), VisibleStyles()).x;
        widthFontSize_ = fontSize_;
    }
    return width_;
}

float Text::PreferredHeight() const {
    // A negative width stands for no wrapping, also used while the rectangle has no width.
    float wrapWidth = -1.0f;
    if (wrapMode_ == HorizontalWrapMode::Wrap) {
        float w = GetRectTransform().GetRect().width;
        if (w > 0.0f) wrapWidth = w;
    }
    // Font size and wrap width form the key, so their changes need no marking: narrowing a wrapped
    // label from 200 to 150 measures its height again but leaves the cached width alone.
    if (heightFontSize_ != fontSize_ || heightWrapWidth_ != wrapWidth) {
        float size = static_cast<float>(fontSize_);
        height_ = wrapWidth > 0.0f ? text::TextMetrics::PreferredSize(VisibleText(), size, wrapWidth, VisibleStyles()).y
                                   : text::TextMetrics::PreferredSize(VisibleText(), size, VisibleStyles()).y;
        heightFontSize_ = fontSize_;
        heightWrapWidth_ = wrapWidth;
    }
    return height_;
}

}  // namespace engine::ui
