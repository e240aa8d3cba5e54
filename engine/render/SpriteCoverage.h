// Where a distance-field sprite is certainly covered and where it is certainly empty. Where every
// texel the filter reads is at full coverage (the inside), the shape shows as its plain colour;
// where every texel read is empty, it shows nothing at all, whatever the edge's sharpness. The
// batch draws the inside with the plain-colour shader, skips the empty margins and keeps the
// distance-field shader for the band between: a software renderer pays for every sampled pixel,
// and the inside of a button or the empty box around a thin underline is most of its pixels.
//
// A piece is a rectangle of an element drawn from a rectangle of the sprite's texels: one for a
// stretched sprite, nine for a sliced one. Its parts are found once, when the sprites are drawn.
#pragma once

#include <vector>

namespace zorblent {

// A rectangle in fractions of a piece along its local x and y, 0 at the corner drawn from (u0, v0).
struct PieceRect {
    float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

struct PieceCoverage {
    PieceRect drawn{0.0f, 1.0f, 0.0f, 1.0f};  // outside it every texel read is empty
    PieceRect inside;                         // inside it every texel read is full
};

// The full and the empty texels of a square sprite image.
class TexelCoverage {
public:
    TexelCoverage(const unsigned char* pixels, int size);
    // True when bilinear samples anywhere in [x0, x1] x [y0, y1] (texel coordinates of the image,
    // borders included) read only full texels.
    bool AllFull(float x0, float x1, float y0, float y1) const;
    // The smallest rectangle, in the same coordinates, outside which samples of [x0, x1] x [y0, y1]
    // read only empty texels; false when all of them do.
    bool InkBounds(float x0, float x1, float y0, float y1, float* lo, float* hi) const;
    int Size() const { return m_size; }

private:
    // Running sums of one kind of texel, for counts over any rectangle of indices.
    struct Table {
        int size;
        std::vector<int> sums;  // (size + 1)^2
        Table(const unsigned char* pixels, int size, bool (*counts)(unsigned char));
        int Count(int i0, int i1, int j0, int j1) const;  // inclusive ranges
    };
    // The texel indices that samples from lo to hi read, clamped to the image.
    void Reads(float lo, float hi, int* first, int* last) const;

    int m_size;
    Table m_full, m_inked;
};

// The coverage of the piece that samples u from u0 to u1 along its x and v from v0 to v1 along its
// y (texel coordinates of the image; either range may be a single column or row).
PieceCoverage FindPieceCoverage(const TexelCoverage& texels, float u0, float u1, float v0, float v1);

}  // namespace zorblent
