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

// How a quad's pixels take their coverage. Each has its own shader, so the common cases skip the
// work the others need (a software renderer pays for every texture read).
enum class UiFill : std::uint8_t {
    Solid,     // the vertex colour alone: plain rectangles and the insides of sprites
    Coverage,  // the colour's alpha times the atlas texel: glyphs
    Field,     // the colour's alpha times the edge of a distance field: the edges of sprites
};

// Consecutive quads of one fill, drawn with one call. Opaque plain quads are drawn without
// blending: that gives their own colour all the same, without reading back every pixel.
struct UiRun {
    UiFill fill = UiFill::Solid;
    bool opaque = false;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

class UiBatch {
public:
    static constexpr std::size_t kMaxQuads = 8192;
    static constexpr int kMinGlyphPixels = 4;
    static constexpr int kMaxGlyphPixels = 256;

    UiBatch(const FontLibrary& fonts, GlyphAtlas& atlas, SpriteSet& sprites);

    // Rebuilds the quads of every shown element. `pointer` gives the buttons' colours (null: none).
    void Build(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer);
    // Off: the texts are left out, so that a check can tell their ink from what lies behind them.
    void SetTextsDrawn(bool on) { m_textsDrawn = on; }

    std::span<const UiVertex> Vertices() const { return {m_vertices.data(), m_vertices.size()}; }
    std::size_t QuadCount() const { return m_vertices.size() / 4; }
    std::span<const UiRun> Runs() const { return {m_runs.data(), m_runs.size()}; }
    // The last opaque plain quad covering the whole `width` x `height` window: nothing drawn
    // before it shows (the splash screen hides the field and the screens under it). -1: none.
    int CoveringQuad(int width, int height) const;
    // Quads dropped this frame because the batch was full.
    std::size_t DroppedQuads() const { return m_dropped; }

private:
    struct Corner {
        Vec2 local;
        float u, v;
    };
    // A rectangle of an element drawn from a rectangle of atlas texels, (u0, v0) at `lo`.
    struct Piece {
        Vec2 lo, hi;
        float u0, u1, v0, v1;
        const SpriteInfo* sprite;
        const PieceCoverage* coverage;
    };
    void AddQuad(const Affine2& toScreen, const Corner (&corners)[4], Color color, float sharpness, UiFill fill);
    // The part of a piece of a sprite that has the fill. When the edge is sharp enough that full
    // texels show the plain colour and empty ones nothing, the inside is drawn plain, the empty
    // margin not at all and only the band between as distance field; else all of it as field.
    // Sprites drawn so small that a pixel spans more than two texels are drawn whole: they have
    // few pixels to save, and their steep samples would show the rounding of the split corners'
    // texture coordinates.
    void AddPiece(const Affine2& toScreen, const Piece& piece, Color color, float sharpness, UiFill fill);
    void AddImage(const Element& e, const ElementGeometry& g, Color tint);
    void AddSliced(const SpriteInfo& sprite, const ElementGeometry& g, Vec2 lo, Vec2 hi, Color color);
    void AddText(const Element& e, const ElementGeometry& g, Color tint, const CanvasMetrics& canvas);

    const FontLibrary& m_fonts;
    GlyphAtlas& m_atlas;
    SpriteSet& m_sprites;  // an icon still being drawn is waited for
    TextLayout m_layout;
    std::vector<UiVertex> m_vertices;
    std::vector<UiRun> m_runs;
    std::size_t m_dropped = 0;
    bool m_textsDrawn = true;
};

}  // namespace zorblent
