// Scripts and edited recordings run on the real game: whatever frames, touches, keys, presses,
// saved values and audio answers they hold, the game never crashes or meets undefined behaviour
// (float-to-int conversions included). Inputs that would run long (many frames, synthesised
// music) are skipped, so each run stays within a few hundred frames.
#include <cstdint>
#include <sstream>
#include <string_view>

#include "devtools/Autoplay.h"
#include "devtools/ScriptParser.h"
#include "hosts/headless/ScriptRunner.h"

namespace {

constexpr int kFrameBudget = 400;

// The frames a line runs at most, or -1 for a line this target does not run.
int FramesOf(const zorblent::Command& command) {
    using namespace zorblent;
    if (const auto* a = std::get_if<AdvanceCommand>(&command)) return a->frames;
    if (const auto* w = std::get_if<WaitCommand>(&command)) {
        const double frames = static_cast<double>(w->seconds) / static_cast<double>(w->delta);
        return frames < kFrameBudget ? static_cast<int>(frames) + 1 : kFrameBudget + 1;
    }
    if (std::holds_alternative<UntilCommand>(command)) return 60;
    if (std::holds_alternative<FrameCommand>(command)) return 1;
    if (const auto* s = std::get_if<SoundCommand>(&command)) return s->sound == ScriptSound::Synthesised ? -1 : 0;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::string_view rest = script;
    int frames = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        zorblent::ScriptLine parsed;
        std::string error;
        if (zorblent::ParseScriptLine(rest.substr(0, end), zorblent::ScriptHost::Headless, &parsed, &error)) {
            const int n = FramesOf(parsed.command);
            if (n < 0 || (frames += n) > kFrameBudget) return -1;  // not worth keeping in the corpus
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::ostringstream out, err;
    zorblent::ScriptRunner runner({}, out, err);
    zorblent::AutoplayBot bot;
    runner.SetAutoplay(&bot);
    runner.SetUntilFrameLimit(60);
    runner.RunText(script, "fuzz.sim") && runner.Finish("fuzz.sim");
    return 0;
}
