/*
 * Levels a finished buffer, works out the limiter's gain curve and converts floats to 16-bit
 * samples. NormalisePeak measures with PeakLevel and rescales in place, while ToClip uses its
 * buffer up. PeakLimiter::Read sees peaks only, one a call in frame order, so the caller has to
 * hold the frames until their gains come out.
 */
#include "engine/audio/synth/Master.h"

#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

static void Scale(StereoBuffer& buffer, float gain) {
    for (float& x : buffer.left) x *= gain;
    for (float& x : buffer.right) x *= gain;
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

bool PeakLimiter::Read(float peak, float* gain) {
    const std::int64_t i = m_read++;
    while (!m_window.empty() && m_window.back().second <= peak) m_window.pop_back();
    // Peaks in the window fall from front to back, as a new one first drops those no higher than
    // itself, so the front is the largest.
    m_window.emplace_back(i, peak);
    const std::int64_t centre = i - kReach;
    while (m_window.front().first < centre - kReach) m_window.pop_front();
    if (centre < -kHalfWindow) return false;
    const float top = m_window.front().second;
    const std::int64_t m = centre + kHalfWindow;  // the need's place in the whole list
    // With a ceiling of 0.5 and a top of 0.8 the need is 0.625.
    m_need[static_cast<std::size_t>(m % kAverage)] = top > m_ceiling ? m_ceiling / top : 1.0f;
    m_sum += m_need[static_cast<std::size_t>(m % kAverage)];
    if (m < 2 * kHalfWindow) return false;
    const std::int64_t frame = m - 2 * kHalfWindow;  // averages the needs from frame to m
    *gain = static_cast<float>(m_sum / static_cast<double>(kAverage));
    // The oldest need leaves the sum now because the next one, m + 1, overwrites its slot.
    m_sum -= m_need[static_cast<std::size_t>(frame % kAverage)];
    return true;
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
