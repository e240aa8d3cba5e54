// The renderer leaves out the mesh triangles that later opaque ones paint over; a triangle may
// only be left out when no pixel of it could show.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/MeshOcclusion.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

constexpr int kWidth = 128, kHeight = 256;  // two by four tiles

// A triangle in window pixels; seen through the identity its depth is z and w is 1.
struct Triangle {
    std::array<float, 6> pixels;
    float alpha = 1.0f;
    std::array<float, 3> z = {0, 0, 0};
};

MeshBuffers Triangles(const std::vector<Triangle>& triangles) {
    Mesh mesh;
    for (const Triangle& t : triangles) {
        for (std::size_t i = 0; i < 3; ++i) {
            mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
            mesh.vertices.push_back(
                {t.pixels[2 * i] / kWidth * 2.0f - 1.0f, t.pixels[2 * i + 1] / kHeight * 2.0f - 1.0f, t.z[i]});
            mesh.colors.push_back({1, 1, 1, t.alpha});
        }
    }
    MeshBuffers buffers;
    buffers.Prepare(mesh);
    return buffers;
}

// The first index of each triangle drawn, in order.
std::vector<int> Drawn(const MeshOcclusion& occlusion) {
    std::vector<int> drawn;
    for (const MeshOcclusion::Range& r : occlusion.Visible())
        for (int t = r.firstIndex; t < r.firstIndex + r.indexCount; t += 3) drawn.push_back(t);
    return drawn;
}

constexpr std::array<float, 6> kAround = {-500, -500, 2000, -500, -500, 2000};  // the whole window
constexpr std::array<float, 6> kSmall = {10, 10, 50, 10, 10, 50};               // inside the first tile
constexpr std::array<float, 6> kOnTheCut = {80, 80, 110, 80, 80, 110};          // inside tile (1, 1)
// The window cut in two along a line from (0, 203) to (128, 53), each half well past its edges.
// The cut runs through tile (1, 1); tile (0, 0) is wholly in the lower half.
constexpr std::array<float, 6> kLowerHalf = {-300, -300, 428, -300, -300, 556};
constexpr std::array<float, 6> kUpperHalf = {-300, 556, 428, -300, 428, 556};

TEST(MeshOcclusionTest, WhatLaterOpaqueTrianglesPaintOverIsLeftOut) {
    struct Case {
        const char* what;
        std::vector<Triangle> triangles;
        std::vector<int> drawn;
        bool coversWindow;
    };
    const Case cases[] = {
        {"a cover hides what came before", {{kAround}, {kSmall}, {kAround}, {kSmall}}, {6, 9}, true},
        {"a translucent cover hides nothing", {{kAround}, {kSmall}, {kAround, 0.5f}}, {0, 3, 6}, true},
        {"two halves hide what lies wholly in one of them, not what the cut runs past",
         {{kSmall}, {kOnTheCut}, {kLowerHalf}, {kUpperHalf}},
         {3, 6, 9},
         false},
        {"nothing covers", {{kSmall}, {kSmall}}, {0, 3}, false},
        {"off the window or edge on, a triangle paints nothing and is left to GL",
         {{kSmall}, {{200, -600, 3000, -600, 200, 3000}}, {{-500, -500, 2000, 2000, 800, 800}}},
         {0, 3, 6},
         false},
        {"behind the near plane a cover paints nothing", {{kSmall}, {kAround, 1, {-2, -2, -2}}}, {0, 3}, false},
        {"past the far plane neither", {{kSmall}, {kAround, 1, {2, 2, 2}}}, {0, 3}, false},
        // The part in front of the near plane reaches 60% of the way to the other corners.
        {"half behind it, the part in front still covers", {{kSmall}, {kAround, 1, {0.5f, -2, -2}}}, {3}, true},
        // Only a sliver near the first corner stays in front.
        {"mostly behind it, the sliver in front does not", {{kSmall}, {kAround, 1, {-0.9f, -2, -2}}}, {0, 3}, false},
        // The rasteriser's rounding must not be able to leave a pixel along an edge unpainted.
        {"a cover half a pixel past the window's edges leaves the tiles along them",
         {{kSmall}, {{-0.5f, -0.5f, 2000, -0.5f, -0.5f, 2000}}},
         {0, 3},
         false},
        {"a pixel and a half past them paints them", {{kSmall}, {{-1.5f, -1.5f, 2000, -1.5f, -1.5f, 2000}}}, {3}, true},
    };
    MeshOcclusion occlusion;
    for (const Case& c : cases) {
        occlusion.Plan(Triangles(c.triangles), Matrix4{}, kWidth, kHeight);
        EXPECT_EQ(Drawn(occlusion), c.drawn) << c.what;
        EXPECT_EQ(occlusion.CoversWindow(), c.coversWindow) << c.what;
    }
}

TEST(MeshOcclusionTest, DrawnTrianglesAreGroupedIntoRangesOfOneOpacity) {
    MeshOcclusion occlusion;
    // Translucent small triangles between opaque ones: each run of drawn triangles is one range,
    // and the hidden first triangle starts none.
    occlusion.Plan(Triangles({{kSmall}, {kAround}, {kOnTheCut}, {kSmall, 0.5f}, {kOnTheCut, 0.5f}, {kSmall}}),
                   Matrix4{}, kWidth, kHeight);
    ASSERT_EQ(occlusion.Visible().size(), 3u);
    const MeshOcclusion::Range expected[] = {{true, 3, 6}, {false, 9, 6}, {true, 15, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(occlusion.Visible()[i].opaque, expected[i].opaque) << i;
        EXPECT_EQ(occlusion.Visible()[i].firstIndex, expected[i].firstIndex) << i;
        EXPECT_EQ(occlusion.Visible()[i].indexCount, expected[i].indexCount) << i;
    }
}

TEST(MeshOcclusionTest, PlanningAReservedMeshAllocatesNothingOnceTheWindowIsKnown) {
    std::vector<Triangle> triangles;
    for (int i = 0; i < 40; ++i) triangles.push_back({i % 2 == 0 ? kSmall : kOnTheCut, i % 3 == 0 ? 0.5f : 1.0f});
    const MeshBuffers many = Triangles(triangles), few = Triangles({{kAround}, {kSmall, 0.5f}});
    MeshOcclusion occlusion;
    occlusion.Reserve(many.Indices().size() / 3);
    occlusion.Plan(few, Matrix4{}, kWidth, kHeight);
    const std::int64_t before = alloc::Allocations();
    occlusion.Plan(many, Matrix4{}, kWidth, kHeight);
    occlusion.Plan(few, Matrix4{}, kWidth / 2, kHeight);
    EXPECT_EQ(alloc::Allocations() - before, 0);
}

}  // namespace
}  // namespace zorblent
