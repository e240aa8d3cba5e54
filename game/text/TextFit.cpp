// Sizing a text to its box with the real font's metrics, and replacing the characters a font
// cannot draw.
#include "game/text/TextFit.h"

#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "platform/Utf8.h"

namespace zorblent {

namespace {

struct TextExtent {
    float widestLine = 0.0f;
    float lineHeight = 0.0f;  // the font's, once any character is measured
    int lines = 1;
};

// Widths as the renderer lays them out: advances at the design size, no kerning; in rich text the
// tags are not measured (a ">" outside a tag is).
TextExtent Measure(const TextPart& part, const Font& font) {
    TextExtent extent;
    float lineWidth = 0.0f;
    bool insideTag = false;
    const std::string_view s = part.text;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = DecodeUtf8(s, i);
        if (c == U'\n') {
            extent.widestLine = std::max(extent.widestLine, lineWidth);
            lineWidth = 0.0f;
            ++extent.lines;
            continue;
        }
        if (part.richText) {
            if (!insideTag && c == U'<') insideTag = true;
            if (insideTag) {
                if (c == U'>') insideTag = false;
                continue;
            }
        }
        lineWidth += font.Advance(c);
        extent.lineHeight = font.LineHeight();
    }
    extent.widestLine = std::max(extent.widestLine, lineWidth);
    return extent;
}

}  // namespace

TextFit* TextFits::Record(const Element* element) {
    for (std::size_t i = 0; i < count; ++i)
        if (items[i].element == element) return &items[i];
    return count < items.size() ? &items[count++] : nullptr;
}

const TextFit* TextFits::Find(const Element* element) const {
    for (std::size_t i = 0; i < count; ++i)
        if (items[i].element == element) return &items[i];
    return nullptr;
}

// The size at which the widest line fills the box's width or all lines its height, whichever is
// tighter; a short text in a wide box grows. A text that would need less than its element's
// smallest best-fit size is still kept inside the box, and a development build names it.
void Game::ApplyTextBestFit(Element* text) {
    if (text == nullptr || !text->text) return;
    TextPart& part = *text->text;
    part.horizontalOverflow = HorizontalOverflow::Overflow;
    part.verticalOverflow = VerticalOverflow::Overflow;
    const Font* font = m_platform.fonts.Find(part.font);
    if (font == nullptr) return;
    const TextExtent extent = Measure(part, *font);
    if (extent.lineHeight < 1.0f || extent.widestLine < 1.0f) return;
    const Vec2 box = ComputeGeometry(*text, m_platform.canvas).size;
    const float height = extent.lineHeight * (1.0f + static_cast<float>(extent.lines - 1) * part.lineSpacing);
    const float ratio = std::min(box.x / extent.widestLine, box.y / height);
    const int size = std::max(1, static_cast<int>(static_cast<float>(font->DesignSize()) * ratio));
    part.fontSize = size;
    const bool fits = size >= part.bestFitMinSize;
    if (kDevelopmentBuild && !fits) {
        std::string line = "[Text] " + text->name + " does not fit its box in ";
        line += PlatformLanguageName(m_language);
        Log(line + ": size " + std::to_string(size) + ", smallest " + std::to_string(part.bestFitMinSize));
    }
    if (TextFit* record = m_textFits.Record(text)) *record = {text, size, fits};
}

void Game::SanitizeTextForFont(Element* text, const Font* font) {
    if (text == nullptr || !text->text || font == nullptr || text->text->text.empty()) return;
    const std::string_view s = text->text->text;
    std::string sanitized;
    sanitized.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(s, i);
        const bool drawn = c == U'\n' || (c != kReplacementCharacter && font->HasCharacter(c));
        if (drawn)
            sanitized.append(s.substr(start, i - start));
        else
            sanitized.push_back('?');
    }
    text->text->Set(sanitized);
}

}  // namespace zorblent
