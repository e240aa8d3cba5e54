#include "engine/audio/synth/Loudness.h"

#include <cmath>

#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

namespace {

// The ear's weighting: a shelf of +4 dB above about 1.7 kHz and a high-pass near 38 Hz.
std::vector<double> WeightedSquares(const std::vector<float>& x, int rate) {
    Biquad shelf = Biquad::HighShelf(1681.974450955533, 0.7071752369554196, 3.999843853973347, rate);
    Biquad highPass = Biquad::HighPass(38.13547087602444, 0.5003270373238773, rate);
    std::vector<double> squares(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double y = highPass.Process(shelf.Process(x[i]));
        squares[i] = y * y;
    }
    return squares;
}

double ToLufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12)); }

}  // namespace

float IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
    const std::vector<double> l = WeightedSquares(left, sampleRate);
    const std::vector<double> r = WeightedSquares(right, sampleRate);
    const std::size_t block = static_cast<std::size_t>(sampleRate) * 4 / 10;
    const std::size_t hop = block / 4;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= l.size(); start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + block; ++i) sum += l[i] + r[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&blocks](double threshold) {
        double sum = 0.0;
        int count = 0;
        for (const double b : blocks)
            if (ToLufs(b) > threshold) sum += b, ++count;
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -70.0f;
    const double relative = gatedMean(ToLufs(absolute) - 10.0);
    return static_cast<float>(ToLufs(relative));
}

float IntegratedLoudness(const std::vector<float>& interleaved, int sampleRate) {
    std::vector<float> l(interleaved.size() / 2);
    std::vector<float> r(interleaved.size() / 2);
    for (std::size_t i = 0; i < l.size(); ++i) {
        l[i] = interleaved[2 * i];
        r[i] = interleaved[2 * i + 1];
    }
    return IntegratedLoudness(l, r, sampleRate);
}

}  // namespace zorblent::synth
