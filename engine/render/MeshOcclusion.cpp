#include "engine/render/MeshOcclusion.h"

#include <array>

namespace zorblent {

namespace {

using Clip = std::array<float, 4>;  // x, y, z, w

constexpr int kMaxCorners = 5;  // a triangle clipped by two planes
constexpr float kMarginPixels = 1.0f;

// Keeps the part of a convex polygon where distance(corner) >= 0.
int ClipBy(const Clip* in, int n, Clip* out, float (*distance)(const Clip&)) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Clip& a = in[i];
        const Clip& b = in[(i + 1) % n];
        const float da = distance(a), db = distance(b);
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            out[m++] = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
                        a[3] + (b[3] - a[3]) * t};
        }
    }
    return m;
}

}  // namespace

bool CoversWindow(const Clip (&corners)[3], int width, int height) {
    Clip nearClipped[kMaxCorners], clipped[kMaxCorners];
    const int n = ClipBy(corners, 3, nearClipped, [](const Clip& c) { return c[2] + c[3]; });
    const int m = ClipBy(nearClipped, n, clipped, [](const Clip& c) { return c[3] - c[2]; });
    if (m < 3) return false;
    float x[kMaxCorners], y[kMaxCorners];
    for (int i = 0; i < m; ++i) {
        if (clipped[i][3] <= 0.0f) return false;
        x[i] = (clipped[i][0] / clipped[i][3] * 0.5f + 0.5f) * static_cast<float>(width);
        y[i] = (clipped[i][1] / clipped[i][3] * 0.5f + 0.5f) * static_cast<float>(height);
    }
    // A convex polygon holds a point when the point is on the same side of every edge.
    float area = 0.0f;
    for (int i = 0; i < m; ++i) area += x[i] * y[(i + 1) % m] - x[(i + 1) % m] * y[i];
    if (area == 0.0f) return false;
    const float w = static_cast<float>(width) + kMarginPixels, h = static_cast<float>(height) + kMarginPixels;
    const float px[4] = {-kMarginPixels, w, w, -kMarginPixels}, py[4] = {-kMarginPixels, -kMarginPixels, h, h};
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        for (int k = 0; k < 4; ++k) {
            const float side = (x[j] - x[i]) * (py[k] - y[i]) - (y[j] - y[i]) * (px[k] - x[i]);
            if (area > 0.0f ? side <= 0.0f : side >= 0.0f) return false;
        }
    }
    return true;
}

int FirstVisibleIndex(const MeshBuffers& mesh, const Matrix4& mvp, int width, int height) {
    const auto vertices = mesh.Vertices();
    const auto indices = mesh.Indices();
    const auto runs = mesh.Runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->opaque) continue;
        for (int t = run->firstIndex + run->indexCount - 3; t >= run->firstIndex; t -= 3) {
            Clip corners[3];
            for (int k = 0; k < 3; ++k) {
                const MeshBuffers::Vertex& v = vertices[indices[static_cast<std::size_t>(t + k)]];
                corners[k] = mvp.Apply({v.x, v.y, v.z});
            }
            if (CoversWindow(corners, width, height)) return t;
        }
    }
    return -1;
}

}  // namespace zorblent
