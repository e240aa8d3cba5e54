// The hosts' frame clock, read on a grid of 1/16384 s (some 61 µs). A frame's delta and the real
// time it is stamped with are then whole numbers of grid steps, exact in a float and a double, so
// the real time is always the last real time plus the delta (but for a frame capped at the longest
// delta) and a round replay stores a frame's timing as a few bits of jitter in grid steps instead of
// a float's and a double's noisy low bits, and the tick count as nothing at all. The grid is finer than
// a frame's jitter (a frame's delta errs by less than a step, and the next one makes up for it),
// and coarse enough that the jitter takes few bits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/FrameInput.h"

namespace zorblent {

inline constexpr double kFrameClockStepsPerSecond = 16384.0;

// The cap a host holds a long frame to is a whole number of steps too, so a capped frame is on the grid.
static_assert(static_cast<double>(kMaxFrameDelta) * kFrameClockStepsPerSecond == 5461.0);

// The frame nearest a sixtieth of a second on the grid (some 60.01 a second).
inline constexpr float kSixtiethOnFrameClockGrid = 273.0f / 16384.0f;

// Whether `delta` is a whole number of the grid's steps, as every delta a host hands the game is.
inline bool OnFrameClockGrid(float delta) {
    const double steps = static_cast<double>(delta) * kFrameClockStepsPerSecond;
    return std::isfinite(steps) && std::floor(steps) == steps;
}

// The whole number of steps nearest `delta`, and at least one when it is above 0: for a host that is
// told its frames' lengths instead of reading a clock (the headless one), so that its frames are
// the frames a real host could hand the game.
inline float NearestOnFrameClockGrid(float delta) {
    if (!std::isfinite(delta) || delta == 0.0f) return delta;
    double steps = std::nearbyint(static_cast<double>(delta) * kFrameClockStepsPerSecond);
    if (delta > 0.0f) steps = std::max(steps, 1.0);
    return static_cast<float>(steps / kFrameClockStepsPerSecond);
}

class FrameClockGrid {
public:
    // Stamps `input` with the frame that ends `secondsSinceStart` after the host started. A frame
    // lasts at least one step (the game is never handed a zero delta), and the clock never goes back.
    void Stamp(double secondsSinceStart, FrameInput& input) {
        const double now = std::floor(std::max(secondsSinceStart, 0.0) * kFrameClockStepsPerSecond);
        const auto steps = std::max(static_cast<std::uint64_t>(now), m_steps + 1);
        input.unscaledDeltaTime = std::min(
            static_cast<float>(static_cast<double>(steps - m_steps) / kFrameClockStepsPerSecond), kMaxFrameDelta);
        input.realTimeSinceStartup = static_cast<double>(steps) / kFrameClockStepsPerSecond;
        // The millisecond tick count is this clock's too, rather than another clock read a moment
        // apart, whose disagreement a replay would have to store every frame.
        input.tickCount = static_cast<std::uint32_t>(std::llround(input.realTimeSinceStartup * 1000.0));
        m_steps = steps;
    }

private:
    std::uint64_t m_steps = 0;
};

}  // namespace zorblent
