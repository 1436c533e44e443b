#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>

namespace engine::ui {

// A text label. Its preferred width is the text's width on one line (line breaks still count); its preferred
// height is the text's height wrapped into the rectangle's current width when it wraps, else unwrapped. Sizes come
// from the engine's text measurement at the font size. With rich text on, the markup (engine/ui/RichText) is read:
// tags take no room, and the sizes and faces they give are measured as they are drawn. With it off (names and
// messages players typed) every character is shown as it stands.
class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };

    Text() = default;
    Text(const Text&) = default;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    HorizontalWrapMode HorizontalOverflow() const { return wrapMode_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { wrapMode_ = mode; }

    // The text as shown: without markup tags when rich text is on.
    const std::string& VisibleText() const;
    // Per code point of the visible text: its size and face, and its colour (none: the text's own). Empty without
    // markup.
    const std::vector<text::TextMetrics::CharStyle>& VisibleStyles() const;
    const std::vector<std::optional<Color>>& VisibleColors() const;
    static std::string StripRichText(std::string_view text);

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode wrapMode_ = HorizontalWrapMode::Wrap;

    // Measuring is the expensive part of a layout pass; the last answers are kept until the inputs change.
    const RichText& Visible() const;
    mutable RichText visible_;
    mutable bool visibleValid_ = false;
    mutable int widthFontSize_ = -1;
    mutable float width_ = 0;
    mutable int heightFontSize_ = -1;
    mutable float heightWrapWidth_ = -1;
    mutable float height_ = 0;
};

}  // namespace engine::ui
