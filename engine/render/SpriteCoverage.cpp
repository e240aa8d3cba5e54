#include "engine/render/SpriteCoverage.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

constexpr unsigned char kFull = 255;
constexpr unsigned char kEmpty = 0;
// Interpolated texture coordinates stray by rounding; a sample this far outside a rectangle still
// reads only the texels found for it.
constexpr float kSlack = 0.01f;

// One axis of a piece: the texel range it samples and how far the inside may reach on each side
// of the texel nearest the sprite's middle.
struct Axis {
    float from, to;  // texels at the piece's fractions 0 and 1
    float anchor, below, above;
    int steps;

    Axis(float a, float b, float middle) : from(a), to(b) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        anchor = std::clamp(middle, lo, hi);
        below = anchor - lo;
        above = hi - anchor;
        steps = std::max(1, static_cast<int>(std::ceil(std::max(below, above))));
    }
    bool Single() const { return to == from; }
    float Lo(int step) const { return anchor - below * static_cast<float>(step) / static_cast<float>(steps); }
    float Hi(int step) const { return anchor + above * static_cast<float>(step) / static_cast<float>(steps); }
    // Length of the part reaching `step`, for comparing areas; a single column counts as 1.
    float Extent(int step) const { return Single() ? 1.0f : Hi(step) - Lo(step); }
    float Fraction(float texel) const { return std::clamp((texel - from) / (to - from), 0.0f, 1.0f); }
    // The fractions of the piece sampling texels from lo to hi.
    void Span(float lo, float hi, float* f0, float* f1) const {
        if (lo > hi) {
            *f0 = *f1 = 0.0f;
            return;
        }
        if (Single()) {
            *f0 = 0.0f;
            *f1 = from >= lo && from <= hi ? 1.0f : 0.0f;
            return;
        }
        const float a = Fraction(lo), b = Fraction(hi);
        *f0 = std::min(a, b);
        *f1 = std::max(a, b);
    }
};

}  // namespace

TexelCoverage::TexelCoverage(const unsigned char* pixels, int size)
    : m_size(size), m_sums(static_cast<std::size_t>((size + 1) * (size + 1)), 0) {
    const auto at = [this](int i, int j) -> int& { return m_sums[static_cast<std::size_t>(j * (m_size + 1) + i)]; };
    int lo[2] = {size, size}, hi[2] = {-1, -1};
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const unsigned char texel = pixels[j * size + i];
            at(i + 1, j + 1) = (texel == kFull ? 1 : 0) + at(i, j + 1) + at(i + 1, j) - at(i, j);
            if (texel == kEmpty) continue;
            lo[0] = std::min(lo[0], i), hi[0] = std::max(hi[0], i);
            lo[1] = std::min(lo[1], j), hi[1] = std::max(hi[1], j);
        }
    }
    // A sample reads texel k when it falls between k - 0.5 and k + 1.5.
    for (int axis = 0; axis < 2; ++axis) {
        m_inkLo[axis] = static_cast<float>(lo[axis]) - 0.5f - kSlack;
        m_inkHi[axis] = static_cast<float>(hi[axis]) + 1.5f + kSlack;
    }
}

int TexelCoverage::Count(int i0, int i1, int j0, int j1) const {
    const auto at = [this](int i, int j) { return m_sums[static_cast<std::size_t>(j * (m_size + 1) + i)]; };
    return at(i1 + 1, j1 + 1) - at(i0, j1 + 1) - at(i1 + 1, j0) + at(i0, j0);
}

bool TexelCoverage::AllFull(float x0, float x1, float y0, float y1) const {
    // A bilinear sample at u reads the texels floor(u - 0.5) and the one after it.
    const int i0 = static_cast<int>(std::floor(x0 - 0.5f - kSlack)),
              i1 = static_cast<int>(std::floor(x1 - 0.5f + kSlack)) + 1;
    const int j0 = static_cast<int>(std::floor(y0 - 0.5f - kSlack)),
              j1 = static_cast<int>(std::floor(y1 - 0.5f + kSlack)) + 1;
    if (i0 < 0 || j0 < 0 || i1 >= m_size || j1 >= m_size) return false;
    return Count(i0, i1, j0, j1) == (i1 - i0 + 1) * (j1 - j0 + 1);
}

PieceCoverage FindPieceCoverage(const TexelCoverage& texels, float u0, float u1, float v0, float v1) {
    const float middle = static_cast<float>(texels.Size()) * 0.5f;
    const Axis x(u0, u1, middle), y(v0, v1, middle);
    PieceCoverage found;
    x.Span(texels.InkLo(0), texels.InkHi(0), &found.drawn.x0, &found.drawn.x1);
    y.Span(texels.InkLo(1), texels.InkHi(1), &found.drawn.y0, &found.drawn.y1);
    // The full texels around the anchor form a staircase: the wider the part, the less far it can
    // reach the other way. One walk along the stair finds the largest part.
    float bestArea = 0.0f;
    int sy = y.steps;
    for (int sx = 1; sx <= x.steps && sy > 0; ++sx) {
        while (sy > 0 && !texels.AllFull(x.Lo(sx), x.Hi(sx), y.Lo(sy), y.Hi(sy))) --sy;
        if (sy == 0) break;
        const float area = x.Extent(sx) * y.Extent(sy);
        if (area <= bestArea) continue;
        bestArea = area;
        x.Span(x.Lo(sx), x.Hi(sx), &found.inside.x0, &found.inside.x1);
        y.Span(y.Lo(sy), y.Hi(sy), &found.inside.y0, &found.inside.y1);
    }
    return found;
}

}  // namespace zorblent
