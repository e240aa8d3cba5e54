// The frame step of a round, on the real game through the headless host.
#include <benchmark/benchmark.h>

#include "bench/LudicrousRound.h"
#include "hosts/headless/HeadlessAutoplay.h"

namespace zorblent {
namespace {

using namespace bench;

// The richest frame of a level-5 track, replayed: the clock is put back before each Tick.
void BM_RoundTickRichestFrame(benchmark::State& state) {
    LudicrousRound round(static_cast<int>(state.range(0)));
    if (!round.ready) {
        state.SkipWithError("no round");
        return;
    }
    Game& g = round.host.game();
    const int step = RichestStep(g);
    FrameInput input;
    input.unscaledDeltaTime = kDelta;
    for (auto _ : state) {
        PoseRichestFrame(g, step);
        g.m_platform.time.BeginFrame(input);
        g.Tick();
    }
    state.counters["vertices"] = g.m_numMeshVertices;
    state.counters["indices"] = g.m_numMeshTriangles;
    state.counters["dropped"] = g.m_meshPolygonsDroppedThisFrame;
}
BENCHMARK(BM_RoundTickRichestFrame)->Arg(1)->Arg(2)->Arg(3)->ArgName("seed");

// An autoplayed round of the last stage frame after frame, the autoplayer's decision and the
// host's input snapshot included; a round that nears the end of its track starts over.
void BM_AutoplayedRoundFrame(benchmark::State& state) {
    LudicrousRound round(1);
    if (!round.ready) {
        state.SkipWithError("no round");
        return;
    }
    Game& g = round.host.game();
    Autoplay bot;
    for (auto _ : state) {
        StepAutoplay(bot, round.host, kDelta);
        round.host.Frame(kDelta);
        if (g.m_gameState != GameState::Playing) {
            state.SkipWithError("the autoplayer missed");
            break;
        }
    }
}
BENCHMARK(BM_AutoplayedRoundFrame)->Iterations(30000);

// How often a frame of a level-5 track drops polygons, over every frame of level-5 stretches of
// autoplayed rounds (the player's side count as played, not always seven).
void BM_Level5FramesDroppingPolygons(benchmark::State& state) {
    std::int64_t frames = 0;
    std::int64_t dropping = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= 3; ++seed) {
            LudicrousRound round(seed);
            if (!round.ready) continue;
            Game& g = round.host.game();
            Autoplay bot;
            while (g.m_gameState == GameState::Playing && g.m_timer < 8000.0f * g.m_musicSixteenthTime) {
                StepAutoplay(bot, round.host, kDelta);
                round.host.Frame(kDelta);
                if (g.m_timer < kLevelFiveStep * g.m_musicSixteenthTime) continue;
                ++frames;
                if (g.m_meshPolygonsDroppedThisFrame > 0) ++dropping;
            }
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["dropping"] = static_cast<double>(dropping);
    state.counters["per_million"] =
        frames > 0 ? 1e6 * static_cast<double>(dropping) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_Level5FramesDroppingPolygons)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zorblent
