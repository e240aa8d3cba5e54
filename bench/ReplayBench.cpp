// What recording and replaying cost: writing a frame's line, reading one back, and a whole game
// frame on the headless host with and without the recorder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "devtools/ScriptParser.h"
#include "engine/replay/FrameInputText.h"
#include "engine/replay/Recorder.h"
#include "hosts/headless/ScriptRunner.h"

namespace zorblent {
namespace {

// A frame with two fingers down and a steering key held, as in a round.
FrameInput RoundFrame(int n) {
    FrameInput input;
    input.unscaledDeltaTime = 1.0f / 60.0f;
    input.realTimeSinceStartup = 100.0 + n / 60.0;
    input.tickCount = 100000u + static_cast<std::uint32_t>(n);
    input.SetKey(Key::D, true, false);
    input.AddTouch({0, {120.5f, 900.25f}, TouchPhase::Stationary});
    input.AddTouch({1, {960.75f, 1100.5f}, TouchPhase::Moved});
    return input;
}

void BM_RecordFrameLine(benchmark::State& state) {
    std::ofstream out("/dev/null");
    Recorder recorder(out);
    int n = 0;
    for (auto _ : state) recorder.Frame(RoundFrame(n++));
}
BENCHMARK(BM_RecordFrameLine);

void BM_ReadFrameLine(benchmark::State& state) {
    std::string line = "frame ";
    AppendFrameInput(line, RoundFrame(7));
    line += " audio=p1,t12.345678,s2";
    ScriptLine parsed;
    std::string error;
    for (auto _ : state) {
        ParseScriptLine(line, zorblent::ScriptHost::Headless, &parsed, &error);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ReadFrameLine);

// A whole frame of the game on the stage select, recorded (1) or not (0).
void BM_HeadlessFrame(benchmark::State& state) {
    std::ofstream file("/dev/null");
    Recorder recorder(file);
    std::ostringstream out, err;
    ScriptRunner runner({}, out, err);
    if (state.range(0) != 0) runner.SetRecorder(&recorder);
    if (!runner.RunText("until state == Welcome\nwait 0.25\nclick welcomeStartPrompt\n", "bench.sim")) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    HeadlessHost& host = *runner.Host();
    for (auto _ : state) host.Frame();
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->ArgName("recorded");

}  // namespace
}  // namespace zorblent
