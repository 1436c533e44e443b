#include "engine/ui/Text.h"

#include "engine/text/TextMetrics.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace engine::ui {

namespace {

// A markup tag of rich text: "<b>", "</i>", "<color=#ff0000>", "<size=20>", "<quad ...>"; true with its length.
bool IsMarkupTag(std::string_view text, size_t at, size_t& length) {
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(at + 1, close - at - 1);
    if (body.find('<') != std::string_view::npos) return false;
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    size_t nameEnd = body.find_first_of("= ");
    std::string_view name = body.substr(0, nameEnd);
    bool hasValue = nameEnd != std::string_view::npos;
    static constexpr std::array<std::string_view, 2> plain = {"b", "i"};
    static constexpr std::array<std::string_view, 3> valued = {"size", "color", "material"};
    bool known = false;
    for (auto n : plain)
        known |= name == n && !hasValue;
    for (auto n : valued)
        known |= name == n && (closing ? !hasValue : hasValue);
    known |= name == "quad" && !closing;
    if (!known) return false;
    length = close - at + 1;
    return true;
}

}  // namespace

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        if (text[i] == '<' && IsMarkupTag(text, i, length)) {
            i += length;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    visibleValid_ = false;
    widthFontSize_ = heightFontSize_ = -1;
}

void Text::SetSupportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    visibleValid_ = false;
    widthFontSize_ = heightFontSize_ = -1;
}

const std::string& Text::VisibleText() const {
    if (!visibleValid_) {
        visible_ = richText_ ? StripRichText(text_) : text_;
        visibleValid_ = true;
    }
    return visible_;
}

float Text::PreferredWidth() const {
    if (widthFontSize_ != fontSize_) {
        width_ = text::TextMetrics::Width(VisibleText(), static_cast<float>(fontSize_));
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
        height_ = wrapWidth > 0.0f ? text::TextMetrics::PreferredSize(VisibleText(), size, wrapWidth).y
                                   : text::TextMetrics::PreferredSize(VisibleText(), size).y;
        heightFontSize_ = fontSize_;
        heightWrapWidth_ = wrapWidth;
    }
    return height_;
}

}  // namespace engine::ui
