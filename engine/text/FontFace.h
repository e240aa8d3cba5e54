// One font file, parsed with stb_truetype: its metrics at the design size for measuring, and its
// glyphs rasterised on demand for the atlas. A face may name a fallback face that draws the
// characters it lacks (the pause sign, scripts it does not cover); measuring follows the same
// choice, so a measured text and a drawn text always agree.
#pragma once

#include <stb/stb_truetype.h>

#include <array>
#include <string>
#include <vector>

#include "engine/text/FontBytes.h"
#include "platform/Font.h"
#include "platform/Math.h"

namespace zorblent {

class FontFace;

// The face that draws a character and its glyph index there; face is null when no face has it.
struct GlyphRef {
    const FontFace* face = nullptr;
    int glyph = 0;
};

// A glyph's coverage bitmap at one pixel size; offsets are from the pen position on the baseline
// to the bitmap's top-left corner, in pixels, y growing downwards.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<unsigned char> pixels;
};

class FontFace : public Font {
public:
    static constexpr int kDesignSize = 100;

    // Parses the bytes of a TrueType or OpenType font, or face `faceIndex` of a collection. False
    // with an error naming `name` when the data is not a usable font.
    bool Load(FontBytes bytes, std::string name, std::string* error, int faceIndex = 0);
    void SetFallback(const FontFace* fallback) { m_fallback = fallback; }
    // See FontBytes::DropPages.
    void DropPages() const { m_bytes.DropPages(); }

    const std::string& Name() const { return m_name; }
    int Id() const { return m_id; }

    bool HasCharacter(char32_t codepoint) const override;
    float Advance(char32_t codepoint) const override;
    float LineHeight() const override { return m_lineHeight; }
    int DesignSize() const override { return kDesignSize; }

    // Distance from the top of a line to its baseline, at the design size.
    float Ascent() const { return m_ascent; }
    GlyphRef Resolve(char32_t codepoint) const;
    float GlyphAdvance(int glyph) const;  // at the design size
    // The glyph's outline bounds at the design size, from the pen position, y up; false for an
    // empty glyph (a space).
    bool GlyphInk(int glyph, Vec2* min, Vec2* max) const;
    // Rasterises a glyph with its em square `pixelSize` pixels high. An empty glyph (a space) gives
    // a 0 x 0 bitmap.
    void Rasterize(int glyph, int pixelSize, GlyphBitmap* out) const;
    // A glyph as a signed distance field scaled so that its outline's larger side spans `box`
    // texels, with `range` texels of field around it: 0.5 (128) on the outline, rising by 1 / (2 x
    // range) per texel inside. An empty glyph gives a 0 x 0 bitmap.
    void DistanceField(int glyph, int box, float range, GlyphBitmap* out) const;

private:
    FontBytes m_bytes;
    std::string m_name;
    stbtt_fontinfo m_info{};
    const FontFace* m_fallback = nullptr;
    int m_id = 0;
    float m_designScale = 0.0f;  // font units to design-size canvas units
    float m_ascent = 0.0f;
    float m_lineHeight = 0.0f;
    std::array<float, 128> m_asciiAdvance{};  // measured most often; -1 where the face lacks it
};

}  // namespace zorblent
