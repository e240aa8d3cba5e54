// The scene's mesh as the renderer hands it to GL: vertices with byte colours, 16-bit indices, and
// the triangles cut into runs that are all opaque or not. An opaque triangle is drawn without
// blending: that gives its own colour all the same, without reading back every pixel it covers,
// which a software renderer pays for each of the big shapes near the camera.
//
// Nothing here touches GL, so it can be checked without a display. The buffers keep their
// capacity, so preparing a mesh no larger than any before allocates nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Scene.h"

namespace zorblent {

class MeshBuffers {
public:
    struct Vertex {
        float x, y, z;
        std::uint8_t r, g, b, a;
    };
    // Consecutive triangles, all opaque or all not, drawn with one call.
    struct Run {
        bool opaque = true;
        int firstIndex = 0, indexCount = 0;
    };

    void Reserve(std::size_t vertices, std::size_t indices);
    // Whole triangles only, each naming vertices the mesh has (at most 65535): any other is kept in
    // the list as (0, 0, 0) and drawn degenerate. The runs end at the last real triangle.
    void Prepare(const Mesh& mesh);

    std::span<const Vertex> Vertices() const { return m_vertices; }
    std::span<const std::uint16_t> Indices() const { return m_indices; }
    std::span<const Run> Runs() const { return m_runs; }

private:
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::vector<Run> m_runs;
};

}  // namespace zorblent
