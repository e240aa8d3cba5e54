#include "engine/audio/synth/Loudness.h"

#include <cmath>

#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

namespace {

// The ear's weighting, one channel at a time: a shelf of +4 dB above about 1.7 kHz and a high-pass
// near 38 Hz.
struct Weighting {
    explicit Weighting(int rate)
        : shelf(Biquad::HighShelf(1681.974450955533, 0.7071752369554196, 3.999843853973347, rate)),
          highPass(Biquad::HighPass(38.13547087602444, 0.5003270373238773, rate)) {}
    double Square(float x) {
        const double y = highPass.Process(shelf.Process(x));
        return y * y;
    }
    Biquad shelf, highPass;
};

double ToLufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12)); }

// The measure over weighted squares streamed in order: each 400 ms block (overlapping by three
// quarters) sums its frames as they pass, so nothing as long as the clip is kept.
template <typename Sample>
float Measure(std::size_t frames, int sampleRate, const Sample& sample) {
    const std::size_t block = static_cast<std::size_t>(sampleRate) * 4 / 10;
    const std::size_t hop = block / 4;
    const std::size_t count = frames >= block ? (frames - block) / hop + 1 : 0;
    std::vector<double> blocks(count, 0.0);
    Weighting left(sampleRate), right(sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double both = left.Square(sample(i, 0)) + right.Square(sample(i, 1));
        // The blocks that hold frame i: those starting within one block before it.
        const std::size_t first = i + 1 > block ? (i + 1 - block + hop - 1) / hop : 0;
        for (std::size_t b = first; b < count && b * hop <= i; ++b) blocks[b] += both;
    }
    for (double& b : blocks) b /= static_cast<double>(block);
    auto gatedMean = [&blocks](double threshold) {
        double sum = 0.0;
        int n = 0;
        for (const double b : blocks)
            if (ToLufs(b) > threshold) sum += b, ++n;
        return n > 0 ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -70.0f;
    const double relative = gatedMean(ToLufs(absolute) - 10.0);
    return static_cast<float>(ToLufs(relative));
}

}  // namespace

float IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
    return Measure(left.size(), sampleRate,
                   [&](std::size_t i, int channel) { return (channel == 0 ? left : right)[i]; });
}

float IntegratedLoudness(const ClipData& clip, int sampleRate) {
    if (clip.Silent()) return -70.0f;
    return Measure(static_cast<std::size_t>(clip.frames), sampleRate,
                   [&](std::size_t i, int channel) { return clip.Sample(static_cast<std::int64_t>(i), channel); });
}

}  // namespace zorblent::synth
