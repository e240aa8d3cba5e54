// The renderer skips what the last window-covering triangle hides; a triangle must only count as
// covering when no pixel of what came before it could show.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/MeshOcclusion.h"

namespace zorblent {
namespace {

constexpr int kWidth = 100, kHeight = 200;

using Clip = std::array<float, 4>;

// Clip-space corners of a triangle given in window pixels at depth 0 and w = 1.
void InPixels(std::array<float, 6> xy, Clip (&out)[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = {xy[2 * i] / kWidth * 2.0f - 1.0f, xy[2 * i + 1] / kHeight * 2.0f - 1.0f, 0.0f, 1.0f};
}

TEST(MeshOcclusionTest, ATriangleCoversTheWindowOnlyWithAPixelToSpareAndInFrontOfTheCamera) {
    struct Case {
        const char* what;
        std::array<float, 6> pixels;
        bool covers;
    };
    const Case cases[] = {
        {"far around the window", {-500, -500, 2000, -500, -500, 2000}, true},
        {"either winding", {-500, -500, -500, 2000, 2000, -500}, true},
        {"two edges a pixel and a half outside the window", {-1.5f, -1.5f, 2000, -1.5f, -1.5f, 2000}, true},
        {"two edges half a pixel outside the window", {-0.5f, -0.5f, 2000, -0.5f, -0.5f, 2000}, false},
        {"an edge through the middle", {-500, -500, 2000, -500, -500, 100}, false},
        {"degenerate", {-500, -500, -500, -500, 2000, 2000}, false},
    };
    for (const Case& c : cases) {
        Clip corners[3];
        InPixels(c.pixels, corners);
        EXPECT_EQ(CoversWindow(corners, kWidth, kHeight), c.covers) << c.what;
    }
    // Behind the near plane (z < -w) nothing is drawn; half behind, the part in front must cover alone.
    Clip behind[3];
    InPixels({-500, -500, 2000, -500, -500, 2000}, behind);
    for (Clip& corner : behind) corner[2] = -2.0f;
    EXPECT_FALSE(CoversWindow(behind, kWidth, kHeight));
    behind[0][2] = -0.9f;  // only a sliver near the first corner stays in front
    EXPECT_FALSE(CoversWindow(behind, kWidth, kHeight));
    behind[0][2] = 0.5f;  // the part in front reaches 60% of the way to the others, past the window
    EXPECT_TRUE(CoversWindow(behind, kWidth, kHeight));
}

// A mesh of triangles given in clip space (w = 1), each with its own vertices and opacity.
MeshBuffers Triangles(const std::vector<std::pair<std::array<float, 6>, float>>& triangles) {
    Mesh mesh;
    for (const auto& [ndc, alpha] : triangles) {
        for (int i = 0; i < 3; ++i) {
            mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
            mesh.vertices.push_back({ndc[2 * i], ndc[2 * i + 1], 0.0f});
            mesh.colors.push_back({1, 1, 1, alpha});
        }
    }
    MeshBuffers buffers;
    buffers.Prepare(mesh);
    return buffers;
}

TEST(MeshOcclusionTest, DrawingStartsAtTheLastOpaqueTriangleThatCoversTheWindow) {
    const std::array<float, 6> covering = {-10, -10, 30, -10, -10, 30}, small = {0, 0, 0.5f, 0, 0, 0.5f};
    const Matrix4 identity;
    EXPECT_EQ(
        FirstVisibleIndex(Triangles({{covering, 1}, {small, 1}, {covering, 1}, {small, 1}}), identity, kWidth, kHeight),
        6);
    // A translucent triangle lets what is under it show.
    EXPECT_EQ(FirstVisibleIndex(Triangles({{covering, 1}, {covering, 0.5f}, {small, 1}}), identity, kWidth, kHeight),
              0);
    EXPECT_EQ(FirstVisibleIndex(Triangles({{small, 1}, {covering, 0.5f}}), identity, kWidth, kHeight), -1);
    EXPECT_EQ(FirstVisibleIndex(MeshBuffers{}, identity, kWidth, kHeight), -1);
}

}  // namespace
}  // namespace zorblent
