// A replay kept in the repository, made by zorblent-sim (--autoplay 32-BIT --miss-after 20
// --save-replay) with the music's answers on every frame. Every build that runs the tests (the
// normal one, the sanitizer build at -O0, another compiler, the WebAssembly build) must play it to
// the same end state, bit for bit: the digest below. When the round's rules change, the rules
// version goes up, this file is refused, and it is made again with its new digest.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "replay/ReplayCheck.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

constexpr std::uint64_t kKeptDigest = 0xb06bb5899b6da347ull;

std::vector<std::uint8_t> ReadKept() {
    std::ifstream file(ZORBLENT_REPLAY_DATA_DIR "/hard-20s.zrp", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(KeptReplay, EveryBuildPlaysItToTheSameEndState) {
    const std::vector<std::uint8_t> file = ReadKept();
    ASSERT_FALSE(file.empty());
    ReplayReport report;
    report.stage = 2;
    report.time = 20.006788f;
    const ReplayVerdict verdict = CheckReplay(file, report, ShippedReplayAssets());
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_EQ(verdict.digest, kKeptDigest) << std::hex << verdict.digest;
    EXPECT_EQ(PlayReplay(file, ShippedReplayAssets(), true).digest, kKeptDigest) << "drawn";
}

}  // namespace
}  // namespace zorblent
