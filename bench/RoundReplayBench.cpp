// What round replays cost a score server: playing one 60-second round through the game's rules,
// checking reports on a pool of threads, and the bytes a minute of play takes; and what a frame of
// watching one costs a host.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "bench/SourceReplayAssets.h"
#include "game/progress/PreferenceKeys.h"
#include "hosts/headless/HeadlessAutoplay.h"
#include "hosts/headless/WalkToRound.h"
#include "replay/ReplayCheck.h"
#include "watching/ReplayViewer.h"

namespace zorblent {
namespace {

constexpr float kRoundSeconds = 60.0f;

struct Round {
    std::vector<std::uint8_t> file;
    ReplayReport report;
};

// An autoplayed round of the third stage that misses just after a minute, played with the music
// clock the sim uses (so every frame carries the music's answers).
Round SixtySecondRound() {
    HeadlessOptions options;
    options.sound = HeadlessSound::Timing;
    HeadlessHost host(options);
    Round round;
    if (!host.Start()) return round;
    host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; });
    Game& g = host.game();
    g.m_bestTime.fill(100.0f);
    g.m_gameOverTipCounter = static_cast<int>(Game::m_gameOverTips.size());
    for (int stage = 0; stage < kDifficultyCount; ++stage)
        host.world().preferences.SetFloat(IndexedKey(keys::kBestTime, stage), 100.0f);
    host.world().preferences.SetInt(keys::kTipCounter, g.m_gameOverTipCounter);
    if (!WalkToRound(host, Difficulty::Hard, 7)) return round;
    AutoplaySettings settings;
    settings.missAfterSeconds = kRoundSeconds;
    Autoplay bot(settings);
    while (g.m_gameState == GameState::Playing) {
        StepAutoplay(bot, host);
        host.Frame();
    }
    round.file = host.rounds().LastReplay();
    round.report.stage = static_cast<int>(Difficulty::Hard);
    round.report.time = g.m_lastTime;
    round.report.roundStartWall = 0.0;
    round.report.reportWall = static_cast<double>(g.m_lastTime) + 1.0;
    return round;
}

const Round& TheRound() {
    static const Round round = SixtySecondRound();
    return round;
}

ReplayAssets& Assets() {
    return SourceReplayAssets();
}

// One report checked start to end: decoding, every check, and the round played through.
void BM_CheckSixtySecondReport(benchmark::State& state) {
    const Round& round = TheRound();
    for (auto _ : state) {
        const ReplayVerdict verdict = CheckReplay(round.file, round.report, Assets());
        if (!verdict.accepted) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict.digest);
    }
    state.counters["roundSeconds"] = round.report.time;
    state.counters["replayBytes"] = static_cast<double>(round.file.size());
    state.counters["bytesPerMinute"] = static_cast<double>(round.file.size()) * 60.0 / round.report.time;
}
BENCHMARK(BM_CheckSixtySecondReport)->Unit(benchmark::kMillisecond);

// Reports checked per second by a pool of workers (one per core) sharing the assets, each taking
// the next report as it finishes one.
void BM_CheckReportsOnAPool(benchmark::State& state) {
    const Round& round = TheRound();
    const auto workers = static_cast<int>(state.range(0));
    constexpr int kReports = 600;
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::atomic<int> accepted{0};
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                while (next.fetch_add(1) < kReports)
                    if (CheckReplay(round.file, round.report, Assets()).accepted) accepted.fetch_add(1);
            });
        }
        for (std::thread& t : pool) t.join();
        if (accepted.load() != kReports) state.SkipWithError("a report was refused");
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}
BENCHMARK(BM_CheckReportsOnAPool)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class NoFonts final : public Fonts {
public:
    const Font* Find(std::string_view) const override { return nullptr; }
};
class NoMusic final : public Audio {
public:
    AudioSource* FindSource(std::string_view) override { return nullptr; }
};

// One 60 Hz frame of the host while the round is watched: its replay's frame played with the field
// drawn (the drawing itself is the renderer's, measured with it); a new viewer when one ends.
void BM_WatchFrame(benchmark::State& state) {
    const Round& round = TheRound();
    NoFonts fonts;
    NoMusic music;
    std::unique_ptr<ReplayViewer> viewer;
    FrameInput input;
    input.unscaledDeltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        if (!viewer || viewer->Ended()) {
            state.PauseTiming();
            viewer = std::make_unique<ReplayViewer>(Assets(), fonts, music);
            std::string error;
            if (!viewer->Start(round.file, &error)) state.SkipWithError(error.c_str());
            state.ResumeTiming();
        }
        viewer->Advance(input);
    }
}
BENCHMARK(BM_WatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorblent
