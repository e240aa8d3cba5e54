/*
 * Turns parsed font data into metrics, glyph indices and bitmaps. Load has to come first: it fills
 * the stb font info and the scale that the measuring methods multiply by. Resolve picks the face
 * and glyph for a character, and the glyph methods must then be called on that face, because an
 * index means nothing in another font. Advance takes the same route, with a table for ASCII in
 * front.
 */
#include "engine/text/FontFace.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zorblent {

namespace {

// Ids start at 1, which keeps them apart from the 0 of a face not yet loaded; atomic, so loads on
// several threads get different ids.
std::atomic<int> g_nextFaceId{1};

}  // namespace

bool FontFace::Load(FontBytes bytes, std::string name, std::string* error, int faceIndex) {
    // The bytes move into the member before parsing because m_info keeps a pointer into them. A
    // failed load has therefore already replaced the old bytes and name.
    m_bytes = std::move(bytes);
    m_name = std::move(name);
    const int offset = m_bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_bytes.data(), faceIndex);
    if (offset < 0 || stbtt_InitFont(&m_info, m_bytes.data(), offset) == 0) {
        if (error != nullptr)
            *error =
                "font \"" + m_name + "\" is not a TrueType or OpenType font with a face " + std::to_string(faceIndex);
        return false;
    }
    m_id = g_nextFaceId.fetch_add(1);
    m_designScale = stbtt_ScaleForMappingEmToPixels(&m_info, static_cast<float>(kDesignSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&m_info, &ascent, &descent, &lineGap);
    m_ascent = static_cast<float>(ascent) * m_designScale;
    // Descent is normally negative, hence the subtraction: 800, -200 and a gap of 0 at a scale of
    // 0.1 give a line of 100.
    m_lineHeight = static_cast<float>(ascent - descent + lineGap) * m_designScale;
    for (char32_t c = 0; c < m_asciiAdvance.size(); ++c) {
        const int glyph = stbtt_FindGlyphIndex(&m_info, static_cast<int>(c));
        // Glyph 0 stands for a missing character; -1 keeps that apart from a real advance of 0.
        // GlyphAdvance needs m_designScale, so the table is filled after it.
        m_asciiAdvance[c] = glyph != 0 ? GlyphAdvance(glyph) : -1.0f;
    }
    return true;
}

// Answers for this face alone, without asking the fallback.
bool FontFace::HasCharacter(char32_t codepoint) const {
    if (codepoint < m_asciiAdvance.size()) return m_asciiAdvance[codepoint] >= 0.0f;
    return stbtt_FindGlyphIndex(&m_info, static_cast<int>(codepoint)) != 0;
}

float FontFace::Advance(char32_t codepoint) const {
    if (codepoint < m_asciiAdvance.size() && m_asciiAdvance[codepoint] >= 0.0f) return m_asciiAdvance[codepoint];
    const GlyphRef ref = Resolve(codepoint);
    if (ref.face == nullptr) return 0.0f;
    // A fallback glyph is drawn with the same em size as this face's, so its advance carries over.
    return ref.face->GlyphAdvance(ref.glyph);
}

GlyphRef FontFace::Resolve(char32_t codepoint) const {
    constexpr int kMaxChain = 4;  // fallback chains are short; the bound also stops a cycle
    const FontFace* face = this;
    for (int depth = 0; face != nullptr && depth < kMaxChain; ++depth, face = face->m_fallback) {
        const int glyph = stbtt_FindGlyphIndex(&face->m_info, static_cast<int>(codepoint));
        if (glyph != 0) return {face, glyph};
    }
    return {};
}

bool FontFace::GlyphInk(int glyph, Vec2* min, Vec2* max) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&m_info, glyph, &x0, &y0, &x1, &y1) == 0 || x1 <= x0 || y1 <= y0) return false;
    *min = {static_cast<float>(x0) * m_designScale, static_cast<float>(y0) * m_designScale};
    *max = {static_cast<float>(x1) * m_designScale, static_cast<float>(y1) * m_designScale};
    return true;
}

float FontFace::GlyphAdvance(int glyph) const {
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&m_info, glyph, &advance, &leftBearing);
    return static_cast<float>(advance) * m_designScale;
}

void FontFace::Rasterize(int glyph, int pixelSize, GlyphBitmap* out) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    out->width = x1 > x0 ? x1 - x0 : 0;
    out->height = y1 > y0 ? y1 - y0 : 0;
    out->offsetX = x0;
    out->offsetY = y0;
    out->pixels.assign(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height), 0);
    if (out->width == 0 || out->height == 0) return;
    stbtt_MakeGlyphBitmap(&m_info, out->pixels.data(), out->width, out->height, out->width, scale, scale, glyph);
}

void FontFace::DistanceField(int glyph, int box, float range, GlyphBitmap* out) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    *out = {};
    if (stbtt_GetGlyphBox(&m_info, glyph, &x0, &y0, &x1, &y1) == 0 || x1 <= x0 || y1 <= y0) return;
    // The larger side decides: an outline of 600 x 1200 units with a box of 48 gets scale 0.04 and
    // covers 24 x 48 texels before padding.
    const float scale = static_cast<float>(box) / static_cast<float>(std::max(x1 - x0, y1 - y0));
    const int padding = static_cast<int>(std::ceil(range));
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    // With a range of 4 the value changes by 31.875 per texel, so it falls from 128 on the outline
    // to about 0 four texels outside, where the padding ends.
    unsigned char* field = stbtt_GetGlyphSDF(&m_info, scale, glyph, padding, 128, 255.0f / (2.0f * range), &width,
                                             &height, &offsetX, &offsetY);
    if (field == nullptr) return;
    out->width = width;
    out->height = height;
    out->offsetX = offsetX;
    out->offsetY = offsetY;
    out->pixels.assign(field, field + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbtt_FreeSDF(field, nullptr);
}

}  // namespace zorblent
