// Track generation and mesh building, the two pieces of the game that touch thousands of entries.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "hosts/headless/HeadlessPlatform.h"

namespace zorblent {
namespace {

struct BareGame {
    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 3};
    Scene scene;
    Game game{world.platform, scene};

    BareGame() {
        game.meshFilter = &scene.meshHolder;
        game.CreateMeshBuffers();
    }
};

// Arguments: the stage, then 1 for a menu track or 0 for a round's (on the first stage with the
// tutorial opening).
void BM_GenerateNewTrack(benchmark::State& state) {
    BareGame g;
    const auto stage = static_cast<Difficulty>(state.range(0));
    const bool forMenu = state.range(1) != 0;
    g.game.m_bestTime[0] = 0.0f;
    for (auto _ : state) {
        g.game.GenerateNewTrack(stage, forMenu);
        benchmark::DoNotOptimize(g.game.m_track.data());
    }
}
BENCHMARK(BM_GenerateNewTrack)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {1, 0}})
    ->ArgNames({"stage", "menu"});

// One polygon per call; the frame is restarted whenever the buffers are nearly full.
void BM_DrawPolygon(benchmark::State& state) {
    BareGame g;
    const float sides = static_cast<float>(state.range(0));
    g.game.BeginUpdateMesh();
    for (auto _ : state) {
        if (g.game.m_numMeshVertices > 600 || g.game.m_numMeshTriangles > 1400) g.game.BeginUpdateMesh();
        g.game.DrawPolygon(sides, 10.0f, 0.25f, 0.0f, Color::White());
    }
}
BENCHMARK(BM_DrawPolygon)->Arg(3)->Arg(6)->Arg(7);

// A heavy frame near the budget: 40 track shapes in view, ten of them seven-sided, and the
// player's outline, body and ring, then the upload.
void BM_MeshFrame(benchmark::State& state) {
    BareGame g;
    for (auto _ : state) {
        g.game.BeginUpdateMesh();
        for (int i = 0; i < 30; ++i)
            g.game.DrawPolygon(static_cast<float>(3 + i % 4), 80.0f - 2.0f * static_cast<float>(i),
                               0.01f * static_cast<float>(i), 0.0f, Color::White());
        for (int i = 0; i < 10; ++i)
            g.game.DrawPolygon(7.0f, 10.0f - static_cast<float>(i), 0.0f, 0.0f, Color::White());
        g.game.DrawPolygon(5.3f, 2.0f, 0.0f, 0.0f, Color::White());
        g.game.DrawPolygon(5.3f, 1.75f, 0.0f, 0.0f, Color::Black());
        g.game.DrawPolygon(5.3f, 1.5f, 0.0f, 0.0f, Color::Red());
        g.game.EndUpdateMesh();
        benchmark::DoNotOptimize(g.scene.meshHolder.mesh.triangles.data());
    }
    state.counters["vertices"] = static_cast<double>(g.game.m_numMeshVertices);
    state.counters["indices"] = static_cast<double>(g.game.m_numMeshTriangles);
    state.counters["dropped"] = static_cast<double>(g.game.m_meshPolygonsDroppedThisFrame);
}
BENCHMARK(BM_MeshFrame);

}  // namespace
}  // namespace zorblent
