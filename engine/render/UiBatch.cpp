#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/UiTree.h"

namespace zorblent {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen pixels per local unit along each axis of a placement.
Vec2 PixelsPerUnit(const Affine2& m) { return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)}; }

}  // namespace

UiBatch::UiBatch(const FontLibrary& fonts, GlyphAtlas& atlas, const SpriteSet& sprites)
    : m_fonts(fonts), m_atlas(atlas), m_sprites(sprites) {
    m_vertices.reserve(kMaxQuads * 4);
}

void UiBatch::AddQuad(const Affine2& toScreen, const Corner (&corners)[4], Color color, float sharpness) {
    if (m_vertices.size() + 4 > kMaxQuads * 4) {
        ++m_dropped;
        return;
    }
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    for (const Corner& c : corners) {
        const Vec2 p = toScreen.Apply(c.local);
        m_vertices.push_back({p.x, p.y, c.u, c.v, r, g, b, a, sharpness});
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
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Corner corners[4] = {{{xs[column], ys[row]}, us[column], vs[row]},
                                       {{xs[column + 1], ys[row]}, us[column + 1], vs[row]},
                                       {{xs[column + 1], ys[row + 1]}, us[column + 1], vs[row + 1]},
                                       {{xs[column], ys[row + 1]}, us[column], vs[row + 1]}};
            AddQuad(g.localToScreen, corners, color, sharpness);
        }
    }
}

void UiBatch::AddImage(const Element& e, const ElementGeometry& g, Color tint) {
    const ImagePart& image = *e.image;
    const Color color = Multiply(image.color, tint);
    if (color.a <= 0.0f) return;
    const SpriteInfo* found = m_sprites.Find(image.sprite);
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
    float u0 = static_cast<float>(r.x), u1 = static_cast<float>(r.x + r.width);
    float vTop = static_cast<float>(r.y), vBottom = static_cast<float>(r.y + r.height);
    float sharpness = 0.0f;
    if (sprite.distanceField) {
        const Vec2 ppu = PixelsPerUnit(g.localToScreen);
        const float pixelsPerTexel = std::min(ppu.x * (hi.x - lo.x) / static_cast<float>(r.width),
                                              ppu.y * (hi.y - lo.y) / static_cast<float>(r.height));
        sharpness = 2.0f * sprite.range * pixelsPerTexel;
    } else {
        // The solid block: sample its middle, where filtering sees only full texels.
        u0 = u1 = static_cast<float>(r.x) + static_cast<float>(r.width) * 0.5f;
        vTop = vBottom = static_cast<float>(r.y) + static_cast<float>(r.height) * 0.5f;
    }
    const Corner corners[4] = {{{lo.x, lo.y}, u0, vBottom},
                               {{hi.x, lo.y}, u1, vBottom},
                               {{hi.x, hi.y}, u1, vTop},
                               {{lo.x, hi.y}, u0, vTop}};
    AddQuad(g.localToScreen, corners, color, sharpness);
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
    const int pixels = std::clamp(static_cast<int>(std::lround(fontSize * canvas.scale)), kMinGlyphPixels, kMaxGlyphPixels);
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
        AddQuad(g.localToScreen, corners, color, 0.0f);
    }
}

void UiBatch::Build(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer) {
    m_vertices.clear();
    m_dropped = 0;
    m_atlas.BeginFrame();
    ForEachShownElement(scene, canvas, [&](const Element& e, const ElementGeometry& g) {
        const Color tint = pointer != nullptr && e.button ? pointer->Tint(e) : Color::White();
        // A button tints its image; a button without an image tints its text.
        if (e.image) AddImage(e, g, tint);
        if (e.text) AddText(e, g, e.image ? Color::White() : tint, canvas);
    });
}

}  // namespace zorblent
