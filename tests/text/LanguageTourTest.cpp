// Every screen of the screenshot tour in each of the twelve languages, on a phone and a landscape
// window: every shown text is laid out by the renderer's own layout with the real fonts, and no
// glyph's ink may leave its text's box or the canvas, and no character may be left undrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "game/text/LanguageTable.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Layout.h"
#include "platform/Utf8.h"

namespace zorblent {
namespace {

// Applied as it stands to the box test, which works in the element's own units, and multiplied by
// the canvas scale for the canvas test, which works in screen pixels. Widening it loosens both.
constexpr float kInkTolerance = 1.0f;  // canvas units: antialiasing's half pixel and rounding

// A row either sets a state directly or, with Invalid, leaves the game where the previous row put
// it and only sends the presses. Such a row depends on the one before it.
struct Screen {
    const char* name;
    GameState state;  // Invalid: reached by the presses below
    std::vector<const char*> presses;
};

// The tour's screens, in its order.
const std::vector<Screen>& Tour() {
    // The order matters for the two Invalid rows: "stage locked" presses right from the stage
    // select that the row above opened, and "colours shop next" does the same from the shop.
    // Moving either row away from its predecessor would send the press to another screen.
    static const std::vector<Screen> tour = {
        {"welcome", GameState::Welcome, {}},
        {"credits", GameState::Credits, {}},
        {"reset", GameState::ResetConfirm, {}},
        {"language", GameState::Language, {}},
        {"stage select", GameState::StageSelect, {}},
        {"stage locked", GameState::Invalid, {"OnStageSelectRightPressed"}},
        {"colours shop", GameState::ColorsShop, {}},
        {"colours shop next", GameState::Invalid, {"OnColorsShopRightPressed"}},
        {"tutorial", GameState::Tutorial, {}},
        {"round", GameState::Playing, {}},
        {"game over", GameState::GameOver, {}},
        {"gift", GameState::PreCoinReward, {}},
        {"gift opened", GameState::CoinReward, {}},
        {"tip", GameState::Tip, {}},
        {"congratulations", GameState::Congratulations, {}},
        {"review", GameState::ReviewPrompt, {}},
    };
    return tour;
}

// Puts the offending character itself into a failure message, since a char32_t would not be
// printed as readable text.
std::string Utf8Of(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

// The problems of one shown text: ink outside its box or the canvas, characters no face draws.
void CheckText(const Element& e, const FontLibrary& fonts, const CanvasMetrics& canvas, const std::string& where,
               TextLayout& layout) {
    // The caller must have checked that the element has a text part; it is dereferenced without a
    // test here.
    const TextPart& part = *e.text;
    const FontFace* face = fonts.FindFace(part.font);
    // A failed ASSERT leaves only this function, so the tour goes on with the next element after a
    // missing font.
    ASSERT_NE(face, nullptr) << where << e.name << ": no font " << part.font;
    const ElementGeometry g = ComputeGeometry(e, canvas);
    layout.Layout(part, TextBox{face, static_cast<float>(part.fontSize), g.rectMin, g.rectMax});
    // The size is read back from the layout, not from part.fontSize, so the ink is measured at the
    // size the layout reports. A layout size of 30 on a face with design size 60 gives 0.5,
    // halving each ink rectangle.
    const float scale = layout.FontSize() / static_cast<float>(face->DesignSize());
    // The canvas rectangle in screen pixels: an origin x of 100, a width of 500 and a scale of 2
    // put its right edge at 1100.
    const Vec2 canvasLo = canvas.originPixels;
    const Vec2 canvasHi = {canvas.originPixels.x + canvas.size.x * canvas.scale,
                           canvas.originPixels.y + canvas.size.y * canvas.scale};
    for (const LaidGlyph& glyph : layout.Glyphs()) {
        Vec2 lo, hi;
        // When GlyphInk returns false there is no rectangle to test, and lo and hi must not be
        // read.
        if (!glyph.ref.face->GlyphInk(glyph.ref.glyph, &lo, &hi)) continue;
        lo = {glyph.x + lo.x * scale, glyph.y + lo.y * scale};
        hi = {glyph.x + hi.x * scale, glyph.y + hi.y * scale};
        // Compared before localToScreen is applied, because rectMin, rectMax and the glyph
        // positions share the element's own space.
        const bool inBox = lo.x >= g.rectMin.x - kInkTolerance && hi.x <= g.rectMax.x + kInkTolerance &&
                           lo.y >= g.rectMin.y - kInkTolerance && hi.y <= g.rectMax.y + kInkTolerance;
        EXPECT_TRUE(inBox) << where << e.name << " \"" << part.text << "\" at size " << layout.FontSize() << ": ink "
                           << lo.x << "," << lo.y << " .. " << hi.x << "," << hi.y << " outside its box " << g.rectMin.x
                           << "," << g.rectMin.y << " .. " << g.rectMax.x << "," << g.rectMax.y;
        // One glyph outside the box ends the check of this text, so a long overflowing text
        // reports once instead of once per glyph. The canvas and missing-character checks that
        // would follow are skipped too.
        if (!inBox) return;
        const float slack = kInkTolerance * canvas.scale;
        // All four corners go through the transform, since under a rotation two opposite corners
        // would no longer bound the ink.
        for (const Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
            const Vec2 p = g.localToScreen.Apply(corner);
            EXPECT_TRUE(p.x >= canvasLo.x - slack && p.x <= canvasHi.x + slack && p.y >= canvasLo.y - slack &&
                        p.y <= canvasHi.y + slack)
                << where << e.name << " \"" << part.text << "\": ink leaves the canvas";
        }
    }
    const std::string_view s = part.text;
    bool insideTag = false;
    // DecodeUtf8 moves i past the character it reads, which is why the loop has no increment of
    // its own.
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = DecodeUtf8(s, i);
        // Tags are markup, not drawn text: in a rich text "<b>A</b>" only A reaches the glyph
        // check, as the closing '>' is skipped along with its tag. In a plain text '<' is checked
        // like other characters.
        if (part.richText && c == U'<') insideTag = true;
        if (insideTag) {
            insideTag = c != U'>';
            continue;
        }
        if (c == U'\n' || c == U' ') continue;
        // Resolve may answer with a face other than the one asked, and that still passes here; the
        // test only refuses no face at all or glyph 0, the missing-glyph slot of a font.
        const GlyphRef ref = face->Resolve(c);
        EXPECT_TRUE(ref.face != nullptr && ref.glyph != 0)
            << where << e.name << ": " << Utf8Of(c) << " would be drawn as a missing-glyph box";
    }
}

void CheckScreen(HeadlessHost& host, const std::string& where, TextLayout& layout) {
    for (const auto& e : host.scene().Elements()) {
        // The null test comes first, as elements without a text part are in the same list. Hidden
        // and empty texts are left out.
        if (!e->text || e->text->text.empty() || !e->IsShown()) continue;
        CheckText(*e, host.world().fonts, host.world().platform.canvas, where, layout);
    }
}

struct TourCase {
    PlatformLanguage language;
    int width, height;
};

class LanguageTourTest : public ::testing::TestWithParam<TourCase> {};

TEST_P(LanguageTourTest, EveryTextOfEveryScreenStaysInItsBoxWithEveryGlyphDrawn) {
    const TourCase& c = GetParam();
    HeadlessOptions options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    HeadlessHost host(options);
    // The preferences are written before Start so that the game starts up with them; the asserts
    // after the welcome screen confirm that the stored language was taken up.
    PreferencesStore& prefs = host.world().preferences;
    prefs.SetInt("Language", static_cast<int>(c.language));
    prefs.SetInt("SignedOut", 1);
    prefs.SetFloat("BestTime0", 42.7f);
    prefs.SetInt("Attempts0", 12);
    prefs.SetInt("Coins", 180);
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    ASSERT_TRUE(host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; }, 600));
    ASSERT_EQ(host.game().m_language, c.language);
    // English has no table because its texts are the lookup keys themselves.
    ASSERT_EQ(host.game().m_textManager.HasTable(), c.language != PlatformLanguage::English);
    TextLayout layout;
    // One host walks the whole tour without a restart, so each screen is reached from the state
    // the previous one left.
    for (const Screen& screen : Tour()) {
        if (screen.state != GameState::Invalid) host.game().SetGameState(screen.state);
        for (const char* press : screen.presses) host.Press(press);
        // Texts are measured once, after these 40 frames; what a screen shows in between is not
        // checked.
        host.Frames(40);
        const std::string where = std::string(PlatformLanguageName(c.language)) + " " + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + " " + screen.name + ": ";
        CheckScreen(host, where, layout);
    }
}

// Pairs each entry of kLanguages with both window sizes, so a language added there joins the tour
// without a change here.
std::vector<TourCase> AllCases() {
    std::vector<TourCase> cases;
    for (const LanguageEntry& l : kLanguages)
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) cases.push_back({l.language, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(TwelveLanguages, LanguageTourTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TourCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so language names must hold no spaces
                             // or hyphens.
                             return std::string(PlatformLanguageName(param.param.language)) + "_" +
                                    std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace zorblent
