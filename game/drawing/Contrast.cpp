/*
 * Measures contrast from linear-light luminance and lightens inks that fall short of a minimum.
 * Alpha is ignored in the measuring, so a translucent colour counts as opaque unless Over flattens
 * it first.
 */
#include "game/drawing/Contrast.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

// Undoes the sRGB curve, because the luminance weights apply to linear light: 0.5 becomes about
// 0.214.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color top, Color bottom) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1.0f - a), top.g * a + bottom.g * (1.0f - a), top.b * a + bottom.b * (1.0f - a),
            1.0f};
}

// Bisection on the share of white: contrast grows with it on the dark plates these inks sit on.
Color LiftToContrast(Color ink, Color background, float minimum) {
    const Color opaque = {ink.r, ink.g, ink.b, 1.0f};
    if (ContrastRatio(opaque, background) >= minimum) return ink;
    float lo = 0.0f, hi = 1.0f;
    // Twelve halvings narrow the share to 1/4096. hi moves only to shares that passed, so it stays
    // at 1, pure white, when none does.
    for (int i = 0; i < 12; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (ContrastRatio(Lerp(opaque, Color::White(), mid), background) >= minimum)
            hi = mid;
        else
            lo = mid;
    }
    Color lifted = Lerp(opaque, Color::White(), hi);
    lifted.a = ink.a;
    return lifted;
}

}  // namespace zorblent
