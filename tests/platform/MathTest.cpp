/*
 * Checks the colour conversions in both directions against known colours, and that blending stays
 * between its two ends.
 */
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace zorblent {
namespace {

TEST(ColorMaths, HsvRoundTripsThroughRgb) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue runs from 0 to 1 round the circle: 0.25 is 1.5 sixths, halfway from yellow to green, so
    // red is 0.5.
    const Case cases[] = {
        {0.0f, 1.0f, 0.75f, {0.75f, 0.0f, 0.0f, 1.0f}},
        {0.5f, 1.0f, 0.25f, {0.0f, 0.25f, 0.25f, 1.0f}},
        {1.0f / 3.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {0.25f, 1.0f, 1.0f, {0.5f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Color rgb = HsvToRgb(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f);
        const Hsv back = RgbToHsv(rgb);
        // Hue is compared by its fraction, since a whole turn is the same colour.
        EXPECT_NEAR(back.h, c.h - std::floor(c.h), 1e-5f);
        EXPECT_NEAR(back.v, c.v, 1e-5f);
    }
}

TEST(ColorMaths, LerpClampsItsFactor) {
    const Color a{0, 0, 0, 1}, b{1, 1, 1, 1};
    EXPECT_EQ(Lerp(a, b, -2.0f), a);
    EXPECT_EQ(Lerp(a, b, 3.0f), b);
    EXPECT_FLOAT_EQ(Lerp(a, b, 0.25f).g, 0.25f);
}

}  // namespace
}  // namespace zorblent
