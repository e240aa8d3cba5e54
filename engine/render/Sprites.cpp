#include "engine/render/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/render/SdfShapes.h"

namespace zorblent {

namespace {

using Shape = float (*)(Vec2 p);
using namespace sdf;

constexpr int kSpriteTexels = 96;
constexpr float kRange = 6.0f;  // texels

float Rounded(Vec2 p) { return RoundedBox(p, {0, 0}, {1.0f, 1.0f}, 0.9f); }
float Disc(Vec2 p) { return Circle(p, {0, 0}, 0.94f); }
float Coin(Vec2 p) {
    const float ring = Subtract(Circle(p, {0, 0}, 0.94f), Circle(p, {0, 0}, 0.78f));
    return Union(ring, Circle(p, {0, 0}, 0.64f));
}
float Crown(Vec2 p) {
    constexpr std::array<Vec2, 7> outline = {{{-0.8f, -0.45f}, {0.8f, -0.45f}, {0.9f, 0.45f}, {0.42f, 0.05f},
                                               {0.0f, 0.6f}, {-0.42f, 0.05f}, {-0.9f, 0.45f}}};
    float d = Polygon(p, outline);
    d = Union(d, RoundedBox(p, {0.0f, -0.68f}, {0.8f, 0.12f}, 0.06f));
    d = Union(d, Circle(p, {-0.9f, 0.52f}, 0.12f));
    d = Union(d, Circle(p, {0.9f, 0.52f}, 0.12f));
    return Union(d, Circle(p, {0.0f, 0.68f}, 0.12f));
}
float Gift(Vec2 p) {
    float d = RoundedBox(p, {0.0f, -0.35f}, {0.72f, 0.55f}, 0.06f);
    d = Union(d, RoundedBox(p, {0.0f, 0.33f}, {0.85f, 0.17f}, 0.06f));
    d = Subtract(d, RoundedBox(p, {0.0f, 0.14f}, {1.0f, 0.025f}, 0.0f));    // lid seam
    d = Subtract(d, RoundedBox(p, {0.0f, -0.1f}, {0.035f, 1.0f}, 0.0f));    // ribbon seam
    const float bow = Union(Subtract(Circle(p, {-0.26f, 0.72f}, 0.24f), Circle(p, {-0.26f, 0.72f}, 0.12f)),
                            Subtract(Circle(p, {0.26f, 0.72f}, 0.24f), Circle(p, {0.26f, 0.72f}, 0.12f)));
    return Union(d, bow);
}
float Pause(Vec2 p) {
    return Union(RoundedBox(p, {-0.36f, 0.0f}, {0.2f, 0.78f}, 0.08f), RoundedBox(p, {0.36f, 0.0f}, {0.2f, 0.78f}, 0.08f));
}
float Check(Vec2 p) {
    return Union(Capsule(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.13f), Capsule(p, {-0.18f, -0.45f}, {0.66f, 0.5f}, 0.13f));
}
float Underline(Vec2 p) { return RoundedBox(p, {0.0f, -0.9f}, {0.92f, 0.05f}, 0.04f); }
float ArrowLeft(Vec2 p) {
    return Union(Capsule(p, {0.32f, 0.72f}, {-0.36f, 0.0f}, 0.14f), Capsule(p, {-0.36f, 0.0f}, {0.32f, -0.72f}, 0.14f));
}
float ArrowRight(Vec2 p) { return ArrowLeft({-p.x, p.y}); }

struct SpriteDef {
    std::string_view name;
    Shape shape;
    int slice;
    float sliceUnits;
};

constexpr std::array kSpriteDefs = {
    SpriteDef{"rounded", Rounded, kSpriteTexels / 2, 40.0f},
    SpriteDef{"circle", Disc, 0, 0.0f},
    SpriteDef{"coin", Coin, 0, 0.0f},
    SpriteDef{"crown", Crown, 0, 0.0f},
    SpriteDef{"gift", Gift, 0, 0.0f},
    SpriteDef{"pause", Pause, 0, 0.0f},
    SpriteDef{"toggle", Check, 0, 0.0f},
    SpriteDef{"underline", Underline, 0, 0.0f},
    SpriteDef{"arrowLeft", ArrowLeft, 0, 0.0f},
    SpriteDef{"arrowRight", ArrowRight, 0, 0.0f},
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

}  // namespace

bool SpriteSet::Build(GlyphAtlas& atlas) {
    m_sprites.clear();
    constexpr int kSolid = 4;
    SpriteInfo solid;
    solid.name = "";
    solid.distanceField = false;
    if (!atlas.Reserve(kSolid, kSolid, &solid.region)) return false;
    const std::array<unsigned char, kSolid * kSolid> white = [] {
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
        m_sprites.push_back(info);
    }
    return true;
}

const SpriteInfo* SpriteSet::Find(std::string_view name) const {
    for (const SpriteInfo& s : m_sprites)
        if (s.name == name) return &s;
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
