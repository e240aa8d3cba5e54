/*
 * Lays out short texts with the real fonts and compares glyph positions, line counts and font
 * sizes with widths summed independently from the face's advances. The fixture loads the fonts
 * once per test and keeps one layout object, whose results belong to the latest Layout call, so
 * they are checked before the next one. Expected widths hold as they are only at size 100; at
 * another size they scale with it. The tests without the fixture feed the tag parser, the UTF-8
 * decoder and the font library directly, including with damaged input.
 */
#include <gtest/gtest.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "platform/Utf8.h"

namespace zorblent {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use face without
    // checking it. The message after << is evaluated only on failure, so front() is never called
    // on an empty list.
    void SetUp() override {
        const std::vector<std::string> problems = fonts.LoadFolder(ZORBLENT_FONT_DIR);
        ASSERT_TRUE(problems.empty()) << problems.front();
        face = fonts.FindFace("body");
        ASSERT_NE(face, nullptr);
    }
    TextPart Part(std::string text, TextAnchor align = TextAnchor::UpperLeft) {
        TextPart p;
        p.text = std::move(text);
        p.font = "body";
        p.fontSize = 100;
        p.alignment = align;
        return p;
    }
    // DecodeUtf8 moves i past the bytes it read, which is why the loop has no step of its own.
    // Only advances are summed, so a layout that added kerning would no longer match.
    float Width(std::string_view s) const {
        float w = 0.0f;
        for (std::size_t i = 0; i < s.size();) w += face->Advance(DecodeUtf8(s, i));
        return w;
    }
    FontLibrary fonts;
    const FontFace* face = nullptr;
    TextLayout layout;
};

TEST_F(TextLayoutTest, LaysTextOutWithTheAdvancesTheGameMeasures) {
    // At the design size the pen moves by exactly the advances the Font interface reports, so a
    // text fitted with them fills its box as drawn.
    const TextPart part = Part("HOLD!");
    // The box is given by its lower left and upper right corners with y pointing up. Its top is at
    // 0, so the first baseline lies one ascent below, at -Ascent().
    layout.Layout(part, {face, 100.0f, {0, -500}, {2000, 0}});
    ASSERT_EQ(layout.Glyphs().size(), 5u);
    EXPECT_NEAR(layout.WidestLine(), Width("HOLD!"), 1e-3f);
    EXPECT_FLOAT_EQ(layout.Glyphs()[0].x, 0.0f);
    // The fifth glyph starts where the four before it end.
    EXPECT_NEAR(layout.Glyphs()[4].x, Width("HOLD"), 1e-3f);
    EXPECT_NEAR(layout.Glyphs()[0].y, -face->Ascent(), 1e-3f);
}

TEST_F(TextLayoutTest, BestFitShrinksATextToItsBoxDownToItsMinimum) {
    TextPart part = Part("ZORBLENT");
    part.bestFit = true;
    part.bestFitMaxSize = 100;
    part.bestFitMinSize = 40;
    const float width = Width("ZORBLENT");
    // A box half as wide as the text at the largest size: the text shrinks to fit on one line.
    layout.Layout(part, {face, 10.0f, {0, -500}, {width * 0.5f, 0}});
    // The text needs the full width at 100 and the box has half of it: 100 * 0.5 = 50, which lies
    // between the minimum of 40 and the maximum of 100.
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FLOAT_EQ(layout.FontSize(), 50.0f);
    EXPECT_LE(layout.WidestLine(), width * 0.5f);
    // Room to spare: the largest size, not the part's own.
    layout.Layout(part, {face, 10.0f, {0, -500}, {width * 2.0f, 0}});
    EXPECT_FLOAT_EQ(layout.FontSize(), 100.0f);
    // Too small even at the minimum: the minimum, wrapped.
    layout.Layout(part, {face, 10.0f, {0, -500}, {width * 0.2f, 0}});
    // At 40 the text still takes 0.4 of the width and the box has 0.2. The word has no space, so
    // more than one line means it was broken inside.
    EXPECT_FLOAT_EQ(layout.FontSize(), 40.0f);
    EXPECT_GT(layout.LineCount(), 1);
    // Two lines in a box one line high at the largest size: sized by the height.
    part.text = "AB\nAB";
    // Two lines at 50 are as high as one line at 100. The width of 2000 leaves the height as the
    // only limit.
    layout.Layout(part, {face, 10.0f, {0, -face->LineHeight()}, {2000, 0}});
    EXPECT_FLOAT_EQ(layout.FontSize(), 50.0f);
}

TEST_F(TextLayoutTest, LineFeedsWrappingAndAlignment) {
    const float lineHeight = face->LineHeight();
    // Two lines from a line feed, centred both ways.
    layout.Layout(Part("AB\nA", TextAnchor::MiddleCenter), {face, 100.0f, {-500, -500}, {500, 500}});
    ASSERT_EQ(layout.LineCount(), 2);
    // The line feed makes no glyph, so index 2 is the A of the second line.
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_NEAR(layout.Glyphs()[0].x, -Width("AB") * 0.5f, 1e-3f);
    EXPECT_NEAR(layout.Glyphs()[2].x, -Width("A") * 0.5f, 1e-3f);
    EXPECT_NEAR(layout.Glyphs()[0].y - layout.Glyphs()[2].y, lineHeight, 1e-3f);
    // The block is two line heights high and centred on 0, so its top is at lineHeight and the
    // first baseline one ascent below that.
    EXPECT_NEAR(layout.Glyphs()[0].y, lineHeight - face->Ascent(), 1e-3f);

    // A box narrower than the text wraps at the space; the space is dropped.
    const float narrow = Width("ONE TWO") - 1.0f;
    layout.Layout(Part("ONE TWO", TextAnchor::UpperRight), {face, 100.0f, {0, -1000}, {narrow, 0}});
    ASSERT_EQ(layout.LineCount(), 2);
    // The dropped space leaves no glyph, so index 3 is the T. Aligned right, its line starts the
    // width of TWO before the right edge.
    EXPECT_NEAR(layout.Glyphs()[3].x, narrow - Width("TWO"), 1e-3f);

    // Overflow never wraps.
    TextPart overflow = Part("ONE TWO");
    overflow.horizontalOverflow = HorizontalOverflow::Overflow;
    layout.Layout(overflow, {face, 100.0f, {0, -1000}, {narrow, 0}});
    EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(TextLayoutTest, TruncationDropsLinesThatDoNotFitButKeepsTheFirst) {
    const float lineHeight = face->LineHeight();
    // The box holds two lines and one unit more, so rounding cannot cost the second line, while
    // the third has no room.
    layout.Layout(Part("A\nB\nC"), {face, 100.0f, {0, -(lineHeight * 2.0f + 1.0f)}, {500, 0}});
    EXPECT_EQ(layout.LineCount(), 2);
    // Not even one line fits in half a line height, yet the first is kept.
    layout.Layout(Part("A\nB"), {face, 100.0f, {0, -lineHeight * 0.5f}, {500, 0}});
    EXPECT_EQ(layout.LineCount(), 1);
    TextPart overflow = Part("A\nB\nC");
    overflow.verticalOverflow = VerticalOverflow::Overflow;
    layout.Layout(overflow, {face, 100.0f, {0, -1}, {500, 0}});
    EXPECT_EQ(layout.LineCount(), 3);
}

TEST_F(TextLayoutTest, ColorTagsColourTheirCharactersAndAreNotDrawn) {
    TextPart part = Part("<color=\"#ff0000\">(</color>X<b>");
    part.color = {1, 1, 1, 0.5f};
    layout.Layout(part, {face, 100.0f, {0, -500}, {2000, 0}});
    const auto glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 5u);  // "(", "X" and the unknown tag "<b>" drawn as text
    // The tag sets red, green and blue, while the part's alpha of 0.5 still applies.
    EXPECT_EQ(glyphs[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(glyphs[1].color, (Color{1, 1, 1, 0.5f}));
    // Tags move the pen by nothing: X follows directly after the bracket.
    EXPECT_NEAR(glyphs[1].x, Width("("), 1e-3f);

    part.richText = false;
    layout.Layout(part, {face, 100.0f, {0, -500}, {4000, 0}});
    // Every byte is now a glyph, as the text is plain ASCII: 17 + 1 + 8 + 1 + 3 = 30.
    EXPECT_EQ(layout.Glyphs().size(), part.text.size());
}

TEST(RichTagTest, ReadsColourTagsAndRejectsOthers) {
    struct Case {
        std::string_view text;
        RichTagKind kind;
        // Bytes from the opening to the closing bracket, both included. The first case gives 17
        // and leaves the x after it alone. A rejected tag has length 0.
        std::size_t length;
        Color color;
    };
    const Case cases[] = {
        {"<color=\"#ff8000\">x", RichTagKind::ColorOpen, 17, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"<color=#00ff0080>", RichTagKind::ColorOpen, 17, {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"</color>", RichTagKind::ColorClose, 8, {}},
        {"<color=\"red\">", RichTagKind::None, 0, {}},
        {"<color=\"#ff00\">", RichTagKind::None, 0, {}},
        {"<size=3>", RichTagKind::None, 0, {}},
        {"<color=\"#ff0000\"", RichTagKind::None, 0, {}},
    };
    for (const Case& c : cases) {
        const RichTag tag = ParseRichTag(c.text, 0);
        EXPECT_EQ(tag.kind, c.kind) << c.text;
        EXPECT_EQ(tag.length, c.length) << c.text;
        if (c.kind == RichTagKind::ColorOpen) {
            EXPECT_EQ(tag.color, c.color) << c.text;
        }
    }
}

TEST(Utf8Test, DecodesAndReplacesDamagedBytes) {
    // Four whole characters of one to four bytes, then a lead byte without its continuation, a
    // byte that is never valid, and a sequence cut off by the end. Each damaged byte gives one
    // replacement, so the last two bytes give two.
    const std::string_view s = "A\xC3\xA9\xE2\x96\x90\xF0\x9F\x98\x80\xC3\xFF\xE2\x96";
    const char32_t expected[] = {U'A',
                                 U'\u00E9',
                                 U'\u2590',
                                 U'\U0001F600',
                                 kReplacementCharacter,
                                 kReplacementCharacter,
                                 kReplacementCharacter,
                                 kReplacementCharacter};
    std::size_t i = 0;
    for (char32_t e : expected) {
        // Stops before decoding past the end if an earlier character took too many bytes.
        ASSERT_LT(i, s.size());
        EXPECT_EQ(DecodeUtf8(s, i), e);
    }
    EXPECT_EQ(i, s.size());
}

TEST_F(TextLayoutTest, FontsReportPresenceAndFallBackForWhatTheyLack) {
    EXPECT_TRUE(face->HasCharacter(U'Ж'));
    EXPECT_FALSE(face->HasCharacter(U'\u2590'));  // the pause sign comes from the fallback face
    // The advance comes from the fallback face too, so measuring agrees with the glyph Resolve
    // returns.
    EXPECT_GT(face->Advance(U'\u2590'), 0.0f);
    const GlyphRef ref = face->Resolve(U'\u2590');
    EXPECT_EQ(ref.face, fonts.Fallback());
    EXPECT_EQ(face->DesignSize(), FontFace::kDesignSize);
    EXPECT_GT(face->LineHeight(), face->Ascent());
    EXPECT_EQ(fonts.Find("no such font"), nullptr);
}

TEST(FontLibraryTest, NamesTheMissingFileAndItsPackage) {
    FontLibrary fonts;
    const std::vector<std::string> problems = fonts.LoadFolder("/nonexistent");
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(problems.front().find("fonts-dejavu-core"), std::string::npos);
    std::string error;
    // The bytes are no font: Add returns false and names the font in the error.
    EXPECT_FALSE(fonts.Add("broken", {'n', 'o', 't', 'a', 'f', 'o', 'n', 't'}, &error));
    EXPECT_NE(error.find("broken"), std::string::npos);
}

}  // namespace
}  // namespace zorblent
