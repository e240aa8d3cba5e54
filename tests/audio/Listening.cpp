/*
 * Measures sound from a clip's samples: tempo, onset timing, peak level, clicks and brightness.
 * The onset curve, one value in decibels per hop, comes first, because the tempo and nearest-onset
 * measurements read that curve and not the clip. The remaining measurements read samples directly,
 * and nothing is kept between calls.
 */
#include "tests/audio/Listening.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace zorblent::listening {

namespace {

// Running sum of the mono mix's power, with a leading zero, so the sum over frames a up to but not
// including b is prefix[b] - prefix[a]. Powers 1, 4, 9 give 0, 1, 5, 14, and the last two sum to
// 14 - 1 = 13.
std::vector<double> PrefixPower(const ClipData& clip) {
    std::vector<double> prefix(static_cast<std::size_t>(clip.frames) + 1);
    for (std::int64_t i = 0; i < clip.frames; ++i) {
        const double m = 0.5 * (clip.Sample(i, 0) + clip.Sample(i, 1));
        prefix[static_cast<std::size_t>(i + 1)] = prefix[static_cast<std::size_t>(i)] + m * m;
    }
    return prefix;
}

double Autocorrelation(const std::vector<float>& x, int lag) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(lag); i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i - static_cast<std::size_t>(lag)];
    // Dividing by the number of overlapping pairs keeps long lags comparable with short ones. The
    // lag must be smaller than x.size().
    return sum / static_cast<double>(x.size() - static_cast<std::size_t>(lag));
}

int StrongestLag(const std::vector<float>& x, int from, int to) {
    int best = from;
    double bestValue = -1.0;
    for (int lag = from; lag <= to; ++lag) {
        const double v = Autocorrelation(x, lag);
        // On a tie the shorter lag stays, since only a strictly greater value replaces it.
        if (v > bestValue) bestValue = v, best = lag;
    }
    return best;
}

}  // namespace

std::vector<float> OnsetStrength(const ClipData& clip) {
    const std::vector<double> prefix = PrefixPower(clip);
    const auto after = static_cast<std::int64_t>(0.005 * kAudioSampleRate);
    const auto before = static_cast<std::int64_t>(0.020 * kAudioSampleRate);
    std::vector<float> onsets(static_cast<std::size_t>(clip.frames / kHop));
    for (std::size_t k = 0; k < onsets.size(); ++k) {
        const auto t = static_cast<std::int64_t>(k) * kHop;
        // Hops without a full window on both sides keep strength 0.
        if (t < before || t + after > clip.frames) continue;
        const double next = (prefix[static_cast<std::size_t>(t + after)] - prefix[static_cast<std::size_t>(t)]) /
                            static_cast<double>(after);
        const double last = (prefix[static_cast<std::size_t>(t)] - prefix[static_cast<std::size_t>(t - before)]) /
                            static_cast<double>(before);
        // The small floor makes silence followed by silence 0 dB instead of a division by zero,
        // and falls in level are clamped to 0.
        onsets[k] = static_cast<float>(std::max(0.0, 10.0 * std::log10((next + 1e-10) / (last + 1e-10))));
    }
    return onsets;
}

double MeasureTempo(const std::vector<float>& onsets) {
    const double hopSeconds = static_cast<double>(kHop) / kAudioSampleRate;
    const int shortest = static_cast<int>(0.3 / hopSeconds);
    int lag = StrongestLag(onsets, shortest, static_cast<int>(1.0 / hopSeconds));
    // A multiple of the beat can correlate best, so the lag is halved while the half keeps at
    // least half the correlation.
    while (lag / 2 >= shortest) {
        const int half = StrongestLag(onsets, lag / 2 - 2, lag / 2 + 2);
        if (Autocorrelation(onsets, half) < 0.5 * Autocorrelation(onsets, lag)) break;
        lag = half;
    }
    // Measuring across 16 beats refines the lag to a sixteenth of a hop: lag 50 searches 784 to
    // 816, and a best of 803 means 50.19 hops. The curve must be longer than that search.
    const int span = 16 * lag;
    const int fine = StrongestLag(onsets, span - 16, span + 16);
    return 60.0 / (static_cast<double>(fine) / 16.0 * hopSeconds);
}

Peak StrongestOnsetNear(const std::vector<float>& onsets, int hop, int window) {
    Peak best{hop, -1.0f, hop};
    const int n = static_cast<int>(onsets.size());
    const int first = std::max(hop - window, 0);
    const int last = std::min(hop + window, n - 1);
    for (int k = first; k <= last; ++k)
        if (onsets[static_cast<std::size_t>(k)] > best.strength) best = {k, onsets[static_cast<std::size_t>(k)], k};
    // Also finds where the rise begins: the first hop in the window with at least half the peak's
    // strength.
    for (int k = first; k <= best.hop; ++k)
        if (onsets[static_cast<std::size_t>(k)] >= 0.5f * best.strength) return {best.hop, best.strength, k};
    return best;
}

float PeakAmplitude(const ClipData& clip) {
    float peak = 0.0f;
    for (std::int64_t i = 0; i < (clip.Silent() ? 0 : clip.frames); ++i)
        peak = std::max({peak, std::fabs(clip.Sample(i, 0)), std::fabs(clip.Sample(i, 1))});
    return peak;
}

float LargestStep(const ClipData& clip, std::int64_t from, std::int64_t to) {
    float largest = 0.0f;
    // Starts at frame 1 at the earliest, because each step reads the frame before.
    for (std::int64_t i = std::max<std::int64_t>(from, 1); i < std::min(to, clip.frames); ++i)
        for (int c = 0; c < 2; ++c) largest = std::max(largest, std::fabs(clip.Sample(i, c) - clip.Sample(i - 1, c)));
    return largest;
}

double Brightness(const ClipData& clip, std::int64_t from, std::int64_t to) {
    double signal = 0.0;
    double slope = 0.0;
    for (std::int64_t i = std::max<std::int64_t>(from, 1); i < std::min(to, clip.frames); ++i) {
        const double x = clip.Sample(i, 0);
        const double d = x - clip.Sample(i - 1, 0);
        signal += x * x;
        slope += d * d;
    }
    // For a sine of frequency f, the derivative's power over the signal's is (2 pi f / rate)^2.
    return std::sqrt(slope / std::max(signal, 1e-12)) * kAudioSampleRate / (2.0 * 3.14159265358979);
}

}  // namespace zorblent::listening
