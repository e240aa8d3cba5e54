/*
 * Computes each distance from a few vector helpers, as the length to the nearest point of a
 * shape's core, less a radius where it has one.
 */
#include "engine/render/SdfShapes.h"

#include <algorithm>
#include <cmath>

namespace zorblent::sdf {

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

}  // namespace

float Circle(Vec2 p, Vec2 centre, float radius) {
    return Length(Sub(p, centre)) - radius;
}

float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    // With half 1 and radius 0.9, the point (1, 0) gives q = (0.9, -0.1) and distance 0.9 + 0 -
    // 0.9 = 0, on the edge.
    const Vec2 q = {std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = Sub(p, a), ba = Sub(b, a);
    // Clamping the projection keeps the nearest point on the segment; a and b must differ, or this
    // divides by zero.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - radius;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
    // Distance to the nearest edge, signed by the crossing-number test.
    float nearest = Dot(Sub(p, v[0]), Sub(p, v[0]));
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = Sub(v[j], v[i]), w = Sub(p, v[i]);
        const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const Vec2 b = {w.x - e.x * h, w.y - e.y * h};
        nearest = std::min(nearest, Dot(b, b));
        // One bound includes equality and the other does not, so a corner level with p is not
        // counted twice when the outline passes through it.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(nearest);
}

}  // namespace zorblent::sdf
