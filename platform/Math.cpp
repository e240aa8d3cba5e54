/*
 * Converts colours between RGB and HSV by splitting the hue turn into six sectors.
 */
#include "platform/Math.h"

#include <algorithm>

namespace zorblent {

Color HsvToRgb(float h, float s, float v) {
    // Wraps any hue into one turn, so 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    const float scaled = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 when wrapped; the remainder then turns sector
    // 6 into 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

Hsv RgbToHsv(Color c) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    Hsv out;
    out.v = maxC;
    out.s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys keep hue 0, which also avoids dividing by zero below.
    if (delta <= 0.0f) return out;
    float h;
    if (maxC == c.r) {
        h = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
        h = 2.0f + (c.b - c.r) / delta;
    } else {
        h = 4.0f + (c.r - c.g) / delta;
    }
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which becomes about
    // 0.917.
    if (h < 0.0f) h += 1.0f;
    out.h = h;
    return out;
}

}  // namespace zorblent
