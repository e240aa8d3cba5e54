// The report caps against the longest round the game reports: an hour of play recorded the way the
// real hosts record it (the frame clock's jitter in every delta, the audio device's in every music
// position) must fit both the report body and the unpacked replay the server will play.
#include <gtest/gtest.h>

#include <random>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
#include "platform/FrameClockGrid.h"
#include "server/Limits.h"

namespace zorblent::server {
namespace {

// An hour of frames as a desktop host under a virtual display makes them (the spread of both
// jitters is the one measured there): most deltas within 0.1 ms of the last, one in twenty a
// stall or catch-up of up to 7.6 ms, the music position some 20 to 45 sample
// frames off the last position plus the delta, and the coin sound's and the music's questions
// asked every frame.
RoundReplay JitteredHour() {
    RoundReplay replay;
    replay.start.stage = 1;
    replay.start.randomState = {1, 2, 3, 4};
    std::mt19937 random(15);
    std::normal_distribution<double> jitter(0.0, 46e-6);
    std::uniform_real_distribution<double> stall(-7.6e-3, 7.6e-3);
    std::uniform_int_distribution<int> chance(0, 19), heard(18, 46);
    FrameClockGrid clock;
    double seconds = 0.0;
    std::int64_t musicFrames = 0;
    while (seconds < 3600.0) {
        seconds += 1.0 / 60.0 + jitter(random) + (chance(random) == 0 ? stall(random) : 0.0);
        ReplayStep& step = replay.steps.emplace_back();
        clock.Stamp(seconds, step.input);
        musicFrames += std::llround(static_cast<double>(step.input.unscaledDeltaTime) * 44100.0) + heard(random);
        step.firstAnswer = static_cast<std::uint32_t>(replay.answers.size());
        replay.answers.push_back({'c', 1.0f});
        replay.answers.push_back({'l', 720.0f});
        replay.answers.push_back({'t', static_cast<float>(static_cast<double>(musicFrames) / 44100.0)});
        step.answerCount = 3;
    }
    return replay;
}

TEST(ReplayLimits, AnHourOfRealHostPlayFitsTheReportAndTheUnpackedCap) {
    const RoundReplay hour = JitteredHour();
    const std::vector<std::uint8_t> file = EncodeRoundReplay(hour);
    // The report's other fields and their JSON: well under a kilobyte.
    const std::size_t reportBytes = EncodeBase64(file).size() + 1024;
    EXPECT_LE(reportBytes, kMaxReportBodyBytes);
    const std::optional<std::uint32_t> unpacked = RoundReplayBodyBytes(file);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_LE(*unpacked, kMaxReplayBodyBytes);
    // Headroom for a faster display or a jumpier clock (a real desktop round packs some 1.3 times
    // worse than this one), yet no cap so loose it bounds nothing.
    EXPECT_GE(reportBytes * 8, kMaxReportBodyBytes);
    EXPECT_GE(std::size_t{*unpacked} * 8, kMaxReplayBodyBytes);

    RoundReplay decoded;
    std::string error;
    ASSERT_TRUE(DecodeRoundReplay(file, &decoded, &error)) << error;
    ASSERT_EQ(decoded.steps.size(), hour.steps.size());
    EXPECT_EQ(decoded.answers.size(), hour.answers.size());
    const FrameInput& last = decoded.steps.back().input;
    EXPECT_EQ(last.realTimeSinceStartup, hour.steps.back().input.realTimeSinceStartup);
    EXPECT_EQ(decoded.answers.back().value, hour.answers.back().value);
}

}  // namespace
}  // namespace zorblent::server
