// The peak limiter that finishes every theme: it lowers the gain smoothly around a peak, starting
// before it, and reads a loop as a ring, so a peak at one end of the loop is limited at the other.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Master.h"

namespace zorblent {
namespace {

using synth::PeakLimiter;
constexpr std::int64_t kDelay = PeakLimiter::kDelay;
constexpr float kCeilingDb = -1.5f;

// The gains of `peaks`, read around by silence or, for a loop, by its own other end.
std::vector<float> Gains(const std::vector<float>& peaks, bool looping) {
    const auto n = static_cast<std::int64_t>(peaks.size());
    auto around = [&](std::int64_t i) { return looping ? peaks[static_cast<std::size_t>(((i % n) + n) % n)] : 0.0f; };
    PeakLimiter limiter(kCeilingDb);
    std::vector<float> gains;
    float g = 0.0f;
    for (std::int64_t i = -kDelay; i < n + kDelay; ++i) {
        const float p = i >= 0 && i < n ? peaks[static_cast<std::size_t>(i)] : around(i);
        if (limiter.Read(p, &g)) gains.push_back(g);
    }
    return gains;
}

TEST(PeakLimiterTest, LowersTheGainAroundAPeakAndNowhereElse) {
    const float ceiling = synth::DbToGain(kCeilingDb);
    struct Case {
        const char* name;
        std::int64_t peakAt;
        bool looping;
        std::int64_t quietAt;      // a frame whose gain the peak lowers, across the seam for a loop
        std::int64_t untouchedAt;  // a frame too far away to be lowered
    };
    constexpr std::int64_t n = 4000;
    const Case cases[] = {
        {"in the middle", 2000, false, 2000 - kDelay / 6, 1000},
        {"last frame of a loop", n - 1, true, 10, n / 2},
        {"first frame of a loop", 0, true, n - 10, n / 2},
        {"last frame, not looping", n - 1, false, n - 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> peaks(n, 0.5f);
        peaks[static_cast<std::size_t>(c.peakAt)] = 2.0f;
        const std::vector<float> gains = Gains(peaks, c.looping);
        ASSERT_EQ(gains.size(), peaks.size());
        for (std::size_t i = 0; i < peaks.size(); ++i) ASSERT_LE(peaks[i] * gains[i], ceiling * 1.0001f) << i;
        EXPECT_LT(gains[static_cast<std::size_t>(c.quietAt)], 1.0f);
        EXPECT_EQ(gains[static_cast<std::size_t>(c.untouchedAt)], 1.0f);
        if (!c.looping) {
            EXPECT_EQ(gains.front(), 1.0f);
        }
    }
}

}  // namespace
}  // namespace zorblent
