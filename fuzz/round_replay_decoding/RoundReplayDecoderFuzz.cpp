// Fuzzes the round replay decoder, the first thing a score server runs on bytes from anyone.
//
// The first input byte chooses what the rest is: a whole file as it arrives, or a replay's body
// that is compressed here and put behind a valid header, so the fuzzer reaches the body's decoder
// past zlib's checksum. Whatever decodes must encode and decode again to the same replay.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/replay/RoundReplay.h"

namespace {

std::vector<std::uint8_t> BehindAValidHeader(std::span<const std::uint8_t> body) {
    constexpr std::uint16_t kFormat = zorblent::kRoundReplayFormatVersion;
    std::vector<std::uint8_t> file = {'Z', 'R', 'P', 'L', kFormat & 0xFF, kFormat >> 8, 1, 0, 0, 0};
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    uLongf packed = compressBound(static_cast<uLong>(body.size()));
    const std::size_t header = file.size();
    file.resize(header + packed);
    compress2(file.data() + header, &packed, body.data(), static_cast<uLong>(body.size()), 1);
    file.resize(header + packed);
    return file;
}

bool SameSteps(const zorblent::RoundReplay& a, const zorblent::RoundReplay& b) {
    if (a.steps.size() != b.steps.size() || a.prefs != b.prefs || a.answers.size() != b.answers.size()) return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const zorblent::ReplayStep &x = a.steps[i], &y = b.steps[i];
        if (x.kind != y.kind || x.handler != y.handler || x.answerCount != y.answerCount ||
            x.input.touchCount != y.input.touchCount || x.input.keysHeld != y.input.keysHeld ||
            x.input.tickCount != y.input.tickCount)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::vector<std::uint8_t> file =
        (data[0] & 1u) != 0 ? BehindAValidHeader(rest) : std::vector<std::uint8_t>(rest.begin(), rest.end());
    zorblent::RoundReplay replay;
    std::string error;
    if (!zorblent::DecodeRoundReplay(file, &replay, &error)) {
        if (error.empty() || !replay.steps.empty()) std::abort();  // a refusal says why and keeps nothing
        return 0;
    }
    zorblent::RoundReplay again;
    if (!zorblent::DecodeRoundReplay(zorblent::EncodeRoundReplay(replay), &again, &error) || !SameSteps(replay, again))
        std::abort();
    return 0;
}
