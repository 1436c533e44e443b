/*
 * Splits marked-up text into the visible characters and a style and colour for each code point.
 * Parse walks the text once; at each '<' it asks ReadTag for a well-formed tag, and what is not
 * accepted as one is copied as ordinary text. Open tags sit on a stack, from which the current
 * style is worked out again after each accepted tag. ParseColor serves the colour tag and can also
 * be called on its own.
 */
#include "engine/ui/RichText.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

enum class TagKind { Bold, Italic, Size, Color, Material };

// Only the field that belongs to the kind is filled in: `size` for Size, `color` for Color.
struct OpenTag {
    TagKind kind;
    float size = 0;
    Color color{};
};

struct Tag {
    bool closing = false;
    bool standalone = false;  // quad
    OpenTag open{TagKind::Bold};
    // Bytes from '<' to '>' inclusive, which is how far Parse skips.
    size_t length = 0;
};

std::string_view Unquote(std::string_view v) {
    // The quotes must match and be two separate characters, so a lone quote stays part of the
    // value and is refused later on.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    float size = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole value has to be a number: "12px" stops short of the end and is refused. from_chars
    // also reads "inf" and "nan", hence the check for a finite size.
    if (error != std::errc() || end != v.data() + v.size() || !std::isfinite(size) || size <= 0.0f) return std::nullopt;
    return size;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<name>", "</name>", "<name=value>", "<quad ...>" at `at`; none when the characters do not make a known tag.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(at + 1, close - at - 1);
    // A second '<' before the '>' means this one is plain text. In "1 < 2 <b>" the first is shown
    // and the tag is found when Parse reaches the next '<'.
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Tag tag;
    tag.length = close - at + 1;
    tag.closing = !body.empty() && body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    // The name ends at the first '=' or space, or takes up the whole body: "size=20" gives the
    // name "size" and the value "20".
    const size_t nameEnd = body.find_first_of("= ");
    const std::string_view name = body.substr(0, nameEnd);
    const bool hasValue = nameEnd != std::string_view::npos && body[nameEnd] == '=';
    const std::string_view value = hasValue ? Unquote(body.substr(nameEnd + 1)) : std::string_view{};
    // Whatever follows the name of a quad is ignored, but it has no closing form.
    if (name == "quad") {
        if (tag.closing) return std::nullopt;
        tag.standalone = true;
        return tag;
    }
    // A space after the name, as in "<b x>", makes it no tag.
    if (nameEnd != std::string_view::npos && !hasValue) return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, TagKind>, 5> kinds = {{{"b", TagKind::Bold},
                                                                                   {"i", TagKind::Italic},
                                                                                   {"size", TagKind::Size},
                                                                                   {"color", TagKind::Color},
                                                                                   {"material", TagKind::Material}}};
    // Names are compared exactly, so "<B>" is shown as text.
    const auto* kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == name; });
    if (kind == kinds.end()) return std::nullopt;
    tag.open.kind = kind->second;
    const bool valued = tag.open.kind != TagKind::Bold && tag.open.kind != TagKind::Italic;
    // Closing tags and the two tags without a value must not carry one: "</size=5>" and "<b=1>"
    // are text.
    if (tag.closing || !valued) return hasValue ? std::nullopt : std::optional<Tag>(tag);
    if (!hasValue) return std::nullopt;
    switch (tag.open.kind) {
        case TagKind::Size: {
            const auto size = ParseSize(value);
            if (!size) return std::nullopt;
            tag.open.size = *size;
            break;
        }
        case TagKind::Color: {
            const auto color = RichText::ParseColor(value);
            if (!color) return std::nullopt;
            tag.open.color = *color;
            break;
        }
        default:
            // The material number is checked and then dropped. Zero is let through separately
            // because ParseSize only takes sizes above 0.
            if (!ParseSize(value) && value != "0") return std::nullopt;
            break;
    }
    return tag;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    struct Named {
        std::string_view name;
        // Red in the highest byte, alpha in the lowest.
        uint32_t rgba;
    };
    static constexpr std::array<Named, 22> names = {{
        {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
        {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
        {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
        {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
        {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
        {"teal", 0x008080ff},    {"white", 0xffffffff},
    }};
    uint32_t rgba = 0;
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Declared outside the block below because `hex` is a view into it and is read after that
        // block ends.
        std::string expanded;
        // Short forms double each digit: "#f80" becomes "ff8800", and with the full alpha added
        // below 0xff8800ff, which is red 1, green 136 / 255, blue 0 and alpha 1.
        if (hex.size() == 3 || hex.size() == 4) {
            for (char c : hex)
                expanded.append(2, c);
            hex = expanded;
        }
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            rgba = rgba << 4 | static_cast<uint32_t>(d);
        }
        // Six digits leave the low byte free for an opaque alpha.
        if (hex.size() == 6) rgba = rgba << 8 | 0xff;
    } else {
        const auto* named = std::find_if(names.begin(), names.end(), [&](const Named& n) { return n.name == value; });
        if (named == names.end()) return std::nullopt;
        rgba = named->rgba;
    }
    auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xff) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

RichText RichText::Parse(std::string_view text) {
    RichText out;
    // Tags are only taken out, so the visible text is never longer than the source.
    out.visible.reserve(text.size());
    std::vector<OpenTag> open;
    text::TextMetrics::CharStyle style;
    std::optional<Color> color;
    // Set by every accepted tag, even a quad, which changes no style.
    bool anyTag = false;
    // The style and colour the open tags give, innermost last.
    auto restyle = [&] {
        style = {};
        color.reset();
        // Starting from nothing brings the outer values back once an inner tag closes: in
        // "<size=20>a<size=30>b</size>c" the c is 20 again. Bold and italic add up, while for size
        // and colour the innermost tag wins.
        for (const OpenTag& t : open) {
            if (t.kind == TagKind::Bold) style.bold = true;
            if (t.kind == TagKind::Italic) style.italic = true;
            if (t.kind == TagKind::Size) style.size = t.size;
            if (t.kind == TagKind::Color) color = t.color;
        }
    };
    for (size_t pos = 0; pos < text.size();) {
        if (text[pos] == '<') {
            if (const auto tag = ReadTag(text, pos)) {
                // A closing tag counts only for the innermost open one. In "<b><i>x</b></i>" the
                // "</b>" meets an open italic and is shown, "</i>" then closes the italic, and the
                // bold runs to the end.
                const bool closes = tag->closing && !open.empty() && open.back().kind == tag->open.kind;
                if (tag->standalone || closes || !tag->closing) {
                    anyTag = true;
                    if (closes) open.pop_back();
                    if (!tag->closing && !tag->standalone) open.push_back(tag->open);
                    restyle();
                    pos += tag->length;
                    continue;
                }
            }
        }
        // Moves on by one code point and copies its bytes unchanged, so the styles and colours
        // stay one entry per code point. A '<' that starts no tag passes through here too, and
        // reading goes on right behind it.
        const size_t begin = pos;
        text::DecodeUtf8(text, pos);
        out.visible.append(text.substr(begin, pos - begin));
        out.styles.push_back(style);
        out.colors.push_back(color);
    }
    // Most texts carry no markup: they are measured and drawn as plain text.
    if (!anyTag) {
        out.styles.clear();
        out.colors.clear();
    }
    return out;
}

}  // namespace engine::ui
