// The audio offset found by tapping along: taps at known distances from the beat, early, late,
// jittery, with beats missed and a rushed start, read back as the offset in milliseconds.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/progress/AudioCalibration.h"

namespace zorblent {
namespace {

constexpr float kBeat = 0.5f;  // the first stage's 120 beats a minute

// Taps on the given beats, each `ms[i]` milliseconds after its beat (the last value repeats).
std::vector<float> Taps(std::vector<int> beats, std::vector<int> ms) {
    std::vector<float> taps;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const int late = ms[std::min(i, ms.size() - 1)];
        taps.push_back(static_cast<float>(beats[i]) * kBeat + static_cast<float>(late) * 0.001f);
    }
    return taps;
}

TEST(AudioCalibration, TheOffsetIsTheMedianDistanceToTheBeatAfterTheFirstTaps) {
    struct Case {
        const char* name;
        std::vector<float> taps;
        std::optional<int> offset;
    };
    const Case cases[] = {
        {"on the beat", Taps({8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {0}), 0},
        {"late", Taps({8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {40}), 40},
        {"early", Taps({8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {-30}), -30},
        {"jittery around late", Taps({8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {0, 0, 0, 0, 75, 45, 60, 52, 68, 60}), 60},
        {"beats missed", Taps({8, 9, 11, 14, 15, 19, 20, 24, 25}, {25}), 25},
        {"a rushed start is left out", Taps({8, 9, 10, 11, 12, 13, 14, 15}, {-200, 180, -150, 240, 10}), 10},
        {"one stray tap", Taps({8, 9, 10, 11, 12, 13, 14, 15, 16}, {0, 0, 0, 0, 20, 20, 230, 20, 20}), 20},
        {"an even count takes the middle two", Taps({8, 9, 10, 11, 12, 13, 14, 15}, {0, 0, 0, 0, 10, 20, 30, 40}), 25},
        {"half a beat late reads as early", Taps({8, 9, 10, 11, 12, 13, 14, 15}, {-100, -100, -100, -100, 400}), -100},
        {"too few taps", Taps({8, 9, 10, 11, 12, 13, 14}, {30}), std::nullopt},
        {"no taps", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioOffsetFromTaps(c.taps, kBeat), c.offset) << c.name;
}

}  // namespace
}  // namespace zorblent
