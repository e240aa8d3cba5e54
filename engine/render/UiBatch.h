// Turns the shown interface into one list of textured quads, in drawing order: for each element its
// image (a sprite, sliced or stretched, or a plain rectangle) and then its text, glyph by glyph,
// all from the one atlas. Vertices are in screen pixels and atlas texels; the GL side only uploads
// and draws them. Nothing here touches GL, so the batch can be checked without a display.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Sprites.h"
#include "engine/render/UiPointer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "platform/Layout.h"

namespace zorblent {

struct UiVertex {
    float x = 0.0f, y = 0.0f;  // screen pixels from the bottom left
    float u = 0.0f, v = 0.0f;  // atlas texels
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    // 0: the texel is coverage. Above 0: the texel is a distance field, and this is how many screen
    // pixels one unit of it spans (the edge's sharpness).
    float sharpness = 0.0f;
};

class UiBatch {
public:
    static constexpr std::size_t kMaxQuads = 8192;
    static constexpr int kMinGlyphPixels = 4;
    static constexpr int kMaxGlyphPixels = 256;

    UiBatch(const FontLibrary& fonts, GlyphAtlas& atlas, const SpriteSet& sprites);

    // Rebuilds the quads of every shown element. `pointer` gives the buttons' colours (null: none).
    void Build(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer);

    std::span<const UiVertex> Vertices() const { return {m_vertices.data(), m_vertices.size()}; }
    std::size_t QuadCount() const { return m_vertices.size() / 4; }
    // Quads dropped this frame because the batch was full.
    std::size_t DroppedQuads() const { return m_dropped; }

private:
    struct Corner {
        Vec2 local;
        float u, v;
    };
    void AddQuad(const Affine2& toScreen, const Corner (&corners)[4], Color color, float sharpness);
    void AddImage(const Element& e, const ElementGeometry& g, Color tint);
    void AddSliced(const SpriteInfo& sprite, const ElementGeometry& g, Vec2 lo, Vec2 hi, Color color);
    void AddText(const Element& e, const ElementGeometry& g, Color tint, const CanvasMetrics& canvas);

    const FontLibrary& m_fonts;
    GlyphAtlas& m_atlas;
    const SpriteSet& m_sprites;
    TextLayout m_layout;
    std::vector<UiVertex> m_vertices;
    std::size_t m_dropped = 0;
};

}  // namespace zorblent
