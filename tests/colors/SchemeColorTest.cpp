/*
 * Calls SchemeColor and WashOut directly, with no game running, so each colour depends only on the
 * arguments given. A table pins chosen positions, shapes and times for the colour modes, and
 * sweeps over the catalogue then check range and opacity. The remaining tests pass altered schemes
 * or a zero measure length to reach cases the catalogue entries do not. Times and measure lengths
 * are in seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/drawing/SchemeColor.h"
#include "tests/colors/ColorTestSupport.h"

namespace zorblent {
namespace {

// Indices into kColorData, so reordering the catalogue means changing these values too. The enum
// is unscoped to let its names pass as the int that At takes.
enum Scheme : int {
    kAzure = 0,
    kSummerField = 2,
    kEga = 3,
    kShifterX2 = 5,
    kWheat = 6,
    kBubblegum = 12,
    kMint = 20,
    kShifterX4 = 22,
    kIce = 39,
    kMeltdown = 41,
    kShifterX16 = 57,
};

const ColorData& At(int scheme) {
    return kColorData[static_cast<std::size_t>(scheme)];
}
Color C1(int scheme) {
    return At(scheme).c1;
}
Color C2(int scheme) {
    return At(scheme).c2;
}

// Four beats of half a second each.
constexpr float kMeasure = 2.0f;  // 120 beats per minute

// One call of SchemeColor and its result: p is the position along the track, s the shape number,
// whose remainder chooses among the scheme's colours, and timer the round time in seconds.
struct Case {
    const char* what;
    int scheme;
    float p;
    int s;
    float timer;
    Color expected;
};

TEST(SchemeColor, EveryModeAtGivenPositions) {
    // In a hue-shifting scheme the alpha of c1 is a speed, not an opacity: one turn takes c1.a *
    // 32 measures. Here that is about 4 s, so a third of a turn, red to green, comes after about
    // 1.3 s.
    const float x2Turn = At(kShifterX2).c1.a * kMeasure * 32.0f;    // about two measures
    const float x16Turn = At(kShifterX16).c1.a * kMeasure * 32.0f;  // about a quarter measure
    // Quad picks by s mod 4, so s = 6 gives c3. DuoCycle adds the number of whole 4-step groups to
    // s, so p = 4 with s = 1 is even again and gives c1. The linear fades take 8 steps in opposite
    // directions: p = 2 is 0.25 of the way for DuoFadeDown and 0.75 for DuoFadeUp, and odd shapes
    // run half a cycle apart from even ones.
    const Case cases[] = {
        {"Duo even shape", kAzure, 0.0f, 0, 0.0f, Color::FromRgba8(0x069AF3FF)},
        {"Duo odd shape", kAzure, 0.0f, 1, 0.0f, Color::FromRgba8(0x013350FF)},
        {"Duo s = 7", kAzure, 123.5f, 7, 0.0f, C2(kAzure)},
        {"Quad s = 6", kSummerField, 0.0f, 6, 0.0f, At(kSummerField).c3},
        {"Quad s = 3", kSummerField, 0.0f, 3, 0.0f, At(kSummerField).c4},
        {"DuoCycle before the flip", kWheat, 3.99f, 0, 0.0f, C1(kWheat)},
        {"DuoCycle flips every 4 steps", kWheat, 4.0f, 0, 0.0f, C2(kWheat)},
        {"DuoCycle odd shape flipped back", kWheat, 4.0f, 1, 0.0f, C1(kWheat)},
        {"DuoFadeUp even at 8192", kIce, 8192.0f, 0, 0.0f, C1(kIce)},
        {"DuoFadeUp odd at 8192", kIce, 8192.0f, 1, 0.0f, Mid(C1(kIce), C2(kIce))},
        {"DuoFadeUp quarter way back", kIce, 2.0f, 0, 0.0f, Lerp(C1(kIce), C2(kIce), 0.75f)},
        {"DuoFadeDown even at 0", kBubblegum, 0.0f, 0, 0.0f, C1(kBubblegum)},
        {"DuoFadeDown quarter way", kBubblegum, 2.0f, 0, 0.0f, Lerp(C1(kBubblegum), C2(kBubblegum), 0.25f)},
        {"DuoFadeDown odd at 0", kBubblegum, 0.0f, 1, 0.0f, Mid(C1(kBubblegum), C2(kBubblegum))},
        {"DuoFadeAlt near c1 at 8192", kMint, 8192.0f, 0, 0.0f, C1(kMint)},
        {"DuoFadeAlt peak", kMint, 2.0f, 0, 0.0f, C2(kMint)},
        {"DuoFadeAlt negative sine clamps", kMint, 2.0f, 1, 0.0f, C1(kMint)},
        {"HueShift even at 0", kShifterX2, 0.0f, 0, 0.0f, {0.75f, 0.0f, 0.0f, 1.0f}},
        {"HueShift odd, opposite hue", kShifterX2, 0.0f, 1, 0.0f, {0.0f, 0.25f, 0.25f, 1.0f}},
        {"HueShift odd, same hue", kShifterX4, 0.0f, 1, 0.0f, {0.25f, 0.0f, 0.0f, 1.0f}},
        {"HueShift a third of a turn", kShifterX2, 0.0f, 0, x2Turn / 3.0f, {0.0f, 0.75f, 0.0f, 1.0f}},
        {"HueShift turn completes", kShifterX2, 0.0f, 0, x2Turn, {0.75f, 0.0f, 0.0f, 1.0f}},
        {"HueShift x16, a third of a turn", kShifterX16, 0.0f, 0, x16Turn / 3.0f, {0.0f, 0.75f, 0.0f, 1.0f}},
        {"ega s = 0 at 8192", kEga, 8192.0f, 0, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"ega s = 1 at 8192", kEga, 8192.0f, 1, 0.0f, {0.5f, 1.0f, 0.0f, 1.0f}},
        {"ega black stays black", kEga, 8192.0f, 3, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ColorNear(SchemeColor(At(c.scheme), c.p, c.s, c.timer, kMeasure), c.expected));
    }
}

TEST(SchemeColor, PsychedelicHueAddsTheScrollOnceWholeAndOnceTruncated) {
    // k = 2 for ega's c1: x = 0.0625 p. At p = 8 x = 0.5, h = frac(0.5 * 0.25) = 0.125, an orange;
    // without the truncated term it would equal p = 4's hue, with it the hue jumps at whole x.
    EXPECT_TRUE(ColorNear(SchemeColor(At(kEga), 8.0f, 0, 0.0f, kMeasure), HsvToRgb(0.125f, 1.0f, 1.0f)));
    // Here x = 1, so the whole and the truncated term each add 0.25 and h = 0.5; the whole term
    // alone would give 0.25.
    EXPECT_TRUE(ColorNear(SchemeColor(At(kEga), 16.0f, 0, 0.0f, kMeasure), HsvToRgb(0.5f, 1.0f, 1.0f)));
}

TEST(SchemeColor, MeltdownOddShapesAreAlwaysBlack) {
    // p is passed as the timer too, so the sweep varies position and time together.
    for (float p = 0.0f; p < 8200.0f; p += 37.25f)
        for (int s : {1, 3, 5, 99})
            EXPECT_TRUE(ColorNear(SchemeColor(At(kMeltdown), p, s, p, kMeasure), Color::Black())) << p << " " << s;
}

TEST(SchemeColor, EveryCatalogueSchemeStaysInRangeAndOpaque) {
    for (const ColorData& scheme : kColorData) {
        // The step of 13.37 is no multiple of the 4-step and 8-step cycles, so the samples land on
        // many different phases, and the range runs past 8192.
        for (float p = 0.0f; p < 8300.0f; p += 13.37f) {
            // Eight shapes cover both parities and each remainder mod 4, twice over.
            for (int s = 0; s < 8; ++s) {
                const Color c = SchemeColor(scheme, p, s, p * 0.1f, kMeasure);
                for (float channel : {c.r, c.g, c.b}) {
                    ASSERT_TRUE(std::isfinite(channel)) << scheme.name << " p " << p << " s " << s;
                    ASSERT_GE(channel, 0.0f) << scheme.name << " p " << p << " s " << s;
                    ASSERT_LE(channel, 1.0f) << scheme.name << " p " << p << " s " << s;
                }
                // Exact equality holds for hue-shifting schemes as well, although their c1 alpha
                // is well below 1.
                ASSERT_EQ(c.a, 1.0f) << scheme.name;
            }
        }
    }
}

TEST(SchemeColor, AlphaComesFromTheSchemeOnlyInThePlainModes) {
    // All four colours are the same, so whichever one a mode picks or blends, the alpha going in
    // is 128/255.
    const Color half = Color::FromRgba8(0x10203080);
    ColorData scheme{half, half, half, half, ColorMode::Duo, 0, "test"};
    for (ColorMode mode : {ColorMode::Duo, ColorMode::DuoCycle, ColorMode::DuoFadeUp, ColorMode::DuoFadeDown,
                           ColorMode::DuoFadeAlt, ColorMode::Quad}) {
        scheme.mode = mode;
        EXPECT_FLOAT_EQ(SchemeColor(scheme, 5.5f, 3, 1.0f, kMeasure).a, half.a) << static_cast<int>(mode);
    }
    // These modes build their colour from a hue and must not let the scheme's alpha through.
    for (ColorMode mode : {ColorMode::HueShift, ColorMode::QuadPsychedelic}) {
        scheme.mode = mode;
        EXPECT_FLOAT_EQ(SchemeColor(scheme, 5.5f, 3, 1.0f, kMeasure).a, 1.0f) << static_cast<int>(mode);
    }
}

TEST(SchemeColor, UnknownModeIsOpaqueWhite) {
    // A copy, since At returns a reference into the shared catalogue.
    ColorData scheme = At(kAzure);
    scheme.mode = static_cast<ColorMode>(42);
    EXPECT_EQ(SchemeColor(scheme, 1.0f, 1, 0.0f, kMeasure), Color::White());
}

TEST(SchemeColor, HueShiftWithoutAMeasureLengthStaysFinite) {
    // A zero measure makes the turn zero seconds long, and dividing the 3 s by it would not be
    // finite. The expected colour is the unshifted red of time 0.
    const Color c = SchemeColor(At(kShifterX2), 0.0f, 0, 3.0f, 0.0f);
    EXPECT_TRUE(ColorNear(c, {0.75f, 0.0f, 0.0f, 1.0f}));
}

TEST(WashOut, SqueezesBrightnessIntoANearGrey) {
    struct WashCase {
        Color in;
        Color out;
    };
    const WashCase cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, {0.625f, 0.59375f, 0.59375f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.375f, 0.35625f, 0.35625f, 1.0f}},  // black has hue 0 too
        {{0.0f, 0.0f, 1.0f, 0.5f}, {0.59375f, 0.59375f, 0.625f, 1.0f}},  // alpha becomes 1
        {{0.0f, 0.5f, 0.0f, 1.0f}, {0.475f, 0.5f, 0.475f, 1.0f}},
    };
    for (const WashCase& c : cases) EXPECT_TRUE(ColorNear(WashOut(c.in), c.out, 1e-5f));
}

}  // namespace
}  // namespace zorblent
