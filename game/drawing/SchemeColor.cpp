#include "game/drawing/SchemeColor.h"

#include <cmath>

namespace zorblent {

namespace {

// x - floor(x) in [0, 1): float rounding turns a tiny negative x into exactly 1, which is 0 here.
float Frac(float x) {
    const float f = x - std::floor(x);
    return f < 1.0f ? f : 0.0f;
}

// s mod 2 as the fades read it (0 or 1 for the track's shapes, which count from 0).
float Parity(int s) {
    return static_cast<float>(s % 2);
}

const Color& DuoColor(const ColorData& scheme, int s) {
    return s % 2 == 0 ? scheme.c1 : scheme.c2;
}

const Color& QuadColor(const ColorData& scheme, int s) {
    switch (s & 3) {  // s mod 4 for s >= 0, and never out of range for a stray negative s
        case 0:
            return scheme.c1;
        case 1:
            return scheme.c2;
        case 2:
            return scheme.c3;
        default:
            return scheme.c4;
    }
}

// c1 holds parameters: alpha scales the time of one hue turn (32 * alpha measures), red switches the
// opposite hue on for the odd shapes.
Color HueShiftColor(const ColorData& scheme, int s, float timer, float measureTime) {
    const float turnTime = scheme.c1.a * (measureTime * 32.0f);
    float h = turnTime > 0.0f ? Frac(timer / turnTime) : 0.0f;
    if (s % 2 == 0) return HsvToRgb(h, 1.0f, 0.75f);
    if (scheme.c1.r != 0.0f) h = Frac(h + 0.5f);
    return HsvToRgb(h, 1.0f, 0.25f);
}

// Each Quad colour filters a hue that runs with the scroll; its alpha (16/255 .. 255/255) sets the
// speed k = 2 .. 32. x is added once whole and once truncated, which makes the hue jump as well as run.
Color PsychedelicColor(const ColorData& scheme, float p, int s) {
    const Color& base = QuadColor(scheme, s);
    const float k = std::nearbyint(base.a * 32.0f);
    const float x = (k * 0.03125f) * p;
    const float h = Frac((static_cast<float>(s) + x + std::trunc(x)) * 0.25f);
    const Color hue = HsvToRgb(h, 1.0f, 1.0f);
    return {base.r * hue.r, base.g * hue.g, base.b * hue.b, 1.0f};
}

}  // namespace

Color SchemeColor(const ColorData& scheme, float p, int s, float timer, float measureTime) {
    switch (scheme.mode) {
        case ColorMode::Duo:
            return DuoColor(scheme, s);
        case ColorMode::DuoCycle:
            return DuoColor(scheme, s + static_cast<int>(p * 0.25f));
        case ColorMode::DuoFadeUp:
            return Lerp(scheme.c1, scheme.c2, Frac(Parity(s) * 0.5f - p * 0.125f));
        case ColorMode::DuoFadeDown:
            return Lerp(scheme.c1, scheme.c2, Frac(p * 0.125f + Parity(s) * 0.5f));
        case ColorMode::DuoFadeAlt:
            return Lerp(scheme.c1, scheme.c2, std::sin((p * 0.25f + Parity(s)) * 3.1415927f));
        case ColorMode::HueShift:
            return HueShiftColor(scheme, s, timer, measureTime);
        case ColorMode::Quad:
            return QuadColor(scheme, s);
        case ColorMode::QuadPsychedelic:
            return PsychedelicColor(scheme, p, s);
    }
    return Color::White();
}

Color WashOut(Color color) {
    const Hsv hsv = RgbToHsv(color);
    return HsvToRgb(hsv.h, 0.05f, 0.375f + 0.25f * hsv.v);
}

}  // namespace zorblent
