// The batch draws the insides of sprites with the plain-colour shader and leaves out their empty
// margins; both are only right if the texels there really are full and empty, and if the pieces
// still cover exactly what the whole sprite covered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprites.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/Sprites.h"
#include "engine/text/FontLibrary.h"

namespace zorblent {
namespace {

constexpr const char* kSpriteNames[] = {"rounded", "circle", "coin",      "crown",     "gift",
                                        "pause",   "toggle", "underline", "arrowLeft", "arrowRight"};

struct SpriteCoverageTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
        ASSERT_TRUE(sprites.Build(atlas, fonts.FindFace("icons")));
        sprites.WriteIcons(atlas, true);
    }
    // Every distance-field sprite: the shapes and the icons.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::string_view shape : kSpriteShapes)
            if (!shape.empty()) names.emplace_back(shape);
        for (const IconGlyph& icon : kIconGlyphs) names.push_back(std::string(kIconPrefix) + std::string(icon.name));
        return names;
    }

    // The four texels a bilinear sample at (u, v) reads, texel coordinates of the sprite's image.
    void Reads(const SpriteInfo& s, float u, float v, unsigned char* lo, unsigned char* hi) const {
        *lo = 255, *hi = 0;
        const int i = static_cast<int>(std::floor(u - 0.5f)), j = static_cast<int>(std::floor(v - 0.5f));
        for (int dj = 0; dj < 2; ++dj) {
            for (int di = 0; di < 2; ++di) {
                const int x = s.region.x + i + di, y = s.region.y + j + dj;
                const unsigned char t = atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)];
                *lo = std::min(*lo, t), *hi = std::max(*hi, t);
            }
        }
    }

    FontLibrary fonts;
    GlyphAtlas atlas;
    SpriteSet sprites;
};

TEST_F(SpriteCoverageTest, InsidesReadOnlyFullTexelsAndWhatIsLeftOutReadsOnlyEmptyOnes) {
    for (const std::string& name : Names()) {
        const SpriteInfo* found = sprites.Find(name);
        ASSERT_NE(found, nullptr) << name;
        const SpriteInfo& s = *found;
        const float size = static_cast<float>(s.region.width), slice = static_cast<float>(s.slice);
        const float us[4] = {0.0f, slice, size - slice, size}, vs[4] = {size, size - slice, slice, 0.0f};
        const int pieces = s.slice > 0 ? 3 : 1;
        for (int row = 0; row < pieces; ++row) {
            for (int column = 0; column < pieces; ++column) {
                const PieceCoverage& c = s.pieces[static_cast<std::size_t>(row * 3 + column)];
                const float u0 = s.slice > 0 ? us[column] : 0.0f, u1 = s.slice > 0 ? us[column + 1] : size;
                const float v0 = s.slice > 0 ? vs[row] : size, v1 = s.slice > 0 ? vs[row + 1] : 0.0f;
                for (float fy = 0.0f; fy <= 1.0f; fy += 1.0f / 256.0f) {
                    for (float fx = 0.0f; fx <= 1.0f; fx += 1.0f / 256.0f) {
                        unsigned char lo = 0, hi = 0;
                        Reads(s, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy, &lo, &hi);
                        const bool inside = !c.inside.Empty() && fx >= c.inside.x0 && fx <= c.inside.x1 &&
                                            fy >= c.inside.y0 && fy <= c.inside.y1;
                        const bool drawn = !c.drawn.Empty() && fx >= c.drawn.x0 && fx <= c.drawn.x1 &&
                                           fy >= c.drawn.y0 && fy <= c.drawn.y1;
                        if ((inside && lo != 255) || (!drawn && hi != 0)) {
                            FAIL() << name << " piece " << row * 3 + column << " at " << fx << "," << fy
                                   << (inside ? ": inside reads a texel below full" : ": left out reads ink");
                        }
                    }
                }
            }
        }
    }
    // The parts are worth having: most of a button's corner is inside, a frame's hole is left out.
    const PieceRect corner = sprites.Find("rounded")->pieces[0].inside;
    EXPECT_GT((corner.x1 - corner.x0) * (corner.y1 - corner.y0), 0.35f);
    EXPECT_TRUE(sprites.Find("frame")->pieces[4].drawn.Empty());
}

struct PieceArea {
    float solid = 0.0f, field = 0.0f;
};

PieceArea Areas(const UiBatch& batch) {
    PieceArea area;
    const auto v = batch.Vertices();
    for (const UiRun& run : batch.Runs()) {
        for (std::uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
            const UiVertex &a = v[q * 4], &b = v[q * 4 + 1], &c = v[q * 4 + 2];
            // Twice the area of each of the quad's two triangles, by the cross product.
            const float doubled = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            (run.fill == UiFill::Solid ? area.solid : area.field) += doubled;
        }
    }
    return area;
}

// An image element of the given size at the canvas's centre; no sprite is a plain rectangle.
Element& AddImage(Scene& scene, const char* name, Vec2 size, const char* sprite = "") {
    Element& e = scene.Add(name, nullptr);
    e.rect.sizeDelta = size;
    e.image.emplace();
    e.image->sprite = sprite;
    return e;
}

// The icons are drawn on other threads; a batch that shows one before it is written waits for it.
TEST(SpriteIconsTest, ABatchShowingAnIconStillBeingDrawnWaitsForIt) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
    GlyphAtlas atlas;
    SpriteSet sprites;
    ASSERT_TRUE(sprites.Build(atlas, fonts.FindFace("icons")));
    ASSERT_TRUE(sprites.IconsPending());
    Scene scene;
    AddImage(scene, "Icon", {200, 200}, "icon:play");
    UiBatch batch(fonts, atlas, sprites);
    batch.Build(scene, CanvasMetrics::For(1080, 1920), nullptr);
    const SpriteInfo& play = *sprites.Find("icon:play");
    EXPECT_TRUE(play.ready);
    EXPECT_FALSE(sprites.IconsPending());
    int inked = 0;
    for (int y = 0; y < play.region.height; ++y)
        for (int x = 0; x < play.region.width; ++x)
            inked +=
                atlas.Pixels()[static_cast<std::size_t>((play.region.y + y) * atlas.Width() + play.region.x + x)] > 0;
    EXPECT_GT(inked, 1000);
    EXPECT_GT(batch.QuadCount(), 0u);
}

TEST_F(SpriteCoverageTest, APieceIsSplitOnlyWhenItsEdgeIsSharpAndItIsNotTurned) {
    UiBatch batch(fonts, atlas, sprites);
    Scene scene;
    Element& e = AddImage(scene, "Button", {400, 120}, "rounded");
    const CanvasMetrics canvas = CanvasMetrics::For(1080, 1920);  // a canvas unit is a pixel
    const float pixels = 400.0f * 120.0f;

    batch.Build(scene, canvas, nullptr);
    PieceArea area = Areas(batch);
    EXPECT_NEAR(area.solid + area.field, pixels, 0.01f * pixels) << "the pieces still tile the button";
    EXPECT_GT(area.solid, 0.6f * pixels);
    ASSERT_EQ(batch.Runs().size(), 2u);
    EXPECT_EQ(batch.Runs()[0].fill, UiFill::Field);  // the edges first, then the inside
    EXPECT_EQ(batch.Runs()[1].fill, UiFill::Solid);

    e.localEulerDegrees = {0, 0, 10};
    batch.Build(scene, canvas, nullptr);
    area = Areas(batch);
    EXPECT_EQ(area.solid, 0.0f);
    EXPECT_NEAR(area.field, pixels, 0.01f * pixels);

    e.localEulerDegrees = {};
    for (const float scale : {0.4f, 0.02f}) {  // a texel on less than half a pixel; an edge softer than a pixel
        e.localScale = {scale, scale, 1.0f};
        batch.Build(scene, canvas, nullptr);
        area = Areas(batch);
        EXPECT_EQ(area.solid, 0.0f) << scale;
        EXPECT_NEAR(area.field, pixels * scale * scale, 0.01f * pixels * scale * scale) << scale;
    }
}

// What is drawn before an opaque plain quad over the whole window never shows: the renderer starts
// there. Anything less (translucent, a pixel short, turned) hides nothing.
TEST_F(SpriteCoverageTest, AnOpaquePlainQuadOverTheWholeWindowHidesWhatCameBefore) {
    UiBatch batch(fonts, atlas, sprites);
    Scene scene;
    AddImage(scene, "Button", {400, 120}, "rounded");
    Element& cover = AddImage(scene, "Cover", {1080, 1920});
    cover.image->color = {0, 0, 0, 1};
    AddImage(scene, "After", {400, 120});
    const CanvasMetrics canvas = CanvasMetrics::For(1080, 1920);
    batch.Build(scene, canvas, nullptr);
    const int covering = batch.CoveringQuad(1080, 1920);
    ASSERT_GE(covering, 0);
    EXPECT_EQ(static_cast<std::size_t>(covering), batch.QuadCount() - 2);  // the cover, then the last plain quad
    EXPECT_TRUE(batch.Runs().back().opaque);

    cover.image->color.a = 0.99f;
    batch.Build(scene, canvas, nullptr);
    EXPECT_EQ(batch.CoveringQuad(1080, 1920), -1);
    cover.image->color.a = 1.0f;
    cover.rect.sizeDelta = {1079, 1920};
    batch.Build(scene, canvas, nullptr);
    EXPECT_EQ(batch.CoveringQuad(1080, 1920), -1);
    cover.rect.sizeDelta = {2000, 3000};
    cover.localEulerDegrees = {0, 0, 5};
    batch.Build(scene, canvas, nullptr);
    EXPECT_EQ(batch.CoveringQuad(1080, 1920), -1);
}

}  // namespace
}  // namespace zorblent
