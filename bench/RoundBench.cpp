// The frame step of a round, on the real game through the headless host.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "hosts/headless/Autoplay.h"

namespace zorblent {
namespace {

constexpr float kDelta = HeadlessHost::kDefaultDelta;
constexpr int kCurrentSlot = 2;
constexpr int kLookAhead = Game::m_trackLookAhead;
// On the last stage the pool reaches its widest level once 22 patterns are laid.
constexpr int kLevelFiveStep = 22 * 32;

// A game in a round of the last stage, with every stage open and nothing due before it.
struct LudicrousRound {
    HeadlessHost host;
    bool ready = false;

    explicit LudicrousRound(int seed) : host(Options(seed)) {
        if (!host.Start()) return;
        host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; });
        Game& g = host.game();
        g.m_bestTime.fill(100.0f);
        g.m_gameOverTipCounter = static_cast<int>(Game::m_gameOverTips.size());
        ready = WalkToRound(host, Difficulty::Ludicrous, seed);
    }

    static HeadlessOptions Options(int seed) {
        HeadlessOptions options;
        options.seed = seed;
        return options;
    }
};

// Corners drawn for a shape of n sides (seven reads as a circle of 38).
int Corners(int sides) {
    return sides > 6 ? (sides - 6) * 32 + 6 : sides;
}

// Indices that the shapes in view need when the current step is `step`.
int TrackIndicesInView(const Game& g, int step) {
    int indices = 0;
    for (int slot = kCurrentSlot + 1; slot < kLookAhead; ++slot) {
        const int n = g.m_track[static_cast<std::size_t>((step + slot - kCurrentSlot) % Game::m_trackLength)];
        if (n >= 3) indices += 3 * (Corners(n) - 2);
    }
    return indices;
}

// The current step of the level-5 stretch whose view needs the most indices.
int RichestStep(const Game& g) {
    int best = kLevelFiveStep;
    for (int step = kLevelFiveStep; step < Game::m_trackLength; ++step)
        if (TrackIndicesInView(g, step) > TrackIndicesInView(g, best)) best = step;
    return best;
}

// The richest frame of a level-5 track: the most seven-sided shapes in view, and the player at
// seven sides being widened, just after a match (outline, body, ring and core all drawn). The
// same frame is replayed: the clock is put back before each Tick and nothing is judged.
void BM_RoundTickRichestFrame(benchmark::State& state) {
    LudicrousRound round(static_cast<int>(state.range(0)));
    if (!round.ready) {
        state.SkipWithError("no round");
        return;
    }
    Game& g = round.host.game();
    const int step = RichestStep(g);
    const float start = (static_cast<float>(step) + 0.5f) * g.m_musicSixteenthTime;
    FrameInput input;
    input.unscaledDeltaTime = kDelta;
    for (auto _ : state) {
        g.m_timer = start;
        g.m_lastTrackIndex = step % Game::m_trackLength;
        g.m_playerSides = g.m_playerSidesMax = 7.0f;
        g.m_forcePlayerMaxSidesTime = g.m_forcePlayerMaxSidesStart = start;
        g.m_lastPlayerPolgyonTime = start;
        g.m_lastPlayerPolygonDelta = 0.0f;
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
        bot.Step(round.host, kDelta);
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
                bot.Step(round.host, kDelta);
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
