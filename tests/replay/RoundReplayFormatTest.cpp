// The replay format stores frame times and audio answers as residuals against predictions; whatever
// a host hands the game, on the frame clock's grid or off it, the file must give back every bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/replay/ReplayBytes.h"
#include "engine/replay/RoundReplay.h"
#include "platform/FrameClockGrid.h"

namespace zorblent {
namespace {

void AddStep(RoundReplay& replay, ReplayStepKind kind, const FrameInput& input,
             std::initializer_list<AudioAnswer> answers) {
    ReplayStep& step = replay.steps.emplace_back();
    step.kind = kind;
    step.input = input;
    if (kind == ReplayStepKind::Press) step.handler = "onPause";
    step.firstAnswer = static_cast<std::uint32_t>(replay.answers.size());
    step.answerCount = static_cast<std::uint32_t>(answers.size());
    replay.answers.insert(replay.answers.end(), answers);
}

TEST(RoundReplayFormat, EveryFrameTimeAndAnswerComesBackBitForBit) {
    RoundReplay replay;
    replay.start.randomState = {1, 2, 3, 4};
    FrameClockGrid clock;
    FrameInput in;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On the grid, with jitter, the music on the sample grid and off it (a pitch in between).
    const double ends[] = {0.0170, 0.0335, 0.0502, 0.0671, 0.0838};
    float music = 10.0f;
    for (double end : ends) {
        clock.Stamp(end, in);
        music = static_cast<float>(std::llround((static_cast<double>(music) + 0.0168) * 44100.0) / 44100.0);
        AddStep(replay, ReplayStepKind::Frame, in, {{'c', 1.0f}, {'t', music}, {'l', 720.0f}});
    }
    AddStep(replay, ReplayStepKind::Frame, in, {{'c', 1.0f}, {'t', 10.123457f}, {'l', 720.0f}});
    // A stall capped at the longest delta: the real time runs on past the delta.
    clock.Stamp(2.0, in);
    AddStep(replay, ReplayStepKind::Frame, in, {{'t', nan}, {'i', 0.5f}});
    // Off the grid, as the sim hands them, with a tick count of its own and a resized screen.
    in.unscaledDeltaTime = 1.0f / 60.0f;
    in.realTimeSinceStartup += 1.0 / 60.0;
    in.tickCount = 4'000'000'000u;
    in.screenWidth = 720;
    AddStep(replay, ReplayStepKind::Frame, in, {});
    AddStep(replay, ReplayStepKind::Press, {}, {{'p', 1.0f}});
    AddStep(replay, ReplayStepKind::AppPause, {}, {});
    // More answers than a step's kinds are remembered for, twice.
    for (int twice = 0; twice < 2; ++twice) {
        in.realTimeSinceStartup += 1.0 / 60.0;
        AddStep(replay, ReplayStepKind::Frame, in,
                {{'f', 1},
                 {'c', 1},
                 {'p', 1},
                 {'t', 3},
                 {'i', 1},
                 {'l', 9},
                 {'s', 2},
                 {'f', 0},
                 {'c', 0},
                 {'p', 0},
                 {'t', 4},
                 {'i', 2},
                 {'l', 8},
                 {'s', 1},
                 {'f', 1},
                 {'c', 1},
                 {'p', 1},
                 {'t', 5}});
    }

    RoundReplay decoded;
    std::string error;
    ASSERT_TRUE(DecodeRoundReplay(EncodeRoundReplay(replay), &decoded, &error)) << error;
    ASSERT_EQ(decoded.steps.size(), replay.steps.size());
    for (std::size_t i = 0; i < replay.steps.size(); ++i) {
        const FrameInput& a = replay.steps[i].input;
        const FrameInput& b = decoded.steps[i].input;
        EXPECT_EQ(decoded.steps[i].kind, replay.steps[i].kind) << i;
        EXPECT_EQ(BitsAs<std::uint32_t>(b.unscaledDeltaTime), BitsAs<std::uint32_t>(a.unscaledDeltaTime)) << i;
        EXPECT_EQ(BitsAs<std::uint64_t>(b.realTimeSinceStartup), BitsAs<std::uint64_t>(a.realTimeSinceStartup)) << i;
        EXPECT_EQ(b.tickCount, a.tickCount) << i;
        EXPECT_EQ(b.screenWidth, a.screenWidth) << i;
        ASSERT_EQ(decoded.steps[i].answerCount, replay.steps[i].answerCount) << i;
        const auto want = replay.AnswersOf(replay.steps[i]), got = decoded.AnswersOf(decoded.steps[i]);
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].kind, want[k].kind) << i << " " << k;
            EXPECT_EQ(BitsAs<std::uint32_t>(got[k].value), BitsAs<std::uint32_t>(want[k].value)) << i << " " << k;
        }
    }
}

// A body of the smallest steps unpacks to millions of them, each held while the round is played;
// the decoder refuses such a file before it has grown past what any real round holds.
TEST(RoundReplayFormat, AFileOfMoreStepsThanAnyRoundIsRefused) {
    RoundReplayStart start;
    start.randomState = {1, 2, 3, 4};
    RoundReplayWriter writer;
    writer.Begin(start, {});
    FrameInput in;
    in.unscaledDeltaTime = 1.0f / 60.0f;
    for (std::size_t i = 0; i <= kMaxRoundReplaySteps; ++i) writer.Frame(in, {});
    RoundReplay decoded;
    std::string error;
    EXPECT_FALSE(DecodeRoundReplay(writer.Finish(), &decoded, &error));
    EXPECT_NE(error.find("more than " + std::to_string(kMaxRoundReplaySteps) + " steps"), std::string::npos) << error;
    EXPECT_TRUE(decoded.steps.empty());
}

// The game never saves a value that is not a number, and such a value would slip through any
// range rule that compares with it: a file that carries one is refused whole.
TEST(RoundReplayFormat, ASavedValueThatIsNotANumberIsRefused) {
    RoundReplayStart start;
    start.randomState = {1, 2, 3, 4};
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const ReplayPref pref{"BestTime0", true, 0, value};
        RoundReplayWriter writer;
        writer.Begin(start, std::span<const ReplayPref>(&pref, 1));
        FrameInput in;
        in.unscaledDeltaTime = 1.0f / 60.0f;
        writer.Frame(in, {});
        RoundReplay decoded;
        std::string error;
        EXPECT_FALSE(DecodeRoundReplay(writer.Finish(), &decoded, &error)) << value;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(decoded.steps.empty());
    }
}

}  // namespace
}  // namespace zorblent
