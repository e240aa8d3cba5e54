#include "engine/audio/synth/Master.h"

#include <deque>

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Loudness.h"

namespace zorblent::synth {

static void Scale(StereoBuffer& buffer, float gain) {
    for (float& x : buffer.left) x *= gain;
    for (float& x : buffer.right) x *= gain;
}

void Normalise(StereoBuffer& buffer, float loudness) {
    const float measured = IntegratedLoudness(buffer.left, buffer.right, kAudioSampleRate);
    if (measured > -70.0f) Scale(buffer, DbToGain(loudness - measured));
}

float PeakLevel(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < buffer.left.size(); ++i)
        peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    return peak;
}

void NormalisePeak(StereoBuffer& buffer, float peakDb) {
    const float peak = PeakLevel(buffer);
    if (peak > 0.0f) Scale(buffer, DbToGain(peakDb) / peak);
}

void LimitPeaks(StereoBuffer& buffer, float ceilingDb, bool looping) {
    const float ceiling = DbToGain(ceilingDb);
    const auto n = static_cast<std::int64_t>(buffer.left.size());
    if (n == 0) return;
    constexpr std::int64_t kHalfWindow = static_cast<std::int64_t>(0.004f * kSampleRate);
    constexpr std::int64_t kReach = 2 * kHalfWindow;
    constexpr std::int64_t kAverage = 2 * kHalfWindow + 1;
    auto peak = [&buffer](std::int64_t k) {
        return std::max(std::fabs(buffer.left[static_cast<std::size_t>(k)]),
                        std::fabs(buffer.right[static_cast<std::size_t>(k)]));
    };
    // The gains are applied while the peaks ahead are still being read; a looping buffer reads its
    // start again at the end, so the start's peaks are kept as they were.
    std::vector<float> head(static_cast<std::size_t>(looping ? std::min(n, kAverage + kHalfWindow) : 0));
    for (std::size_t k = 0; k < head.size(); ++k) head[k] = peak(static_cast<std::int64_t>(k));
    auto peakAt = [&](std::int64_t i) {
        if (i >= 0 && i < n) return peak(i);
        if (!looping) return 0.0f;
        const std::int64_t k = ((i % n) + n) % n;
        return i >= n ? head[static_cast<std::size_t>(k)] : peak(k);
    };
    // The gain each frame needs so that no frame within a window around it exceeds the ceiling:
    // a sliding maximum over 2 windows, then a moving average over 1 window, which can only stay
    // below what each frame needs because every frame averaged has that frame in its window. The
    // needs are made in order and kept only as long as the average still reads them.
    std::vector<float> need(static_cast<std::size_t>(kAverage));
    std::deque<std::pair<std::int64_t, float>> window;
    double sum = 0.0;
    for (std::int64_t i = -kHalfWindow - kReach; i < n + kHalfWindow + kReach; ++i) {
        const float p = peakAt(i);
        while (!window.empty() && window.back().second <= p) window.pop_back();
        window.emplace_back(i, p);
        const std::int64_t centre = i - kReach;
        while (window.front().first < centre - kReach) window.pop_front();
        if (centre < -kHalfWindow || centre >= n + kHalfWindow) continue;
        const float top = window.front().second;
        const std::int64_t m = centre + kHalfWindow;  // the need's place in the whole list
        need[static_cast<std::size_t>(m % kAverage)] = top > ceiling ? ceiling / top : 1.0f;
        if (m < 2 * kHalfWindow) {
            sum += need[static_cast<std::size_t>(m % kAverage)];
            continue;
        }
        const std::int64_t frame = m - 2 * kHalfWindow;  // averages the needs from frame to m
        sum += need[static_cast<std::size_t>(m % kAverage)];
        const auto gain = static_cast<float>(sum / static_cast<double>(kAverage));
        sum -= need[static_cast<std::size_t>(frame % kAverage)];
        buffer.left[static_cast<std::size_t>(frame)] *= gain;
        buffer.right[static_cast<std::size_t>(frame)] *= gain;
    }
}

ClipData ToClip(StereoBuffer buffer) {
    ClipData clip;
    clip.frames = buffer.Frames();
    // One channel at a time, each released once converted: a theme's floats and its samples are
    // never all held at once.
    for (const bool left : {true, false}) {
        std::vector<float>& from = left ? buffer.left : buffer.right;
        std::vector<std::int16_t>& to = left ? clip.left : clip.right;
        to.resize(from.size());
        std::transform(from.begin(), from.end(), to.begin(), ToPcm);
        std::vector<float>().swap(from);
    }
    return clip;
}

}  // namespace zorblent::synth
