#include "engine/audio/synth/Master.h"

#include <deque>

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Loudness.h"

namespace zorblent::synth {

void FoldTail(StereoBuffer& buffer, std::int64_t loopFrames) {
    const auto loop = static_cast<std::size_t>(loopFrames);
    for (std::size_t i = loop; i < buffer.left.size(); ++i) {
        buffer.left[i % loop] += buffer.left[i];
        buffer.right[i % loop] += buffer.right[i];
    }
    buffer.left.resize(loop);
    buffer.right.resize(loop);
}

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
    auto peakAt = [&](std::int64_t i) {
        if (!looping && (i < 0 || i >= n)) return 0.0f;
        const auto k = static_cast<std::size_t>(((i % n) + n) % n);
        return std::max(std::fabs(buffer.left[k]), std::fabs(buffer.right[k]));
    };
    // The gain each frame needs so that no frame within a window around it exceeds the ceiling:
    // a sliding maximum over 2 windows, then a moving average over 1 window, which can only stay
    // below what each frame needs because every frame averaged has that frame in its window.
    std::vector<float> need(static_cast<std::size_t>(n + 2 * kHalfWindow));
    std::deque<std::pair<std::int64_t, float>> window;
    const std::int64_t reach = 2 * kHalfWindow;
    for (std::int64_t i = -kHalfWindow - reach; i < n + kHalfWindow + reach; ++i) {
        const float p = peakAt(i);
        while (!window.empty() && window.back().second <= p) window.pop_back();
        window.emplace_back(i, p);
        const std::int64_t centre = i - reach;
        while (window.front().first < centre - reach) window.pop_front();
        if (centre >= -kHalfWindow && centre < n + kHalfWindow) {
            const float peak = window.front().second;
            need[static_cast<std::size_t>(centre + kHalfWindow)] = peak > ceiling ? ceiling / peak : 1.0f;
        }
    }
    double sum = 0.0;
    for (std::int64_t j = 0; j < 2 * kHalfWindow; ++j) sum += need[static_cast<std::size_t>(j)];
    for (std::int64_t i = 0; i < n; ++i) {
        sum += need[static_cast<std::size_t>(i + 2 * kHalfWindow)];
        const auto gain = static_cast<float>(sum / static_cast<double>(2 * kHalfWindow + 1));
        sum -= need[static_cast<std::size_t>(i)];
        buffer.left[static_cast<std::size_t>(i)] *= gain;
        buffer.right[static_cast<std::size_t>(i)] *= gain;
    }
}

ClipData ToClip(const StereoBuffer& buffer) {
    ClipData clip;
    clip.frames = buffer.Frames();
    clip.samples.resize(static_cast<std::size_t>(clip.frames) * 2);
    for (std::size_t i = 0; i < buffer.left.size(); ++i) {
        clip.samples[2 * i] = buffer.left[i];
        clip.samples[2 * i + 1] = buffer.right[i];
    }
    return clip;
}

}  // namespace zorblent::synth
