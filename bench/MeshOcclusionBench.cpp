// The renderer's planning of what of the mesh shows, on the CPU, at the richest frame of a
// level-5 round in a 720x1280 window.
#include <benchmark/benchmark.h>

#include "bench/LudicrousRound.h"
#include "engine/render/FieldView.h"
#include "engine/render/MeshOcclusion.h"

namespace zorblent {
namespace {

// Builds one posed frame outside the timed loop, then times only the occlusion planning on that
// unchanging mesh and matrix, and reports how much of the mesh the plan keeps.
constexpr int kWidth = 720, kHeight = 1280;

void BM_MeshOcclusionPlanRichestFrame(benchmark::State& state) {
    bench::LudicrousRound round(static_cast<int>(state.range(0)));
    if (!round.ready) {
        state.SkipWithError("no round");
        return;
    }
    round.host.SetScreen(kWidth, kHeight);
    Game& g = round.host.game();
    // The pose has to come before the frame: it sets the clock and player state that the frame
    // then draws into the scene's mesh.
    bench::PoseRichestFrame(g, bench::RichestStep(g));
    round.host.Frame(bench::kDelta);
    const Scene& scene = round.host.scene();
    MeshBuffers mesh;
    mesh.Prepare(scene.meshHolder.mesh);
    // Uses the same window size as the host and the plan, so all three agree on the projection.
    const Matrix4 mvp = FieldTransform(scene, CanvasMetrics::For(kWidth, kHeight), kWidth, kHeight);
    MeshOcclusion occlusion;
    for (auto _ : state) {
        occlusion.Plan(mesh, mvp, kWidth, kHeight);
        benchmark::DoNotOptimize(occlusion.Visible().data());
    }
    // Every pass plans the same input, so the last plan stands for all. Three indices make a
    // triangle: a range of 12 adds 4.
    int drawn = 0;
    for (const MeshOcclusion::Range& range : occlusion.Visible()) drawn += range.indexCount / 3;
    state.counters["triangles"] = static_cast<double>(mesh.Indices().size() / 3);
    state.counters["drawn"] = drawn;
    state.counters["ranges"] = static_cast<double>(occlusion.Visible().size());
    state.counters["covers"] = occlusion.CoversWindow() ? 1 : 0;
}
BENCHMARK(BM_MeshOcclusionPlanRichestFrame)->Arg(1)->Arg(2)->Arg(3)->ArgName("seed")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorblent
