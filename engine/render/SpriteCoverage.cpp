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

TexelCoverage::Table::Table(const unsigned char* pixels, int n, bool (*counts)(unsigned char))
    : size(n), sums(static_cast<std::size_t>((n + 1) * (n + 1)), 0) {
    const auto at = [this](int i, int j) -> int& { return sums[static_cast<std::size_t>(j * (size + 1) + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            at(i + 1, j + 1) = (counts(pixels[j * n + i]) ? 1 : 0) + at(i, j + 1) + at(i + 1, j) - at(i, j);
}

int TexelCoverage::Table::Count(int i0, int i1, int j0, int j1) const {
    const auto at = [this](int i, int j) { return sums[static_cast<std::size_t>(j * (size + 1) + i)]; };
    return at(i1 + 1, j1 + 1) - at(i0, j1 + 1) - at(i1 + 1, j0) + at(i0, j0);
}

TexelCoverage::TexelCoverage(const unsigned char* pixels, int size)
    : m_size(size),
      m_full(pixels, size, [](unsigned char t) { return t == kFull; }),
      m_inked(pixels, size, [](unsigned char t) { return t != kEmpty; }) {}

void TexelCoverage::Reads(float lo, float hi, int* first, int* last) const {
    // A bilinear sample at u reads the texels floor(u - 0.5) and the one after it.
    *first = static_cast<int>(std::floor(lo - 0.5f - kSlack));
    *last = static_cast<int>(std::floor(hi - 0.5f + kSlack)) + 1;
}

bool TexelCoverage::AllFull(float x0, float x1, float y0, float y1) const {
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    Reads(x0, x1, &i0, &i1);
    Reads(y0, y1, &j0, &j1);
    if (i0 < 0 || j0 < 0 || i1 >= m_size || j1 >= m_size) return false;
    return m_full.Count(i0, i1, j0, j1) == (i1 - i0 + 1) * (j1 - j0 + 1);
}

bool TexelCoverage::InkBounds(float x0, float x1, float y0, float y1, float* lo, float* hi) const {
    int i[2], j[2];
    Reads(x0, x1, &i[0], &i[1]);
    Reads(y0, y1, &j[0], &j[1]);
    i[0] = std::max(i[0], 0), j[0] = std::max(j[0], 0);
    i[1] = std::min(i[1], m_size - 1), j[1] = std::min(j[1], m_size - 1);
    if (i[0] > i[1] || j[0] > j[1] || m_inked.Count(i[0], i[1], j[0], j[1]) == 0) return false;
    // Shrink the read texels to the columns and rows that hold ink.
    while (m_inked.Count(i[0], i[0], j[0], j[1]) == 0) ++i[0];
    while (m_inked.Count(i[1], i[1], j[0], j[1]) == 0) --i[1];
    while (m_inked.Count(i[0], i[1], j[0], j[0]) == 0) ++j[0];
    while (m_inked.Count(i[0], i[1], j[1], j[1]) == 0) --j[1];
    // A sample reads texel k when it falls between k - 0.5 and k + 1.5.
    lo[0] = static_cast<float>(i[0]) - 0.5f - kSlack, hi[0] = static_cast<float>(i[1]) + 1.5f + kSlack;
    lo[1] = static_cast<float>(j[0]) - 0.5f - kSlack, hi[1] = static_cast<float>(j[1]) + 1.5f + kSlack;
    return true;
}

PieceCoverage FindPieceCoverage(const TexelCoverage& texels, float u0, float u1, float v0, float v1) {
    const float middle = static_cast<float>(texels.Size()) * 0.5f;
    const Axis x(u0, u1, middle), y(v0, v1, middle);
    PieceCoverage found;
    float inkLo[2], inkHi[2];
    if (!texels.InkBounds(std::min(u0, u1), std::max(u0, u1), std::min(v0, v1), std::max(v0, v1), inkLo, inkHi)) {
        found.drawn = {};
        return found;
    }
    x.Span(inkLo[0], inkHi[0], &found.drawn.x0, &found.drawn.x1);
    y.Span(inkLo[1], inkHi[1], &found.drawn.y0, &found.drawn.y1);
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
