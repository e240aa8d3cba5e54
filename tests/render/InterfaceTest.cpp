/*
 * Tests the interface from layout to pixels: which button a press reaches, how its colour fades,
 * which quads are built for it, and how glyphs and sprites share one atlas. The fixture loads the
 * fonts and draws the sprites, a test fills the scene and attaches the pointer, and only then are
 * presses, updates and batch builds made. Drawing and hit testing are checked against each other
 * by probing buttons at the corners of their own vertices. The atlas tests at the end use no scene
 * and work on small atlases of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/TextFile.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiPointer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Sprites.h"
#include "engine/text/FontLibrary.h"
#include "game/Game.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

struct InterfaceFixture : ::testing::Test {
    // The order matters: the sprites are drawn from the "icons" face, which exists only once the
    // font folder has loaded. An empty result from LoadFolder means success. A fatal failure in
    // SetUp makes googletest skip the test body, so no test runs on half-built fonts or sprites.
    void SetUp() override {
        ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
        ASSERT_TRUE(sprites.Build(atlas, fonts.FindFace("icons")));
    }
    // The image gives the button a quad to draw and the button part makes it pressable. With a
    // null parent the element is a root, and roots added later lie on top for both drawing and
    // pressing.
    Element& AddButton(const std::string& name, Element* parent, Vec2 pos, Vec2 size) {
        Element& e = scene.Add(name, parent);
        e.rect.anchoredPosition = pos;
        e.rect.sizeDelta = size;
        e.image.emplace();
        e.button.emplace();
        e.button->onClick = "On" + name;
        return e;
    }
    // Taking the clicks also empties the pointer's list, so each check sees only what was clicked
    // since the check before it, in the order of the releases.
    std::vector<std::string> ClickNames() {
        std::vector<std::string> names;
        for (const Element* e : pointer.TakeClicks()) names.push_back(e->name);
        return names;
    }
    FontLibrary fonts;
    GlyphAtlas atlas;
    SpriteSet sprites;
    Scene scene;
    UiPointer pointer;
    CanvasMetrics canvas = CanvasMetrics::For(540, 960);  // half scale: pixels = canvas units / 2
};

TEST_F(InterfaceFixture, APressClicksOnReleaseOverTheSameButtonOnly) {
    AddButton("Below", nullptr, {0, 0}, {400, 200});
    AddButton("Above", nullptr, {100, 0}, {400, 200});  // later in the tree: drawn on top
    AddButton("Other", nullptr, {0, -600}, {200, 200});
    pointer.Attach(scene);
    const Vec2 overlap = {270.0f + 100.0f / 2.0f, 480.0f};  // canvas (590, 960) in pixels
    // 180 pixels is canvas x 360: inside Below, which spans 340 to 740, and left of Above, which
    // starts at 440.
    const Vec2 belowOnly = {270.0f - 180.0f / 2.0f, 480.0f};
    const Vec2 other = {270.0f, 480.0f - 300.0f};

    pointer.Press(0, overlap, scene, canvas);
    pointer.Release(0, overlap, scene, canvas);
    EXPECT_EQ(ClickNames(), std::vector<std::string>{"Above"});

    pointer.Press(0, belowOnly, scene, canvas);  // slides off onto another button: no click
    pointer.Move(0, other);
    // The press belongs to Below and the release falls on Other, so neither of them gets a click.
    pointer.Release(0, other, scene, canvas);
    EXPECT_TRUE(ClickNames().empty());

    // The first argument tells the fingers apart. Finger 2 lifts first, so Other comes before
    // Below in the result although Below was pressed first.
    pointer.Press(1, belowOnly, scene, canvas);  // two fingers press two buttons at once
    pointer.Press(2, other, scene, canvas);
    pointer.Release(2, other, scene, canvas);
    pointer.Release(1, belowOnly, scene, canvas);
    EXPECT_EQ(ClickNames(), (std::vector<std::string>{"Other", "Below"}));

    scene.Find("Above")->button->interactable = false;  // a disabled button lets the press through
    scene.Find("Below")->parent = nullptr;
    pointer.Press(0, overlap, scene, canvas);
    // Hiding a button that this finger is not holding must leave the press on Below alone, so the
    // release still clicks.
    scene.Find("Other")->SetActive(false);
    pointer.Release(0, overlap, scene, canvas);
    EXPECT_EQ(ClickNames(), std::vector<std::string>{"Below"});

    // Cancel forgets the press, so the release that follows has nothing to complete even though it
    // is over the same button.
    pointer.Press(0, overlap, scene, canvas);
    pointer.Cancel(0);
    pointer.Release(0, overlap, scene, canvas);
    EXPECT_TRUE(ClickNames().empty());
}

// An uneven parent scale around a rotated child shears the button, so it is drawn as a slanted
// quad. A hit test by bounding box or by rotation alone would fail near its corners.
TEST_F(InterfaceFixture, TheHitRectangleIsTheDrawnRectangleUnderRotationAndScale) {
    Element& parent = scene.Add("Parent", nullptr);
    parent.rect.sizeDelta = {600, 600};
    parent.localEulerDegrees = {0, 0, 30};
    parent.localScale = {1.5f, 0.5f, 1};
    Element& button = AddButton("Spun", &parent, {80, -40}, {300, 120});
    button.localEulerDegrees = {0, 0, -75};
    button.localScale = {0.8f, 2.0f, 1};
    button.localPosition = {20, 10, 0};
    pointer.Attach(scene);
    UiBatch batch(fonts, atlas, sprites);
    batch.Build(scene, canvas, &pointer);
    ASSERT_EQ(batch.QuadCount(), 1u);  // the plain rectangle of the button's image
    const auto v = batch.Vertices();
    Vec2 centre{};
    // One quad has four vertices, so a quarter of each adds up to their average, the centre.
    for (const UiVertex& c : v) centre = {centre.x + c.x * 0.25f, centre.y + c.y * 0.25f};
    for (const UiVertex& c : v) {
        const Vec2 corner = {c.x, c.y};
        // Steps 2% of the way from the corner to the centre, and the next line as far the other
        // way: for a corner 100 pixels from the centre, that is 2 pixels inside and 2 outside. The
        // corner itself is not probed, because rounding could put it on either side.
        const Vec2 inside = {corner.x + (centre.x - corner.x) * 0.02f, corner.y + (centre.y - corner.y) * 0.02f};
        const Vec2 outside = {corner.x - (centre.x - corner.x) * 0.02f, corner.y - (centre.y - corner.y) * 0.02f};
        EXPECT_EQ(UiPointer::ButtonAt(inside, scene, canvas), &button);
        EXPECT_EQ(UiPointer::ButtonAt(outside, scene, canvas), nullptr);
        EXPECT_TRUE(RectangleContainsScreenPoint(button, inside, canvas));
    }
    button.localScale = {0, 3, 1};  // squashed flat by a pop: nothing to hit, nothing drawn
    // A zero scale leaves the transform without an inverse, so the hit test has to answer null
    // here instead of mapping the point back.
    EXPECT_EQ(UiPointer::ButtonAt(centre, scene, canvas), nullptr);
}

TEST_F(InterfaceFixture, ButtonColoursFollowTheirStateAndFade) {
    Element& b = AddButton("B", nullptr, {0, 0}, {400, 200});
    b.button->colors.normal = {1, 1, 1, 1};
    b.button->colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    b.button->colors.highlighted = {0.8f, 0.8f, 0.8f, 1};
    b.button->colors.fadeDuration = 0.1f;
    pointer.Attach(scene);
    pointer.Update(0.016f, scene, canvas);
    EXPECT_EQ(pointer.Tint(b), (Color{1, 1, 1, 1}));
    pointer.Hover({270, 480}, true);
    // 0.05 of a 0.1 second fade is half of it, so red has gone from 1 halfway to 0.8, which is
    // 0.9.
    pointer.Update(0.05f, scene, canvas);
    EXPECT_NEAR(pointer.Tint(b).r, 0.9f, 1e-4f);  // halfway to the highlighted colour
    pointer.Press(0, {270, 480}, scene, canvas);
    // The step is longer than the whole fade, so the tint must stop at the pressed colour and not
    // run past it. Pressed also wins over the hover that is still on.
    pointer.Update(0.2f, scene, canvas);
    EXPECT_NEAR(pointer.Tint(b).r, 0.5f, 1e-4f);
    b.button->interactable = false;
    // With no fade time the colour must change in a single update, without dividing by the
    // duration. The finger is still down, so this also shows that disabled wins over pressed.
    b.button->colors.fadeDuration = 0.0f;
    pointer.Update(0.016f, scene, canvas);
    EXPECT_EQ(pointer.Tint(b), b.button->colors.disabled);
}

// The scene loader accepts exactly the names of the sprite vocabulary; each must be drawable.
TEST_F(InterfaceFixture, EverySpriteTheSceneMayNameIsDrawn) {
    for (std::string_view shape : kSpriteShapes) EXPECT_NE(sprites.Find(shape), nullptr) << shape;
    for (const IconGlyph& icon : kIconGlyphs)
        EXPECT_NE(sprites.Find(std::string(kIconPrefix) + std::string(icon.name)), nullptr) << icon.name;
    // Unknown names give null, not a substitute sprite; without that the loops above would prove
    // nothing.
    EXPECT_EQ(sprites.Find("icon:nothing"), nullptr);
    EXPECT_EQ(sprites.Find("play"), nullptr) << "icons are named with their prefix";
}

TEST_F(InterfaceFixture, TheShippedInterfaceIsBuiltEveryFrameWithoutAllocating) {
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", &text, &error)) << error;
    SceneLoadOptions options;
    options.isHandlerName = &Game::IsHandlerName;
    ASSERT_TRUE(LoadScene(text, "scene.json", options, scene).empty());
    EXPECT_TRUE(sprites.CheckScene(scene).empty());
    pointer.Attach(scene);
    UiBatch batch(fonts, atlas, sprites);
    batch.Build(scene, canvas, &pointer);  // warm-up: every glyph of every text is rasterised once
    // Guards the test itself: an almost empty scene would pass the allocation check without
    // showing anything.
    ASSERT_GT(batch.QuadCount(), 500u);
    pointer.Press(0, {270, 480}, scene, canvas);
    Element* timer = scene.Find("playingTimer");
    Element* title = scene.Find("welcomeTitleText");
    ASSERT_TRUE(timer != nullptr && timer->text && title != nullptr);
    // A character is rasterised once per size, on its first showing; the timer shrinks its text
    // to fit, so a long time and a short one are drawn at different sizes.
    for (const char* warmUp : {"0123456789.", "12.3"}) {
        timer->text->Set(warmUp);
        batch.Build(scene, canvas, &pointer);
    }
    // Counted only after the warm-up, so first-time rasterising and buffer growth are not charged
    // to the frames below.
    const std::int64_t before = alloc::Allocations();
    for (int frame = 0; frame < 10; ++frame) {
        // Both times use the same four characters, all seen in the warm-up, so the text changes
        // every frame without needing a new glyph.
        timer->text->Set(frame % 2 == 0 ? "12.3" : "32.1");
        // Runs from a scale of 0 on the first frame to 0.9 on the last, so a title squashed flat
        // is built too.
        title->localScale = {0.1f * static_cast<float>(frame), 1.5f, 1.0f};
        pointer.Update(0.016f, scene, canvas);
        batch.Build(scene, canvas, &pointer);
    }
    EXPECT_EQ(alloc::Allocations() - before, 0);
    // Staying within memory must not be achieved by leaving quads out.
    EXPECT_EQ(batch.DroppedQuads(), 0u);
}

// The atlas starts 64 wide and may grow to 128. Capital letters at size 40 are added until one no
// longer fits, and the sprite reserved beforehand has to survive both the growth and the clearing
// of the glyphs.
TEST(GlyphAtlasTest, GrowsForNewGlyphsAndStartsOverWhenFullKeepingSprites) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
    const FontFace& face = *fonts.FindFace("heading");
    GlyphAtlas atlas(64, 128);
    SpriteSet sprites;
    AtlasRegion sprite;
    ASSERT_TRUE(atlas.Reserve(8, 8, &sprite));
    const std::vector<unsigned char> ink(64, 200);
    atlas.Write(sprite, ink.data());
    const unsigned sizeBefore = atlas.SizeGeneration();
    bool filled = false;
    int added = 0;
    for (char32_t c = U'A'; c <= U'Z' && !filled; ++c) {
        const GlyphRef ref = face.Resolve(c);
        // Null means the atlas is full at its largest size. The letter that failed is not added to
        // the count, so the count can be compared with GlyphCount below.
        filled = atlas.Find(face, ref.glyph, 40) == nullptr;
        added += filled ? 0 : 1;
    }
    EXPECT_GT(atlas.SizeGeneration(), sizeBefore);  // it grew before it filled up
    EXPECT_EQ(atlas.Width(), 128);
    ASSERT_TRUE(filled);
    EXPECT_EQ(static_cast<int>(atlas.GlyphCount()), added);
    // A full atlas keeps its glyphs until the next frame begins, as the count just above shows;
    // only here are they dropped to make room.
    atlas.BeginFrame();
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    // The row length is now 128 instead of 64, so finding the value 200 here shows that growing
    // moved the sprite's rows correctly and that clearing the glyphs left them alone.
    EXPECT_EQ(atlas.Pixels()[static_cast<std::size_t>(sprite.y * atlas.Width() + sprite.x)], 200);
    EXPECT_NE(atlas.Find(face, face.Resolve(U'W').glyph, 40), nullptr);
}

TEST(GlyphAtlasTest, SpritesShareShelvesAndGlyphsKeepOffThem) {
    GlyphAtlas atlas(512, 4096);
    // 41 is eight full shelves of five and one sprite over, so the last shelf has plenty of free
    // room in which a glyph could wrongly be placed.
    std::vector<AtlasRegion> sprites(41);
    for (AtlasRegion& r : sprites) ASSERT_TRUE(atlas.Reserve(96, 96, &r));
    EXPECT_EQ(atlas.Width(), 512);  // five to a shelf of 98 rows, nine shelves
    // Nine shelves of 98 rows take 882, too many for 512 and within 1024. One sprite to a shelf
    // would need 4018 rows.
    EXPECT_EQ(atlas.Height(), 1024);
    EXPECT_EQ(sprites[1].y, sprites[0].y);
    FontLibrary fonts;
    ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
    const FontFace& face = *fonts.FindFace("heading");
    const AtlasGlyph* glyph = atlas.Find(face, face.Resolve(U'A').glyph, 20);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GE(glyph->region.y, sprites.back().y + 96);  // below the last sprite shelf, not beside a sprite
}

}  // namespace
}  // namespace zorblent
