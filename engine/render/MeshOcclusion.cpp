#include "engine/render/MeshOcclusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorblent {

namespace {

constexpr int kMaxCorners = 5;  // a triangle clipped by two planes
constexpr float kMarginPixels = 1.0f;

using Clip = std::array<float, 4>;  // x, y, z, w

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

struct MeshOcclusion::Polygon {
    float x[kMaxCorners], y[kMaxCorners];
    // Each edge's direction, turned so that the inside is on its left whatever the winding.
    float dx[kMaxCorners], dy[kMaxCorners];
    int corners = 0;
    int tileX0 = 0, tileX1 = 0, tileY0 = 0, tileY1 = 0;  // the tiles its bounding box touches

    // True when the rectangle, a pixel's margin around it included, lies inside. Against each
    // edge only the rectangle's corner farthest out needs looking at.
    bool Contains(float x0, float y0, float x1, float y1) const {
        for (int i = 0; i < corners; ++i) {
            const float px = dy[i] < 0.0f ? x0 - kMarginPixels : x1 + kMarginPixels;
            const float py = dx[i] > 0.0f ? y0 - kMarginPixels : y1 + kMarginPixels;
            if (dx[i] * (py - y[i]) - dy[i] * (px - x[i]) <= 0.0f) return false;
        }
        return true;
    }
};

bool MeshOcclusion::Project(const Clip (&corners)[3], Polygon* out) const {
    Clip nearClipped[kMaxCorners], clipped[kMaxCorners];
    const int n = ClipBy(corners, 3, nearClipped, [](const Clip& c) { return c[2] + c[3]; });
    const int m = ClipBy(nearClipped, n, clipped, [](const Clip& c) { return c[3] - c[2]; });
    if (m < 3) return false;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < m; ++i) {
        if (!(clipped[i][3] > 0.0f)) return false;
        out->x[i] = (clipped[i][0] / clipped[i][3] * 0.5f + 0.5f) * static_cast<float>(m_width);
        out->y[i] = (clipped[i][1] / clipped[i][3] * 0.5f + 0.5f) * static_cast<float>(m_height);
        x0 = std::min(x0, out->x[i]), x1 = std::max(x1, out->x[i]);
        y0 = std::min(y0, out->y[i]), y1 = std::max(y1, out->y[i]);
    }
    out->corners = m;
    float area = 0.0f;  // twice the signed area; its sign is the winding
    for (int i = 0; i < m; ++i) area += out->x[i] * out->y[(i + 1) % m] - out->x[(i + 1) % m] * out->y[i];
    // Edge on, or a corner past what a float holds: judged by no tile, it is simply drawn.
    if (area == 0.0f || !std::isfinite(area) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return false;
    const float winding = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < m; ++i) {
        out->dx[i] = (out->x[(i + 1) % m] - out->x[i]) * winding;
        out->dy[i] = (out->y[(i + 1) % m] - out->y[i]) * winding;
    }
    // Every pixel it can touch is in a tile its bounding box touches, clamped to the window (GL
    // clips what lies outside).
    const auto tile = [](float v, int count) {
        return static_cast<int>(
            std::clamp(std::floor(v / static_cast<float>(kTilePixels)), 0.0f, static_cast<float>(count - 1)));
    };
    out->tileX0 = tile(x0, m_columns), out->tileX1 = tile(x1, m_columns);
    out->tileY0 = tile(y0, m_rows), out->tileY1 = tile(y1, m_rows);
    return true;
}

bool MeshOcclusion::Hidden(const Polygon& p) const {
    for (int ty = p.tileY0; ty <= p.tileY1; ++ty)
        for (int tx = p.tileX0; tx <= p.tileX1; ++tx)
            if (m_painted[static_cast<std::size_t>(ty * m_columns + tx)] == 0) return false;
    return true;
}

void MeshOcclusion::Paint(const Polygon& p) {
    for (int ty = p.tileY0; ty <= p.tileY1; ++ty) {
        for (int tx = p.tileX0; tx <= p.tileX1; ++tx) {
            std::uint8_t& painted = m_painted[static_cast<std::size_t>(ty * m_columns + tx)];
            if (painted != 0) continue;
            const auto x0 = static_cast<float>(tx * kTilePixels), y0 = static_cast<float>(ty * kTilePixels);
            const float x1 = std::min(x0 + kTilePixels, static_cast<float>(m_width));
            const float y1 = std::min(y0 + kTilePixels, static_cast<float>(m_height));
            if (!p.Contains(x0, y0, x1, y1)) continue;
            painted = 1;
            ++m_paintedTiles;
        }
    }
}

void MeshOcclusion::Reserve(std::size_t triangles) {
    m_drawn.reserve(triangles);
    m_ranges.reserve(triangles);
}

void MeshOcclusion::PlanAll(const MeshBuffers& mesh) {
    m_ranges.clear();
    for (const MeshBuffers::Run& run : mesh.Runs()) m_ranges.push_back({run.opaque, run.firstIndex, run.indexCount});
    m_coversWindow = false;
}

void MeshOcclusion::Plan(const MeshBuffers& mesh, const Matrix4& mvp, int width, int height) {
    m_width = std::max(width, 1), m_height = std::max(height, 1);
    m_columns = (m_width + kTilePixels - 1) / kTilePixels;
    m_rows = (m_height + kTilePixels - 1) / kTilePixels;
    m_painted.assign(static_cast<std::size_t>(m_columns * m_rows), 0);
    m_paintedTiles = 0;
    const auto vertices = mesh.Vertices();
    const auto indices = mesh.Indices();
    const auto runs = mesh.Runs();
    m_drawn.assign(indices.size() / 3, 0);
    // From the last triangle to the first, so that each is judged by what is painted over it.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        for (int t = run->firstIndex + run->indexCount - 3; t >= run->firstIndex; t -= 3) {
            Clip corners[3];
            for (int k = 0; k < 3; ++k) {
                const MeshBuffers::Vertex& v = vertices[indices[static_cast<std::size_t>(t + k)]];
                corners[k] = mvp.Apply({v.x, v.y, v.z});
            }
            // One that cannot be placed in the window (wholly behind the camera, say) is left to GL.
            Polygon p;
            const bool placed = Project(corners, &p);
            if (placed && Hidden(p)) continue;
            m_drawn[static_cast<std::size_t>(t / 3)] = 1;
            if (placed && run->opaque) Paint(p);
        }
    }
    m_coversWindow = m_paintedTiles == m_columns * m_rows;
    m_ranges.clear();
    for (const MeshBuffers::Run& run : runs) {
        for (int t = run.firstIndex; t < run.firstIndex + run.indexCount; t += 3) {
            if (m_drawn[static_cast<std::size_t>(t / 3)] == 0) continue;
            const bool extends = !m_ranges.empty() && m_ranges.back().opaque == run.opaque &&
                                 m_ranges.back().firstIndex + m_ranges.back().indexCount == t;
            if (extends) {
                m_ranges.back().indexCount += 3;
            } else {
                m_ranges.push_back({run.opaque, t, 3});
            }
        }
    }
}

}  // namespace zorblent
