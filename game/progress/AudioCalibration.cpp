/*
 * Folds each tap onto its nearest beat and takes the median of the signed distances, so a few wild
 * taps hardly move the result.
 */
#include "game/progress/AudioCalibration.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zorblent {

std::optional<int> AudioOffsetFromTaps(std::span<const float> tapTimes, float beatSeconds) {
    if (!(beatSeconds > 0.0f) || tapTimes.size() < static_cast<std::size_t>(kCalibrationWarmUpTaps)) return {};
    // A calibration is a few dozen taps; more than the buffer holds are left out.
    std::array<float, 64> distances{};
    std::size_t n = 0;
    for (std::size_t i = kCalibrationWarmUpTaps; i < tapTimes.size() && n < distances.size(); ++i) {
        const float t = tapTimes[i];
        if (!std::isfinite(t)) continue;
        // With a 0.5 s beat, a tap at 2.05 s rounds to beat 4 and gives +0.05, and one at 1.97 s
        // gives -0.03.
        distances[n++] = t - std::round(t / beatSeconds) * beatSeconds;
    }
    if (n < static_cast<std::size_t>(kCalibrationMinTaps)) return {};
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(distances.begin(), middle, distances.begin() + static_cast<std::ptrdiff_t>(n));
    float median = *middle;
    // For an even n, nth_element leaves the lower half before middle, so its largest value is the
    // other central one.
    if (n % 2 == 0) median = (median + *std::max_element(distances.begin(), middle)) / 2.0f;
    const int ms = static_cast<int>(std::lround(median * 1000.0f));
    return std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
}

}  // namespace zorblent
