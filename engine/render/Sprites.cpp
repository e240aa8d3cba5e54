#include "engine/render/Sprites.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/render/SdfShapes.h"
#include "engine/scene/Sprites.h"

namespace zorblent {

namespace {

using Shape = float (*)(Vec2 p);
using namespace sdf;

constexpr int kSpriteTexels = 96;
constexpr float kRange = 6.0f;  // texels

// A sliced sprite whose border is as wide as half the element's shorter side: round ends.
constexpr float kHalfShortSide = 1.0e6f;

float Rounded(Vec2 p) {
    return RoundedBox(p, {0, 0}, {1.0f, 1.0f}, 0.9f);
}
float Disc(Vec2 p) {
    return Circle(p, {0, 0}, 0.94f);
}
float Ring(Vec2 p) {
    return Subtract(Circle(p, {0, 0}, 0.94f), Circle(p, {0, 0}, 0.78f));
}
float Frame(Vec2 p) {
    return Subtract(Rounded(p), RoundedBox(p, {0, 0}, {0.8f, 0.8f}, 0.7f));
}
float Coin(Vec2 p) {
    const float ring = Subtract(Circle(p, {0, 0}, 0.94f), Circle(p, {0, 0}, 0.78f));
    return Union(ring, Circle(p, {0, 0}, 0.64f));
}
float Crown(Vec2 p) {
    constexpr std::array<Vec2, 7> outline = {{{-0.8f, -0.45f},
                                              {0.8f, -0.45f},
                                              {0.9f, 0.45f},
                                              {0.42f, 0.05f},
                                              {0.0f, 0.6f},
                                              {-0.42f, 0.05f},
                                              {-0.9f, 0.45f}}};
    float d = Polygon(p, outline);
    d = Union(d, RoundedBox(p, {0.0f, -0.68f}, {0.8f, 0.12f}, 0.06f));
    d = Union(d, Circle(p, {-0.9f, 0.52f}, 0.12f));
    d = Union(d, Circle(p, {0.9f, 0.52f}, 0.12f));
    return Union(d, Circle(p, {0.0f, 0.68f}, 0.12f));
}
// A switch, drawn for an element twice as wide as it is high: the square's x runs over twice the
// distance, so the shape is laid out in a 4 x 2 box. The knob sits right ("on").
float Toggle(Vec2 p) {
    const Vec2 q = {p.x * 2.0f, p.y};
    const float track =
        Subtract(RoundedBox(q, {0, 0}, {1.9f, 0.9f}, 0.9f), RoundedBox(q, {0, 0}, {1.68f, 0.68f}, 0.68f));
    return Union(track, Circle(q, {1.0f, 0.0f}, 0.52f));
}
// Twelve equal wedges from the centre, every other one filled, inside the inscribed circle.
float Rays(Vec2 p) {
    constexpr float kPi = 3.14159265f;
    constexpr float kWedge = kPi / 6.0f;
    const float r = std::hypot(p.x, p.y);
    const float t = std::fmod(std::atan2(p.y, p.x) + 4.0f * kPi, 2.0f * kWedge);
    const bool inside = t < kWedge;
    const float toEdge = inside ? std::min(t, kWedge - t) : std::min(t - kWedge, 2.0f * kWedge - t);
    const float wedge = (inside ? -1.0f : 1.0f) * r * std::sin(std::min(toEdge, kPi / 2.0f));
    return std::max(wedge, Circle(p, {0, 0}, 0.94f));
}

struct SpriteDef {
    std::string_view name;
    Shape shape;
    int slice;
    float sliceUnits;
};

constexpr std::array kSpriteDefs = {
    SpriteDef{"rounded", Rounded, kSpriteTexels / 2, 40.0f},
    SpriteDef{"pill", Disc, kSpriteTexels / 2, kHalfShortSide},
    SpriteDef{"circle", Disc, 0, 0.0f},
    SpriteDef{"ring", Ring, 0, 0.0f},
    SpriteDef{"pillRing", Ring, kSpriteTexels / 2, kHalfShortSide},
    SpriteDef{"frame", Frame, kSpriteTexels / 2, 40.0f},
    SpriteDef{"coin", Coin, 0, 0.0f},
    SpriteDef{"crown", Crown, 0, 0.0f},
    SpriteDef{"toggle", Toggle, 0, 0.0f},
    SpriteDef{"rays", Rays, 0, 0.0f},
};

// Samples the shape at texel centres: 0.5 on the edge, 1 at `kRange` texels inside, 0 outside.
void DrawDistanceField(Shape shape, std::vector<unsigned char>* pixels) {
    const float half = static_cast<float>(kSpriteTexels) * 0.5f;
    pixels->resize(static_cast<std::size_t>(kSpriteTexels * kSpriteTexels));
    for (int y = 0; y < kSpriteTexels; ++y) {
        for (int x = 0; x < kSpriteTexels; ++x) {
            // Texture rows run top to bottom; the shape's y runs up.
            const Vec2 p = {(static_cast<float>(x) + 0.5f) / half - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) / half};
            const float texels = shape(p) * half;
            const float value = std::clamp(0.5f - texels / (2.0f * kRange), 0.0f, 1.0f);
            (*pixels)[static_cast<std::size_t>(y * kSpriteTexels + x)] =
                static_cast<unsigned char>(std::lround(value * 255.0f));
        }
    }
}

// The pieces sample the texels the batch gives them (rows of the image run downwards, so a piece's
// bottom samples its last rows).
void FindCoverage(const TexelCoverage& texels, SpriteInfo* info) {
    const auto size = static_cast<float>(kSpriteTexels);
    if (info->slice == 0) {
        info->pieces[0] = FindPieceCoverage(texels, 0.0f, size, size, 0.0f);
        return;
    }
    const auto s = static_cast<float>(info->slice);
    const float us[4] = {0.0f, s, size - s, size};
    const float vs[4] = {size, size - s, s, 0.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            info->pieces[static_cast<std::size_t>(row * 3 + column)] =
                FindPieceCoverage(texels, us[column], us[column + 1], vs[row], vs[row + 1]);
}

// One icon's glyph as a distance field, centred in a sprite's square; rows run top to bottom in both.
std::vector<unsigned char> DrawIcon(const FontFace& icons, int glyph) {
    const int box = kSpriteTexels - 2 * static_cast<int>(std::ceil(kRange)) - 2;
    GlyphBitmap field;
    icons.DistanceField(glyph, box, kRange, &field);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSpriteTexels * kSpriteTexels), 0);
    const int left = (kSpriteTexels - field.width) / 2, top = (kSpriteTexels - field.height) / 2;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            const int tx = left + x, ty = top + y;
            if (tx < 0 || ty < 0 || tx >= kSpriteTexels || ty >= kSpriteTexels) continue;
            pixels[static_cast<std::size_t>(ty * kSpriteTexels + tx)] =
                field.pixels[static_cast<std::size_t>(y * field.width + x)];
        }
    }
    return pixels;
}

}  // namespace

bool SpriteSet::Build(GlyphAtlas& atlas, const FontFace* icons) {
    for (IconBatch& batch : m_iconBatches)
        if (batch.fields.valid()) batch.fields.wait();
    m_iconBatches.clear();
    m_sprites.clear();
    constexpr int kSolid = 4;
    SpriteInfo solid;
    solid.name = "";
    solid.distanceField = false;
    if (!atlas.Reserve(kSolid, kSolid, &solid.region)) return false;
    const std::array<unsigned char, kSolid* kSolid> white = [] {
        std::array<unsigned char, kSolid * kSolid> a{};
        a.fill(255);
        return a;
    }();
    atlas.Write(solid.region, white.data());
    m_sprites.push_back(solid);

    std::vector<unsigned char> pixels;
    for (const SpriteDef& def : kSpriteDefs) {
        SpriteInfo info;
        info.name = def.name;
        info.range = kRange;
        info.slice = def.slice;
        info.sliceUnits = def.sliceUnits;
        if (!atlas.Reserve(kSpriteTexels, kSpriteTexels, &info.region)) return false;
        DrawDistanceField(def.shape, &pixels);
        atlas.Write(info.region, pixels.data());
        FindCoverage(TexelCoverage(pixels.data(), kSpriteTexels), &info);
        m_sprites.push_back(info);
    }
    return icons == nullptr || BuildIcons(atlas, *icons);
}

SpriteSet::~SpriteSet() {
    for (auto& batch : m_iconBatches)
        if (batch.fields.valid()) batch.fields.wait();
}

bool SpriteSet::BuildIcons(GlyphAtlas& atlas, const FontFace& icons) {
    std::vector<std::pair<std::size_t, int>> todo;  // sprite, glyph
    for (const IconGlyph& icon : kIconGlyphs) {
        const GlyphRef ref = icons.Resolve(icon.codePoint);
        if (ref.face != &icons) continue;  // a glyph the font lacks stays unknown, and the scene check says so
        SpriteInfo info;
        info.name = icon.name;
        info.icon = true;
        info.ready = false;
        info.range = kRange;
        if (!atlas.Reserve(kSpriteTexels, kSpriteTexels, &info.region)) return false;
        todo.emplace_back(m_sprites.size(), ref.glyph);
        m_sprites.push_back(info);
    }
    // The fields take long to draw (a fifth of a second for all of them on one core): they are
    // drawn on a few threads while the game starts, and written into the atlas when they are done.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, kMaxIconThreads);
    m_iconBatches.resize(std::min(threads, todo.size()));
    for (std::size_t b = 0; b < m_iconBatches.size(); ++b) {
        IconBatch& batch = m_iconBatches[b];
        for (std::size_t i = b; i < todo.size(); i += m_iconBatches.size()) batch.sprites.push_back(todo[i].first);
        std::vector<int> glyphs;
        for (std::size_t i = b; i < todo.size(); i += m_iconBatches.size()) glyphs.push_back(todo[i].second);
        batch.fields = std::async(std::launch::async, [&icons, glyphs = std::move(glyphs)] {
            std::vector<std::vector<unsigned char>> fields;
            for (const int glyph : glyphs) fields.push_back(DrawIcon(icons, glyph));
            return fields;
        });
    }
    return true;
}

bool SpriteSet::IconsPending() const {
    return std::any_of(m_iconBatches.begin(), m_iconBatches.end(), [](const IconBatch& b) { return b.fields.valid(); });
}

void SpriteSet::WriteIcons(GlyphAtlas& atlas, bool wait) {
    for (IconBatch& batch : m_iconBatches) {
        if (!batch.fields.valid()) continue;
        if (!wait && batch.fields.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
        const std::vector<std::vector<unsigned char>> fields = batch.fields.get();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            SpriteInfo& info = m_sprites[batch.sprites[i]];
            atlas.Write(info.region, fields[i].data());
            FindCoverage(TexelCoverage(fields[i].data(), kSpriteTexels), &info);
            info.ready = true;
        }
    }
}

const SpriteInfo* SpriteSet::Find(std::string_view name) const {
    const bool icon = name.starts_with(kIconPrefix);
    if (icon) name.remove_prefix(kIconPrefix.size());
    for (const SpriteInfo& s : m_sprites)
        if (s.icon == icon && s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> SpriteSet::CheckScene(const Scene& scene) const {
    std::vector<std::string> problems;
    for (const auto& e : scene.Elements()) {
        if (e->image && Find(e->image->sprite) == nullptr)
            problems.push_back("element \"" + e->name + "\": no sprite named \"" + e->image->sprite + "\"");
    }
    return problems;
}

}  // namespace zorblent
