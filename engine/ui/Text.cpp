#include "engine/ui/Text.h"

#include "engine/text/TextMetrics.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace engine::ui {

std::string Text::StripRichText(std::string_view text) {
    return RichText::Parse(text).visible;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    visibleValid_ = false;
    widthFontSize_ = heightFontSize_ = -1;
    fitKey_ = {};
}

void Text::SetSupportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    visibleValid_ = false;
    widthFontSize_ = heightFontSize_ = -1;
    fitKey_ = {};
}

const RichText& Text::Visible() const {
    if (!visibleValid_) {
        if (richText_) {
            visible_ = RichText::Parse(text_);
        } else {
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
    float wrapWidth = -1.0f;
    if (wrapMode_ == HorizontalWrapMode::Wrap) {
        float w = GetRectTransform().GetRect().width;
        if (w > 0.0f) wrapWidth = w;
    }
    if (heightFontSize_ != fontSize_ || heightWrapWidth_ != wrapWidth) {
        float size = static_cast<float>(fontSize_);
        height_ = wrapWidth > 0.0f ? text::TextMetrics::PreferredSize(VisibleText(), size, wrapWidth, VisibleStyles()).y
                                   : text::TextMetrics::PreferredSize(VisibleText(), size, VisibleStyles()).y;
        heightFontSize_ = fontSize_;
        heightWrapWidth_ = wrapWidth;
    }
    return height_;
}

namespace {

std::vector<text::TextMetrics::CharStyle> Scaled(const std::vector<text::TextMetrics::CharStyle>& styles, float ratio) {
    std::vector<text::TextMetrics::CharStyle> out = styles;
    for (auto& style : out)
        style.size *= ratio;
    return out;
}

}  // namespace

int Text::ShownFontSize() const {
    if (!bestFit_ || fontSize_ <= 0) return fontSize_;
    const Rect rect = GetRectTransform().GetRect();
    const FitKey key{fontSize_, bestFitMinSize_, wrapMode_ == HorizontalWrapMode::Wrap, rect.width, rect.height};
    if (key == fitKey_) return fitSize_;
    const int least = std::clamp(bestFitMinSize_, 1, fontSize_);
    int size = fontSize_;
    // A box without room in a direction (not laid out yet) sets no limit there.
    const float width = rect.width > 0.0f ? rect.width : std::numeric_limits<float>::max();
    const float height = rect.height > 0.0f ? rect.height : std::numeric_limits<float>::max();
    const float wrapWidth = key.wraps ? width : std::numeric_limits<float>::max();
    constexpr float slack = 0.01f;  // measured widths are sums of floats
    for (; size > least; --size) {
        const float ratio = static_cast<float>(size) / static_cast<float>(fontSize_);
        const auto styles = Scaled(VisibleStyles(), ratio);
        float widest = 0, tall = 0;
        for (const auto& line : text::TextMetrics::Lines(VisibleText(), static_cast<float>(size), wrapWidth, styles)) {
            widest = std::max(widest, line.width);
            tall += text::TextMetrics::LineHeight(line.size);
        }
        if (widest <= width + slack && tall <= height + slack) break;
    }
    fitKey_ = key;
    fitSize_ = size;
    return size;
}

std::vector<text::TextMetrics::CharStyle> Text::ShownStyles() const {
    const int shown = ShownFontSize();
    if (shown == fontSize_ || fontSize_ <= 0) return VisibleStyles();
    return Scaled(VisibleStyles(), static_cast<float>(shown) / static_cast<float>(fontSize_));
}

}  // namespace engine::ui
