// Lays a text part out in its element's rectangle: colour tags, line feeds, word wrapping,
// alignment, line spacing, vertical truncation (which keeps at least the first line) and best fit
// (the largest whole size from bestFitMaxSize down to bestFitMinSize at which each line fits the
// box's width unbroken and all lines its height; below the minimum the text wraps as usual). Positions are pen
// positions on the baseline in the rectangle's own coordinates (canvas units), so the renderer only maps them to the
// screen. The advances are the font's design-size advances scaled to the font size, the same ones the game fits texts
// with. Buffers are sized once, so laying out every text every frame allocates nothing; a text beyond kMaxCharacters is
// cut there.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"
#include "platform/Scene.h"

namespace zorblent {

struct LaidGlyph {
    GlyphRef ref;
    float x = 0.0f;  // pen position on the baseline
    float y = 0.0f;
    Color color;
};

struct TextBox {
    const FontFace* face = nullptr;
    float fontSize = 48.0f;
    Vec2 rectMin;
    Vec2 rectMax;
};

class TextLayout {
public:
    static constexpr std::size_t kMaxCharacters = 4096;
    static constexpr std::size_t kMaxColorNesting = 8;

    TextLayout();

    // Lays out `part.text` (the part's font and size are read from `box`, which the caller resolved).
    void Layout(const TextPart& part, const TextBox& box);

    std::span<const LaidGlyph> Glyphs() const { return {m_glyphs.data(), m_glyphs.size()}; }
    // The characters of the shown lines that no face draws: they leave a gap where they stand.
    std::span<const char32_t> Missing() const { return {m_missing.data(), m_missing.size()}; }
    // Lines (given or wrapped) left out because the box is not tall enough for them.
    int DroppedLines() const { return m_droppedLines; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // Width of the widest laid line, canvas units.
    float WidestLine() const;
    // The size the text was laid out at: the box's, or the best-fit size.
    float FontSize() const { return m_fontSize; }

private:
    struct Character {
        char32_t codepoint = 0;
        GlyphRef ref;
        float advance = 0.0f;
        Color color;
    };
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    void Decode(const TextPart& part, const FontFace& face, float scale);
    void BreakLines(bool wrap, float maxWidth);
    void PushLine(std::size_t begin, std::size_t end);
    void ShrinkToFit(const TextPart& part, const TextBox& box, float* scale);
    void Place(const TextPart& part, const TextBox& box, float scale);

    std::vector<Character> m_chars;
    std::vector<Line> m_lines;
    std::vector<LaidGlyph> m_glyphs;
    std::vector<char32_t> m_missing;
    float m_fontSize = 0.0f;
    int m_droppedLines = 0;
};

}  // namespace zorblent
