// Signed distances of the simple shapes the interface sprites are made of, in a square where both
// coordinates run from -1 to 1 (y up); negative inside. Sprites are drawn from these into the
// atlas as distance fields, so they stay sharp at any size and while they pop and spin.
#pragma once

#include <span>

#include "platform/Math.h"

namespace zorblent::sdf {

float Circle(Vec2 p, Vec2 centre, float radius);
// A box of half extents `half`, its corners rounded by `radius`.
float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius);
// A segment thickened to `radius` (a capsule).
float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius);
// Any simple polygon, convex or not.
float Polygon(Vec2 p, std::span<const Vec2> corners);

inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float from, float cut) {
    return from > -cut ? from : -cut;
}

}  // namespace zorblent::sdf
