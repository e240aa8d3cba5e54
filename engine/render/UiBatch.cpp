#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/UiTree.h"

namespace zorblent {

namespace {

constexpr float kMinPixelsPerTexelToSplit = 0.5f;

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Screen pixels per local unit along each axis of a placement.
Vec2 PixelsPerUnit(const Affine2& m) {
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

}  // namespace

UiBatch::UiBatch(const FontLibrary& fonts, GlyphAtlas& atlas, SpriteSet& sprites)
    : m_fonts(fonts), m_atlas(atlas), m_sprites(sprites) {
    m_vertices.reserve(kMaxQuads * 4);
    m_runs.reserve(kMaxQuads);
}

void UiBatch::AddQuad(const Affine2& toScreen, const Corner (&corners)[4], Color color, float sharpness, UiFill fill) {
    if (m_vertices.size() + 4 > kMaxQuads * 4) {
        ++m_dropped;
        return;
    }
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const bool opaque = fill == UiFill::Solid && a == 255;
    const auto quad = static_cast<std::uint32_t>(QuadCount());
    if (m_runs.empty() || m_runs.back().fill != fill || m_runs.back().opaque != opaque)
        m_runs.push_back({fill, opaque, quad, 0});
    ++m_runs.back().quadCount;
    for (const Corner& c : corners) {
        const Vec2 p = toScreen.Apply(c.local);
        m_vertices.push_back({p.x, p.y, c.u, c.v, r, g, b, a, sharpness});
    }
}

void UiBatch::AddPiece(const Affine2& toScreen, const Piece& piece, Color color, float sharpness, UiFill fill) {
    if (piece.lo.x == piece.hi.x || piece.lo.y == piece.hi.y) return;  // covers no pixel
    // The sharpness is 2 x range x the screen pixels a texel spans.
    const bool sharp = sharpness >= 1.0f && sharpness >= piece.sprite->range * 2.0f * kMinPixelsPerTexelToSplit;
    const PieceRect drawn = sharp ? piece.coverage->drawn : PieceRect{0.0f, 1.0f, 0.0f, 1.0f};
    // Splitting a rotated piece would leave vertices in the middle of its neighbours' edges, where
    // rounding can leave a pixel uncovered or cover it twice; those keep their inside as field.
    const PieceRect& in = piece.coverage->inside;
    const bool split = sharp && toScreen.b == 0.0f && toScreen.c == 0.0f && !in.Empty();
    const float fx[4] = {drawn.x0, split ? in.x0 : drawn.x1, split ? in.x1 : drawn.x1, drawn.x1};
    const float fy[4] = {drawn.y0, split ? in.y0 : drawn.y1, split ? in.y1 : drawn.y1, drawn.y1};
    // The ends are taken as they are, so the piece's outline stays exactly where it was.
    const auto at = [](float a, float b, float f) { return f <= 0.0f ? a : (f >= 1.0f ? b : a + (b - a) * f); };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UiFill cellFill = split && row == 1 && column == 1 ? UiFill::Solid : UiFill::Field;
            if (cellFill != fill || fx[column] >= fx[column + 1] || fy[row] >= fy[row + 1]) continue;
            const float x0 = at(piece.lo.x, piece.hi.x, fx[column]), x1 = at(piece.lo.x, piece.hi.x, fx[column + 1]);
            const float y0 = at(piece.lo.y, piece.hi.y, fy[row]), y1 = at(piece.lo.y, piece.hi.y, fy[row + 1]);
            const float u0 = at(piece.u0, piece.u1, fx[column]), u1 = at(piece.u0, piece.u1, fx[column + 1]);
            const float v0 = at(piece.v0, piece.v1, fy[row]), v1 = at(piece.v0, piece.v1, fy[row + 1]);
            const Corner corners[4] = {{{x0, y0}, u0, v0}, {{x1, y0}, u1, v0}, {{x1, y1}, u1, v1}, {{x0, y1}, u0, v1}};
            AddQuad(toScreen, corners, color, sharpness, fill);
        }
    }
}

void UiBatch::AddSliced(const SpriteInfo& sprite, const ElementGeometry& g, Vec2 lo, Vec2 hi, Color color) {
    const float border = std::min({sprite.sliceUnits, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    if (border <= 0.0f) return;
    const AtlasRegion& r = sprite.region;
    const float s = static_cast<float>(sprite.slice);
    const float xs[4] = {lo.x, lo.x + border, hi.x - border, hi.x};
    const float ys[4] = {lo.y, lo.y + border, hi.y - border, hi.y};
    const float us[4] = {static_cast<float>(r.x), r.x + s, r.x + r.width - s, static_cast<float>(r.x + r.width)};
    // Atlas rows run downwards, so the bottom of the element samples the region's last row.
    const float vs[4] = {static_cast<float>(r.y + r.height), r.y + r.height - s, r.y + s, static_cast<float>(r.y)};
    const Vec2 ppu = PixelsPerUnit(g.localToScreen);
    const float sharpness = 2.0f * sprite.range * std::min(ppu.x, ppu.y) * border / s;
    // The pieces do not overlap, so the edges can all go first and the insides after them.
    for (const UiFill fill : {UiFill::Field, UiFill::Solid}) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const Piece piece = {{xs[column], ys[row]},
                                     {xs[column + 1], ys[row + 1]},
                                     us[column],
                                     us[column + 1],
                                     vs[row],
                                     vs[row + 1],
                                     &sprite,
                                     &sprite.pieces[static_cast<std::size_t>(row * 3 + column)]};
                AddPiece(g.localToScreen, piece, color, sharpness, fill);
            }
        }
    }
}

void UiBatch::AddImage(const Element& e, const ElementGeometry& g, Color tint) {
    const ImagePart& image = *e.image;
    const Color color = Multiply(image.color, tint);
    if (color.a <= 0.0f) return;
    const SpriteInfo* found = m_sprites.Find(image.sprite);
    if (found != nullptr && !found->ready) m_sprites.WriteIcons(m_atlas, true);
    const SpriteInfo& sprite = found != nullptr ? *found : m_sprites.Solid();
    Vec2 lo = g.rectMin, hi = g.rectMax;
    if (sprite.slice > 0) {
        AddSliced(sprite, g, lo, hi, color);
        return;
    }
    if (image.preserveAspect && sprite.distanceField) {
        // Sprites are square: keep them square, centred in the rectangle.
        const float side = std::min(hi.x - lo.x, hi.y - lo.y);
        const Vec2 centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
        lo = {centre.x - side * 0.5f, centre.y - side * 0.5f};
        hi = {centre.x + side * 0.5f, centre.y + side * 0.5f};
    }
    const AtlasRegion& r = sprite.region;
    if (!sprite.distanceField) {
        // The plain rectangle: the solid block's middle, where filtering sees only full texels.
        const float u = static_cast<float>(r.x) + static_cast<float>(r.width) * 0.5f;
        const float v = static_cast<float>(r.y) + static_cast<float>(r.height) * 0.5f;
        const Corner corners[4] = {
            {{lo.x, lo.y}, u, v}, {{hi.x, lo.y}, u, v}, {{hi.x, hi.y}, u, v}, {{lo.x, hi.y}, u, v}};
        AddQuad(g.localToScreen, corners, color, 0.0f, UiFill::Solid);
        return;
    }
    const Vec2 ppu = PixelsPerUnit(g.localToScreen);
    const float pixelsPerTexel = std::min(ppu.x * (hi.x - lo.x) / static_cast<float>(r.width),
                                          ppu.y * (hi.y - lo.y) / static_cast<float>(r.height));
    const float sharpness = 2.0f * sprite.range * pixelsPerTexel;
    // Rows of the atlas run downwards, so the bottom of the element samples the region's last row.
    const Piece piece = {lo,
                         hi,
                         static_cast<float>(r.x),
                         static_cast<float>(r.x + r.width),
                         static_cast<float>(r.y + r.height),
                         static_cast<float>(r.y),
                         &sprite,
                         &sprite.pieces[0]};
    for (const UiFill fill : {UiFill::Field, UiFill::Solid}) AddPiece(g.localToScreen, piece, color, sharpness, fill);
}

void UiBatch::AddText(const Element& e, const ElementGeometry& g, Color tint, const CanvasMetrics& canvas) {
    const TextPart& text = *e.text;
    if (text.text.empty()) return;
    const FontFace* face = m_fonts.FindFace(text.font);
    if (face == nullptr) face = m_fonts.Fallback();
    if (face == nullptr) return;
    m_layout.Layout(text, {face, static_cast<float>(text.fontSize), g.rectMin, g.rectMax});
    const float fontSize = m_layout.FontSize();
    if (fontSize <= 0.0f) return;
    // Glyphs are rasterised for the canvas's scale only: animated scales stretch the same bitmaps,
    // so a popping label does not fill the atlas with passing sizes.
    const int pixels =
        std::clamp(static_cast<int>(std::lround(fontSize * canvas.scale)), kMinGlyphPixels, kMaxGlyphPixels);
    const float unitsPerPixel = fontSize / static_cast<float>(pixels);
    for (const LaidGlyph& glyph : m_layout.Glyphs()) {
        const AtlasGlyph* ag = m_atlas.Find(*glyph.ref.face, glyph.ref.glyph, pixels);
        if (ag == nullptr || ag->region.width == 0) continue;
        const Color color = Multiply(glyph.color, tint);
        if (color.a <= 0.0f) continue;
        const AtlasRegion& r = ag->region;
        const float x0 = glyph.x + static_cast<float>(ag->offsetX) * unitsPerPixel;
        const float y0 = glyph.y - static_cast<float>(ag->offsetY) * unitsPerPixel;
        const float x1 = x0 + static_cast<float>(r.width) * unitsPerPixel;
        const float y1 = y0 - static_cast<float>(r.height) * unitsPerPixel;
        const float u0 = static_cast<float>(r.x), u1 = static_cast<float>(r.x + r.width);
        const float v0 = static_cast<float>(r.y), v1 = static_cast<float>(r.y + r.height);
        const Corner corners[4] = {{{x0, y1}, u0, v1}, {{x1, y1}, u1, v1}, {{x1, y0}, u1, v0}, {{x0, y0}, u0, v0}};
        AddQuad(g.localToScreen, corners, color, 0.0f, UiFill::Coverage);
    }
}

int UiBatch::CoveringQuad(int width, int height) const {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run) {
        if (!run->opaque) continue;
        for (auto q = static_cast<int>(run->firstQuad + run->quadCount) - 1; q >= static_cast<int>(run->firstQuad);
             --q) {
            const UiVertex* v = &m_vertices[static_cast<std::size_t>(q) * 4];
            // Corners in order from the bottom left, axis-aligned when the opposite ones share x or y.
            const bool upright = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
            const float x0 = std::min(v[0].x, v[2].x), x1 = std::max(v[0].x, v[2].x);
            const float y0 = std::min(v[0].y, v[2].y), y1 = std::max(v[0].y, v[2].y);
            if (upright && run->opaque && x0 <= 0.0f && y0 <= 0.0f && x1 >= w && y1 >= h) return q;
        }
    }
    return -1;
}

void UiBatch::Build(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer) {
    m_vertices.clear();
    m_runs.clear();
    m_dropped = 0;
    m_atlas.BeginFrame();
    ForEachShownElement(scene, canvas, [&](const Element& e, const ElementGeometry& g) {
        const Color tint = pointer != nullptr && e.button ? pointer->Tint(e) : Color::White();
        // A button tints its image; a button without an image tints its text.
        if (e.image) AddImage(e, g, tint);
        if (e.text && m_textsDrawn) AddText(e, g, e.image ? Color::White() : tint, canvas);
    });
}

}  // namespace zorblent
