/*
 * Measures loudness in LUFS by the gated method of ITU-R BS.1770: both channels are filtered,
 * squared and summed into overlapping blocks, and quiet blocks are left out of the mean. Frames
 * must be added in order, since the filters carry state and a running index picks the blocks.
 */
#include "engine/audio/synth/Loudness.h"

#include <cmath>

namespace zorblent::synth {

namespace {

double ToLufs(double meanSquare) {
    // The floor keeps digital silence finite, at about -120.7.
    return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12));
}

}  // namespace

LoudnessMeter::Weighting::Weighting(int rate)
    : shelf(Biquad::HighShelf(1681.974450955533, 0.7071752369554196, 3.999843853973347, rate)),
      highPass(Biquad::HighPass(38.13547087602444, 0.5003270373238773, rate)) {}

double LoudnessMeter::Weighting::Square(float x) {
    const double y = highPass.Process(shelf.Process(x));
    return y * y;
}

// Blocks last 400 ms and start every 100 ms. At 48000 Hz that is 19200 and 4800 frames, so one
// second makes 7 blocks; a clip shorter than one block makes none and reads -70.
LoudnessMeter::LoudnessMeter(std::size_t frames, int sampleRate)
    : m_block(static_cast<std::size_t>(sampleRate) * 4 / 10),
      m_hop(m_block / 4),
      m_blocks(frames >= m_block ? (frames - m_block) / m_hop + 1 : 0, 0.0),
      m_left(sampleRate),
      m_right(sampleRate) {}

void LoudnessMeter::Add(float left, float right) {
    const std::size_t i = m_next++;
    const double both = m_left.Square(left) + m_right.Square(right);
    // The blocks that hold frame i: those starting within one block before it.
    const std::size_t first = i + 1 > m_block ? (i + 1 - m_block + m_hop - 1) / m_hop : 0;
    // At those sizes frame 19200 counts towards blocks 1 to 4.
    for (std::size_t b = first; b < m_blocks.size() && b * m_hop <= i; ++b) m_blocks[b] += both;
}

float LoudnessMeter::Result() const {
    const auto length = static_cast<double>(m_block);
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        int n = 0;
        for (const double total : m_blocks) {
            const double b = total / length;
            if (ToLufs(b) > threshold) sum += b, ++n;
        }
        return n > 0 ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -70.0f;
    // The second gate sits 10 below the mean of the first, so pauses don't drag the result down.
    const double relative = gatedMean(ToLufs(absolute) - 10.0);
    return static_cast<float>(ToLufs(relative));
}

float IntegratedLoudness(const ClipData& clip, int sampleRate) {
    if (clip.Silent()) return -70.0f;
    LoudnessMeter meter(static_cast<std::size_t>(clip.frames), sampleRate);
    for (std::int64_t i = 0; i < clip.frames; ++i) meter.Add(clip.Sample(i, 0), clip.Sample(i, 1));
    return meter.Result();
}

}  // namespace zorblent::synth
