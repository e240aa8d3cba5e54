// The mesh as the renderer hands it to GL: only opaque triangles are drawn without blending, the
// runs keep the triangles' order, and damaged triangles draw nothing.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/MeshBuffers.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

// A mesh of triangles over their own three vertices, each triangle with its vertices' alphas.
Mesh TrianglesWithAlphas(const std::vector<std::array<float, 3>>& alphas) {
    Mesh mesh;
    for (const auto& triangle : alphas) {
        for (const float a : triangle) {
            mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
            mesh.vertices.push_back({static_cast<float>(mesh.vertices.size()), 0.0f, 0.0f});
            mesh.colors.push_back({1.0f, 0.5f, 0.0f, a});
        }
    }
    return mesh;
}

std::vector<std::array<int, 3>> RunsOf(const MeshBuffers& buffers) {
    std::vector<std::array<int, 3>> runs;
    for (const MeshBuffers::Run& r : buffers.Runs()) runs.push_back({r.opaque ? 1 : 0, r.firstIndex, r.indexCount});
    return runs;
}

TEST(MeshBuffersTest, OpaqueAndTranslucentTrianglesRunInTheirOrder) {
    MeshBuffers buffers;
    // A triangle is opaque only when all three corners are; a corner at 254.6/255 rounds to opaque.
    buffers.Prepare(TrianglesWithAlphas({{1, 1, 1}, {1, 1, 1}, {1, 0.5f, 1}, {0.2f, 0.2f, 0.2f}, {1, 1, 0.9985f}}));
    EXPECT_EQ(RunsOf(buffers), (std::vector<std::array<int, 3>>{{1, 0, 6}, {0, 6, 6}, {1, 12, 3}}));
    ASSERT_EQ(buffers.Vertices().size(), 15u);
    EXPECT_EQ(buffers.Vertices()[7].a, 128);

    Mesh mesh = TrianglesWithAlphas({{1, 1, 1}, {0.5f, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    mesh.triangles[3] = 99;                                           // names a vertex the mesh lacks
    mesh.triangles[9] = mesh.triangles[10] = mesh.triangles[11] = 2;  // degenerate, after the last real one
    mesh.triangles.push_back(0);                                      // a partial triangle at the end
    buffers.Prepare(mesh);
    EXPECT_EQ(RunsOf(buffers), (std::vector<std::array<int, 3>>{{1, 0, 9}}));
    ASSERT_EQ(buffers.Indices().size(), 12u);
    EXPECT_EQ(buffers.Indices()[3], 0);  // the damaged triangle is drawn degenerate
    EXPECT_EQ(buffers.Indices()[4], 0);

    buffers.Prepare(Mesh{});
    EXPECT_TRUE(buffers.Runs().empty());
}

TEST(MeshBuffersTest, AMeshNoLargerThanAnyBeforeIsPreparedWithoutAllocating) {
    MeshBuffers buffers;
    buffers.Reserve(640, 1536);
    const Mesh big = TrianglesWithAlphas(std::vector<std::array<float, 3>>(200, {1, 0.5f, 1}));
    const Mesh small = TrianglesWithAlphas({{1, 1, 1}, {0.5f, 1, 1}});
    buffers.Prepare(big);
    const std::int64_t before = alloc::Allocations();
    buffers.Prepare(small);
    buffers.Prepare(big);
    EXPECT_EQ(alloc::Allocations() - before, 0);
}

}  // namespace
}  // namespace zorblent
