/*
 * Checks how polygons become vertices, colours and indices in the game's working buffers, and how
 * these reach the scene's mesh. A frame is one BeginUpdateMesh, which sets the counts to zero,
 * then DrawPolygon calls, which append, then one EndUpdateMesh, which uploads. Tests of shapes
 * read the working buffers straight after drawing; tests of the upload read the mesh after
 * EndUpdateMesh. The buffers keep their fixed sizes, so a polygon that does not fit is dropped
 * whole. The easing function Hermite is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/Game.h"
#include "game/drawing/Hermite.h"
#include "hosts/headless/HeadlessPlatform.h"

namespace zorblent {
namespace {

constexpr Color kRed = {1.0f, 0.0f, 0.0f, 1.0f};

// Members are built in the order they are declared and destroyed in reverse. The game is given the
// platform and the scene, so both have to stand above it, and mesh is a reference into the scene,
// through which each upload can be seen.
struct MeshTest : ::testing::Test {
    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 1};
    Scene scene;
    Game game{world.platform, scene};
    const Mesh& mesh = scene.meshHolder.mesh;

    void SetUp() override {
        // Has to come first: CreateMeshBuffers works on the mesh of the holder set here.
        game.meshFilter = &scene.meshHolder;
        game.CreateMeshBuffers();
    }

    struct Counts {
        int vertices, indices;
    };
    // Begins a new frame, so the counts returned belong to this polygon alone. It does not upload,
    // so the mesh stays as it was.
    Counts DrawOne(float sides, float radius = 1.0f, Color color = kRed) {
        game.BeginUpdateMesh();
        game.DrawPolygon(sides, radius, 0.0f, 0.0f, color);
        EXPECT_EQ(game.m_numMeshColors, game.m_numMeshVertices);
        // m_numMeshTriangles counts indices, three to a triangle, and not triangles.
        return {game.m_numMeshVertices, game.m_numMeshTriangles};
    }
};

TEST_F(MeshTest, SetUpGivesTheMeshZeroedArraysOfTheFixedSizes) {
    EXPECT_EQ(game.m_mesh, &scene.meshHolder.mesh);
    EXPECT_EQ(mesh.vertices.size(), 640u);
    EXPECT_EQ(mesh.colors.size(), 640u);
    EXPECT_EQ(mesh.triangles.size(), 1536u);
    // A triangle whose three indices are equal covers no area, so a mesh full of zeros shows
    // nothing.
    EXPECT_TRUE(std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [](int i) { return i == 0; }));
    EXPECT_TRUE(std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](Vec3 v) { return v == Vec3{}; }));
    EXPECT_EQ(game.m_meshVertices.size(), 640u);
    EXPECT_EQ(game.m_meshColors.size(), 640u);
    EXPECT_EQ(game.m_meshTriangles.size(), 1536u);
    // The mesh holds copies: writing the working buffers does not touch what was uploaded.
    EXPECT_NE(mesh.vertices.data(), game.m_meshVertices.data());
}

TEST_F(MeshTest, CornersAndIndicesPerSideCount) {
    struct Case {
        float sides;
        int vertices, indices;
    };
    // A fan over n corners has n - 2 triangles, so 3 * (n - 2) indices. In the rows above six
    // sides the corners are 6 + 32 * (sides - 6): 6.25 gives 6 + 8 = 14 corners and 36 indices,
    // and 7 gives 38 and 108.
    const Case cases[] = {
        {3.0f, 3, 3},     // triangle: one fan triangle
        {4.0f, 4, 6},     // square
        {5.0f, 5, 9},     // pentagon
        {6.0f, 6, 12},    // hexagon
        {3.2f, 4, 6},     // a fractional count rounds its corners up
        {6.25f, 14, 36},  // above six the corners grow steeply...
        {6.5f, 22, 60},   // ...
        {7.0f, 38, 108},  // ...so that seven reads as a circle
    };
    for (const Case& c : cases) {
        const Counts got = DrawOne(c.sides);
        EXPECT_EQ(got.vertices, c.vertices) << "sides " << c.sides;
        EXPECT_EQ(got.indices, c.indices) << "sides " << c.sides;
    }
}

TEST_F(MeshTest, NothingIsDrawnForDegeneratePolygons) {
    struct Case {
        float sides, radius, alpha;
    };
    // Every ordered comparison with NAN is false, so a guard written as "return if sides is below
    // the least" would let it through. The two NAN rows hold the guards to a form that refuses it.
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f},   // a line
        {1.0f, 1.0f, 1.0f},   // a point
        {-3.0f, 1.0f, 1.0f},  // nonsense
        {NAN, 1.0f, 1.0f},    // nonsense
        {4.0f, 0.0f, 1.0f},   // no size
        {4.0f, -1.0f, 1.0f},  // shrunk past nothing
        {4.0f, NAN, 1.0f},    // nonsense
        {4.0f, 1.0f, 0.0f},   // invisible
        {4.0f, 1.0f, -0.5f},  // invisible
    };
    for (const Case& c : cases) {
        const Counts got = DrawOne(c.sides, c.radius, {1.0f, 1.0f, 1.0f, c.alpha});
        EXPECT_EQ(got.vertices, 0) << c.sides << " " << c.radius << " " << c.alpha;
        EXPECT_EQ(got.indices, 0) << c.sides << " " << c.radius << " " << c.alpha;
    }
    EXPECT_EQ(game.m_meshPolygonsDroppedThisFrame, 0);  // not drawn is not dropped
}

TEST_F(MeshTest, FractionalSidesSpaceCornersByTheFractionalAngle) {
    const float rotation = 0.3f;
    const float radius = 2.0f;
    game.BeginUpdateMesh();
    game.DrawPolygon(3.5f, radius, rotation, -1.5f, kRed);
    ASSERT_EQ(game.m_numMeshVertices, 4);
    for (int k = 0; k < 4; ++k) {
        // The step is a full turn divided by 3.5, about 102.9 degrees, so the fourth corner lies
        // at about 308.6 degrees from the first and the closing edge spans only the 51.4 left.
        // Spacing four corners evenly would draw a square instead.
        const float angle = rotation + static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / 3.5f;
        const Vec3 v = game.m_meshVertices[static_cast<std::size_t>(k)];
        EXPECT_NEAR(v.x, radius * std::cos(angle), 1e-5f) << "corner " << k;
        EXPECT_NEAR(v.y, radius * std::sin(angle), 1e-5f) << "corner " << k;
        EXPECT_EQ(v.z, -1.5f);
        EXPECT_EQ(game.m_meshColors[static_cast<std::size_t>(k)], kRed);
    }
}

TEST_F(MeshTest, PolygonsAreClockwiseFansAndFollowEachOther) {
    game.BeginUpdateMesh();
    game.DrawPolygon(3.0f, 1.0f, 0.0f, 0.0f, kRed);
    game.DrawPolygon(5.0f, 1.0f, 0.0f, 0.0f, kRed);
    // Each fan starts from its polygon's first corner, 0 and then 3, as the indices count from the
    // start of the buffer. The corners run anticlockwise by angle, so the last two of each
    // triangle are swapped, (0, 2, 1), to turn it clockwise.
    const std::vector<int> expected = {0, 2, 1, 3, 5, 4, 3, 6, 5, 3, 7, 6};
    ASSERT_EQ(game.m_numMeshTriangles, static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), game.m_meshTriangles.begin()));
    EXPECT_EQ(game.m_numMeshVertices, 8);
}

TEST_F(MeshTest, AFrameUploadsWholeBuffersWithTheRestDegenerate) {
    game.BeginUpdateMesh();
    game.DrawPolygon(7.0f, 1.0f, 0.0f, 0.0f, kRed);
    game.EndUpdateMesh();
    // 38 corners make 36 triangles, so the indices fill places 0 to 107 and the last triangle
    // takes 105 to 107.
    EXPECT_EQ(mesh.triangles[106], 37);  // the last fan triangle (0, 37, 36)
    EXPECT_EQ(mesh.triangles[107], 36);
    EXPECT_EQ(mesh.colors[37], kRed);

    const unsigned uploads = mesh.uploadCount;
    // A frame without polygons must upload too, or the shape of the frame before would stay in the
    // mesh.
    game.BeginUpdateMesh();
    game.EndUpdateMesh();
    EXPECT_EQ(mesh.uploadCount, uploads + 1);
    ASSERT_EQ(mesh.triangles.size(), 1536u);
    EXPECT_TRUE(std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [](int i) { return i == 0; }));
    // Stale vertices stay in the buffer, referred to by nothing.
    EXPECT_EQ(mesh.vertices.size(), 640u);
    EXPECT_EQ(mesh.colors[37], kRed);
}

TEST_F(MeshTest, APolygonThatDoesNotFitIsDroppedWithAllAfterIt) {
    // Squares spend vertices faster than indices, seven-sided shapes indices faster than vertices.
    // 6.125 sides make 10 corners (24 indices), 6.15625 make 11 (27 indices).
    struct Polygons {
        int count;
        float sides;
    };
    struct Case {
        const char* name;
        std::vector<Polygons> polygons;
        int vertices, indices, dropped;
    };
    // 160 squares use 640 vertices; after 159 only 4 are left, too few for a pentagon. 14
    // seven-sided shapes use 14 * 108 = 1512 indices and leave 24, which 6.125 sides fill exactly
    // and the 27 of 6.15625 exceed. In the last row the triangle needs only 3, but it follows a
    // dropped polygon and is dropped as well, hence 2.
    const Case cases[] = {
        {"vertices exactly full", {{160, 4.0f}}, 640, 960, 0},
        {"one vertex short", {{159, 4.0f}, {1, 5.0f}}, 636, 954, 1},
        {"one over the vertices, then a fitting one", {{160, 4.0f}, {1, 3.0f}}, 640, 960, 1},
        {"indices exactly full", {{14, 7.0f}, {1, 6.125f}}, 542, 1536, 0},
        {"three indices over, then one that would fit", {{14, 7.0f}, {1, 6.15625f}, {1, 3.0f}}, 532, 1512, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one game and this count runs on across frames, so the difference is
        // compared. A frame adds one to it, however many polygons it dropped.
        const std::int64_t framesWithDrops = game.m_meshFramesWithDrops;
        game.BeginUpdateMesh();
        for (const Polygons& p : c.polygons)
            for (int i = 0; i < p.count; ++i) game.DrawPolygon(p.sides, 1.0f, 0.0f, 0.0f, kRed);
        EXPECT_EQ(game.m_numMeshVertices, c.vertices);
        EXPECT_EQ(game.m_numMeshColors, c.vertices);
        EXPECT_EQ(game.m_numMeshTriangles, c.indices);
        EXPECT_EQ(game.m_meshPolygonsDroppedThisFrame, c.dropped);
        game.EndUpdateMesh();
        EXPECT_EQ(game.m_meshFramesWithDrops - framesWithDrops, c.dropped > 0 ? 1 : 0);
        EXPECT_EQ(game.m_meshVertices.size(), 640u);
        EXPECT_EQ(game.m_meshTriangles.size(), 1536u);
        EXPECT_EQ(mesh.triangles.size(), 1536u);
        // No index may point past the vertices of this frame, where corners of earlier frames may
        // still lie.
        const int maxIndex = *std::max_element(mesh.triangles.begin(), mesh.triangles.end());
        EXPECT_LT(maxIndex, c.vertices);
    }
    // The next frame starts with room again.
    EXPECT_EQ(DrawOne(4.0f).vertices, 4);
}

TEST_F(MeshTest, AHugeSideCountIsDroppedNotWritten) {
    game.BeginUpdateMesh();
    // An infinite side count has no corner count that an int can hold, and converting it would be
    // undefined in C++, so it has to be refused before that. By the rule for more than six sides,
    // 100 sides would need 3014 corners. Both count as dropped, unlike NAN, which is just not
    // drawn.
    game.DrawPolygon(INFINITY, 1.0f, 0.0f, 0.0f, kRed);
    game.DrawPolygon(100.0f, 1.0f, 0.0f, 0.0f, kRed);
    EXPECT_EQ(game.m_numMeshVertices, 0);
    EXPECT_EQ(game.m_meshPolygonsDroppedThisFrame, 2);
}

TEST(MeshBuilderWithoutBuffers, DrawsNothingAndDoesNotCrash) {
    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 1};
    Scene scene;
    // Neither meshFilter is set nor CreateMeshBuffers called, so the three calls below must each
    // cope with having no buffers and no mesh to upload to.
    Game game{world.platform, scene};
    game.BeginUpdateMesh();
    game.DrawPolygon(4.0f, 1.0f, 0.0f, 0.0f, kRed);
    game.EndUpdateMesh();
    EXPECT_EQ(game.m_numMeshVertices, 0);
    EXPECT_EQ(scene.meshHolder.mesh.uploadCount, 0u);
}

TEST(Hermite, EasesAndClampsOnlyTheEasedFactor) {
    struct Case {
        float start, end, value, result;
    };
    // The factor is t = v * v * (3 - 2 * v), and t is clamped to 0..1, not v. For v = 1.2 it is
    // 1.44 * 0.6 = 0.864; clamping v first would give 1 there and for 3, and 0 for -1. From 6 to 2
    // at 0.25 the result is 6 - 4 * 0.15625 = 5.375.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.25f, 0.15625f}, {0.0f, 1.0f, 0.5f, 0.5f},
        {0.0f, 1.0f, 1.0f, 1.0f},  {0.0f, 1.0f, 1.2f, 0.864f},  // past 1 the cubic turns back
        {0.0f, 1.0f, 3.0f, 0.0f},                               // t = -27, clamped to the start
        {0.0f, 1.0f, -1.0f, 1.0f},                              // t = 5, clamped to the end
        {2.0f, 6.0f, 0.5f, 4.0f},  {6.0f, 2.0f, 0.25f, 5.375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Hermite(c.start, c.end, c.value), c.result, 1e-6f) << c.start << " " << c.end << " " << c.value;
}

}  // namespace
}  // namespace zorblent
