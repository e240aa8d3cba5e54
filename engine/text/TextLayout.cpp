/*
 * Turns a text part into positioned glyphs in steps that share the member buffers. Layout clears
 * the results, then Decode fills m_chars with colours and scaled advances. For best fit,
 * ShrinkToFit rescales those advances before BreakLines cuts them into index ranges. Place then
 * drops lines that overflow, aligns the rest and emits glyphs and missing characters. The order
 * matters: breaking depends on the final advances, and the lines index into m_chars, so the
 * characters must not change after it.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/text/RichText.h"
#include "platform/Utf8.h"

namespace zorblent {

namespace {

constexpr float kFitTolerance = 0.01f;  // canvas units; a text fitted exactly must not wrap or drop a line

enum class Column { Left, Center, Right };
enum class Row { Upper, Middle, Lower };

// The default takes in the centre anchors, just as RowOf leaves the middle ones to its own.
Column ColumnOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return Column::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return Column::Right;
        default:
            return Column::Center;
    }
}

Row RowOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return Row::Upper;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return Row::Lower;
        default:
            return Row::Middle;
    }
}

}  // namespace

TextLayout::TextLayout() {
    m_chars.reserve(kMaxCharacters);
    m_lines.reserve(kMaxCharacters);
    m_glyphs.reserve(kMaxCharacters);
    m_missing.reserve(kMaxCharacters);
}

void TextLayout::Decode(const TextPart& part, const FontFace& face, float scale) {
    m_chars.clear();
    std::array<Color, kMaxColorNesting> colors{};
    std::size_t depth = 0;
    colors[0] = part.color;
    const std::string_view s = part.text;
    // The loop has no increment of its own: a tag moves i by its length, and DecodeUtf8 has to
    // move it past the character it reads. Tags do not count towards kMaxCharacters.
    for (std::size_t i = 0; i < s.size() && m_chars.size() < kMaxCharacters;) {
        if (part.richText && s[i] == '<') {
            const RichTag tag = ParseRichTag(s, i);
            if (tag.kind == RichTagKind::ColorOpen) {
                // Slot 0 holds the part's own colour, so 8 slots leave room for seven nested tags.
                // A deeper one replaces the innermost colour instead of writing past the array.
                if (depth + 1 < colors.size()) ++depth;
                // The tag sets the colour; the text's own alpha still fades it.
                colors[depth] = {tag.color.r, tag.color.g, tag.color.b, tag.color.a * part.color.a};
                i += tag.length;
                continue;
            }
            if (tag.kind == RichTagKind::ColorClose) {
                // A closing tag with nothing open leaves the colour alone but is still hidden from
                // the text.
                if (depth > 0) --depth;
                i += tag.length;
                continue;
            }
        }
        Character c;
        c.codepoint = DecodeUtf8(s, i);
        c.color = colors[depth];
        // A line feed keeps a null face and zero advance. BreakLines leaves it out of every line,
        // so Place never reports it as missing.
        if (c.codepoint != U'\n') {
            c.ref = face.Resolve(c.codepoint);
            c.advance = face.Advance(c.codepoint) * scale;
        }
        m_chars.push_back(c);
    }
}

// The range is half open, and begin may equal end, which gives an empty line of width 0.
void TextLayout::PushLine(std::size_t begin, std::size_t end) {
    Line line{begin, end, 0.0f};
    for (std::size_t i = begin; i < end; ++i) line.width += m_chars[i].advance;
    m_lines.push_back(line);
}

void TextLayout::BreakLines(bool wrap, float maxWidth) {
    m_lines.clear();
    std::size_t begin = 0;
    std::size_t lastSpace = SIZE_MAX;  // the latest space of the current line, a place to break
    float width = 0.0f;
    for (std::size_t i = 0; i < m_chars.size(); ++i) {
        const Character& c = m_chars[i];
        if (c.codepoint == U'\n') {
            PushLine(begin, i);
            begin = i + 1, lastSpace = SIZE_MAX, width = 0.0f;
            continue;
        }
        // Spaces may run past the edge without causing a break, and i > begin keeps at least one
        // character on each line, however narrow the box.
        if (wrap && c.codepoint != U' ' && i > begin && width + c.advance > maxWidth + kFitTolerance) {
            if (lastSpace != SIZE_MAX) {
                PushLine(begin, lastSpace);  // the space itself is dropped
                begin = lastSpace + 1;
            } else {
                PushLine(begin, i);  // a word longer than the line breaks where it must
                begin = i;
            }
            lastSpace = SIZE_MAX;
            width = 0.0f;
            // The characters carried over to the new line are measured again. With advances of 10
            // and a width of 50, "aaa bbb" breaks at the second b: the first line is "aaa", and
            // the new one starts with one b, width 10.
            for (std::size_t k = begin; k < i; ++k) width += m_chars[k].advance;
        }
        if (c.codepoint == U' ') lastSpace = i;
        width += c.advance;
    }
    // The last line has no line feed to end it. Empty text therefore still gives one empty line,
    // and so does a trailing line feed.
    PushLine(begin, m_chars.size());
}

void TextLayout::Place(const TextPart& part, const TextBox& box, float scale) {
    m_glyphs.clear();
    m_missing.clear();
    m_droppedLines = 0;
    const FontFace& face = *box.face;
    const float fontLineHeight = face.LineHeight() * scale;
    const float lineHeight = fontLineHeight * part.lineSpacing;
    const float boxHeight = box.rectMax.y - box.rectMin.y;
    std::size_t shown = m_lines.size();
    if (part.verticalOverflow == VerticalOverflow::Truncate) {
        // Lines that do not fit are dropped, but never the first: a box a little shorter than the
        // font's line height still shows its one line rather than nothing.
        while (shown > 1 && static_cast<float>(shown - 1) * lineHeight + fontLineHeight > boxHeight + kFitTolerance)
            --shown;
        m_droppedLines = static_cast<int>(m_lines.size() - shown);
        // LineCount and WidestLine read m_lines, so after this they cover only the shown lines.
        m_lines.resize(shown);
    }
    // Spacing counts between lines but not after the last: three lines of font height 10 at
    // spacing 1.5 take 2 * 15 + 10 = 40.
    const float blockHeight = shown == 0 ? 0.0f : static_cast<float>(shown - 1) * lineHeight + fontLineHeight;
    float top = box.rectMax.y;
    // y points up, so top is the block's upper edge: a block of 40 in a box from 0 to 100 starts
    // at 70 and ends at 30.
    if (RowOf(part.alignment) == Row::Middle) top = (box.rectMin.y + box.rectMax.y + blockHeight) * 0.5f;
    if (RowOf(part.alignment) == Row::Lower) top = box.rectMin.y + blockHeight;
    const Column column = ColumnOf(part.alignment);
    for (std::size_t n = 0; n < shown; ++n) {
        const Line& line = m_lines[n];
        float x = box.rectMin.x;
        if (column == Column::Center) x = (box.rectMin.x + box.rectMax.x - line.width) * 0.5f;
        if (column == Column::Right) x = box.rectMax.x - line.width;
        const float baseline = top - face.Ascent() * scale - static_cast<float>(n) * lineHeight;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Character& c = m_chars[i];
            // Spaces give neither a glyph nor a missing character; like characters without a face,
            // they only move x on.
            if (c.ref.face != nullptr && c.codepoint != U' ') m_glyphs.push_back({c.ref, x, baseline, c.color});
            if (c.ref.face == nullptr && c.codepoint != U' ') m_missing.push_back(c.codepoint);
            x += c.advance;
        }
    }
}

// Measures the text with its own line feeds only, before any wrapping, so that each given line can
// fit unbroken.
void TextLayout::ShrinkToFit(const TextPart& part, const TextBox& box, float* scale) {
    float widest = 0.0f, width = 0.0f;
    int lines = 1;
    for (const Character& c : m_chars) {
        if (c.codepoint == U'\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            ++lines;
        } else {
            width += c.advance;
        }
    }
    widest = std::max(widest, width);
    const float lineHeight = box.face->LineHeight() * *scale;
    const float height = static_cast<float>(lines - 1) * lineHeight * part.lineSpacing + lineHeight;
    const float boxWidth = box.rectMax.x - box.rectMin.x, boxHeight = box.rectMax.y - box.rectMin.y;
    float ratio = 1.0f;
    // The tighter of width and height decides, and the ratio never exceeds 1, so text is not
    // enlarged.
    if (widest > boxWidth + kFitTolerance) ratio = std::min(ratio, boxWidth / widest);
    if (height > boxHeight + kFitTolerance) ratio = std::min(ratio, boxHeight / height);
    if (ratio >= 1.0f) return;
    const float size = std::max(static_cast<float>(part.bestFitMinSize), std::floor(m_fontSize * ratio));
    const float factor = size / m_fontSize;
    // Advances are proportional to the size, so scaling them replaces a second Decode. The
    // caller's scale must change by the same factor, because Place takes line height and ascent
    // from it.
    for (Character& c : m_chars) c.advance *= factor;
    m_fontSize = size;
    *scale *= factor;
}

void TextLayout::Layout(const TextPart& part, const TextBox& box) {
    m_chars.clear();
    m_lines.clear();
    m_glyphs.clear();
    m_missing.clear();
    m_droppedLines = 0;
    // Best fit starts from its maximum size and ignores the box's font size.
    m_fontSize = part.bestFit ? static_cast<float>(part.bestFitMaxSize) : box.fontSize;
    // Without a face or a positive size the results stay empty, which also keeps the divisions by
    // m_fontSize in ShrinkToFit valid.
    if (box.face == nullptr || m_fontSize <= 0.0f) return;
    float scale = m_fontSize / static_cast<float>(box.face->DesignSize());
    Decode(part, *box.face, scale);
    if (part.bestFit) ShrinkToFit(part, box, &scale);
    BreakLines(part.horizontalOverflow == HorizontalOverflow::Wrap, box.rectMax.x - box.rectMin.x);
    Place(part, box, scale);
}

float TextLayout::WidestLine() const {
    float widest = 0.0f;
    for (const Line& l : m_lines) widest = std::max(widest, l.width);
    return widest;
}

}  // namespace zorblent
