/*
 * Recognises a colour tag at a given position and reports its kind, colour and length without
 * changing the text. An unknown or malformed tag yields kind None and length 0, so a caller must
 * test the kind before stepping by the length.
 */
#include "engine/text/RichText.h"

#include "engine/text/HexDigit.h"

namespace zorblent {

namespace {

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view v, Color* out) {
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    unsigned value = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const int d = HexDigit(v[i]);
        if (d < 0) return false;
        value = (value << 4) | static_cast<unsigned>(d);
    }
    // Six digits get full opacity: "#ff8000" reads as 0xff8000 and becomes 0xff8000ff.
    if (v.size() == 7) value = (value << 8) | 0xFFu;
    *out = Color::FromRgba8(value);
    return true;
}

}  // namespace

RichTag ParseRichTag(std::string_view s, std::size_t at) {
    RichTag tag;
    const std::size_t close = s.find('>', at);
    if (at >= s.size() || s[at] != '<' || close == std::string_view::npos) return tag;
    const std::string_view body = s.substr(at + 1, close - at - 1);
    constexpr std::string_view kOpen = "color=";
    if (body == "/color") {
        tag.kind = RichTagKind::ColorClose;
    } else if (body.starts_with(kOpen)) {
        std::string_view value = body.substr(kOpen.size());
        // Quotes are removed only as a pair; a single one stays and makes the colour invalid.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!ParseHexColor(value, &tag.color)) return tag;
        tag.kind = RichTagKind::ColorOpen;
    } else {
        return tag;
    }
    tag.length = close - at + 1;
    return tag;
}

}  // namespace zorblent
