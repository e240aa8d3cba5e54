// What of the mesh is hidden before it is drawn. The play field is painted back to front, and the
// shapes near the camera are so large that they cover the window several times over: anything
// painted before what covers it never shows. Under a software renderer those shapes are most of
// the frame's cost (a round at 720x1280 paints up to thirteen windows' worth of pixels where one
// or two would do), so the renderer leaves out the triangles that cannot show.
//
// The window is cut into tiles. Going from the last triangle to the first, a tile counts as
// painted once an opaque triangle contains it whole, with a pixel to spare (clipped to the
// camera's near and far planes, the rasteriser's own rounding cannot leave a pixel of it out). A
// triangle whose every tile is painted by triangles after it is left out: every pixel it would
// touch is painted again, fully, later. When every tile is painted, the clear is not needed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Matrix4.h"
#include "engine/render/MeshBuffers.h"

namespace zorblent {

class MeshOcclusion {
public:
    static constexpr int kTilePixels = 64;

    // Consecutive triangles to draw, all of one run.
    struct Range {
        bool opaque = true;
        int firstIndex = 0, indexCount = 0;
    };

    // Room for a mesh of `triangles`: once a window's size has been planned for, planning such a
    // mesh in a window no larger allocates nothing.
    void Reserve(std::size_t triangles);
    // Finds what to draw of the mesh in a `width` x `height` window seen through `mvp`.
    void Plan(const MeshBuffers& mesh, const Matrix4& mvp, int width, int height);
    // Draws every triangle of the mesh, hidden or not.
    void PlanAll(const MeshBuffers& mesh);
    std::span<const Range> Visible() const { return m_ranges; }
    // Every pixel of the window is painted by an opaque triangle.
    bool CoversWindow() const { return m_coversWindow; }

private:
    using Clip = std::array<float, 4>;  // x, y, z, w
    struct Polygon;                     // a triangle clipped and seen in window pixels
    bool Project(const Clip (&corners)[3], Polygon* out) const;
    bool Hidden(const Polygon& p) const;
    void Paint(const Polygon& p);

    int m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    std::vector<std::uint8_t> m_painted;  // by tile, row by row
    int m_paintedTiles = 0;
    std::vector<std::uint8_t> m_drawn;  // by triangle
    std::vector<Range> m_ranges;
    bool m_coversWindow = false;
};

}  // namespace zorblent
