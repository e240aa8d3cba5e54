// The colour of one track shape, per colouring mode: the drawing pass asks for up to 128 of these
// every frame. One catalogue scheme stands for each mode; the scroll position and the shape ordinal
// move on every call so nothing is folded away.
#include <benchmark/benchmark.h>

#include "game/drawing/SchemeColor.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

// azure (Duo), wheat (DuoCycle), ice (DuoFadeUp), bubblegum (DuoFadeDown), mint (DuoFadeAlt),
// shifterx2 (HueShift), summer field (Quad), ega (QuadPsychedelic)
void OneSchemePerMode(benchmark::internal::Benchmark* b) {
    b->ArgName("scheme");
    for (int scheme : {0, 6, 39, 12, 20, 5, 2, 3}) b->Arg(scheme);
}

void BM_SchemeColor(benchmark::State& state) {
    const ColorData& scheme = kColorData[static_cast<std::size_t>(state.range(0))];
    float p = 0.0f;
    int s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SchemeColor(scheme, p, s, p * 0.0625f, 2.0f));
        p += 0.37f;
        s = (s + 1) & 1023;
    }
    state.SetLabel(std::string(scheme.name));
}
BENCHMARK(BM_SchemeColor)->Apply(OneSchemePerMode);

// The same through the game, in a round whose rotation is that one scheme: the state test and the
// rotation lookup on top. A washed-out shape adds one WashOut.
void BM_GetPolygonColor(benchmark::State& state) {
    static HeadlessHost host;
    static const bool started = host.Start();
    if (!started) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    Game& game = host.game();
    game.m_listColorsOwnedAndEnabled.assign(1, static_cast<int>(state.range(0)));
    game.m_gameState = GameState::Playing;
    float p = 0.0f;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.GetPolygonColor(p, i, i));
        p += 0.37f;
        i = (i + 1) & 8191;
    }
    state.SetLabel(std::string(kColorData[static_cast<std::size_t>(state.range(0))].name));
}
BENCHMARK(BM_GetPolygonColor)->Apply(OneSchemePerMode);

void BM_WashOut(benchmark::State& state) {
    Color c{0.9f, 0.2f, 0.4f, 1.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(WashOut(c));
        c.g = c.g < 0.9f ? c.g + 0.01f : 0.1f;
    }
}
BENCHMARK(BM_WashOut);

}  // namespace
}  // namespace zorblent
