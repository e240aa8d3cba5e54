// The most heap one replay check holds, for the worst file a report may carry: an hour of frames
// on the fastest display the hosts support, claiming an hour. Measured by counting the live bytes of
// every operator new in this binary (the other benchmarks here pay an atomic add per allocation for
// it), and compared with decoding the same file whole, which is what a check used to hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/SourceReplayAssets.h"
#include "engine/replay/RoundReplay.h"
#include "platform/FrameClockGrid.h"
#include "replay/ReplayCheck.h"
#include "replay/RoundRules.h"

namespace {

std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void* Take(std::size_t size) {
    void* p = std::malloc(std::max<std::size_t>(size, 1));
    if (p == nullptr) throw std::bad_alloc();
    const auto now = g_live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                     static_cast<std::int64_t>(malloc_usable_size(p));
    for (auto peak = g_peak.load(); now > peak && !g_peak.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void Give(void* p) {
    if (p == nullptr) return;
    g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return Take(size);
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Give(p);
}

namespace zorblent {
namespace {

constexpr float kHour = kLongestReportedRoundSeconds - 1.0f;

// An hour of frames at kFastestFrameRate (on the frame clock's grid, as the checker wants), each with a touch on every
// fourth frame so the body is near the most a report may unpack to (server/Limits.h).
std::vector<std::uint8_t> HourAtTheFastestDisplay() {
    RoundReplay replay;
    replay.start.rulesVersion = kRoundRulesVersion;
    replay.start.stage = 0;
    replay.start.randomState = {1, 2, 3, 4};
    const auto frames = static_cast<std::size_t>(kHour) * kFastestFrameRate;
    replay.steps.resize(frames);
    double real = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        FrameInput& in = replay.steps[i].input;
        in.unscaledDeltaTime = NearestOnFrameClockGrid(1.0f / kFastestFrameRate);
        real += static_cast<double>(in.unscaledDeltaTime);
        in.realTimeSinceStartup = real;
        if (i % 4 == 0) in.AddTouch({0, {100.0f + static_cast<float>(i % 97), 900.0f}, TouchPhase::Moved});
    }
    return EncodeRoundReplay(replay);
}

const std::vector<std::uint8_t>& TheHour() {
    static const std::vector<std::uint8_t> file = HourAtTheFastestDisplay();
    return file;
}

ReplayAssets& Assets() {
    return SourceReplayAssets();
}

template <typename Work>
void PeakOf(benchmark::State& state, Work work) {
    const std::vector<std::uint8_t>& file = TheHour();
    Assets();
    std::int64_t peak = 0;
    for (auto _ : state) {
        g_peak.store(g_live.load());
        const std::int64_t before = g_live.load();
        work(file);
        peak = std::max(peak, g_peak.load() - before);
    }
    state.counters["peakHeapMiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["fileBytes"] = static_cast<double>(file.size());
    state.counters["bodyBytes"] = static_cast<double>(RoundReplayBodyBytes(file).value_or(0));
}

void BM_CheckHourAtTheFastestDisplayPeakHeap(benchmark::State& state) {
    PeakOf(state, [](const std::vector<std::uint8_t>& file) {
        ReplayReport report;
        report.stage = 0;
        report.time = kHour;
        benchmark::DoNotOptimize(CheckReplay(file, report, Assets()).steps);
    });
}
BENCHMARK(BM_CheckHourAtTheFastestDisplayPeakHeap)->Unit(benchmark::kMillisecond);

void BM_DecodeHourWholePeakHeap(benchmark::State& state) {
    PeakOf(state, [](const std::vector<std::uint8_t>& file) {
        RoundReplay replay;
        std::string error;
        benchmark::DoNotOptimize(DecodeRoundReplay(file, &replay, &error));
    });
}
BENCHMARK(BM_DecodeHourWholePeakHeap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorblent
