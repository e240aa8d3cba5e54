// The last steps of every clip we make: levelling, keeping peaks under a ceiling, and handing the
// samples over in the mixer's format.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

// Scales the buffer so its highest peak is at the level given, in dBFS.
void NormalisePeak(StereoBuffer& buffer, float peakDb);
// Lowers the gain briefly around every peak above a ceiling (dBFS), with a smooth gain curve that
// starts a few milliseconds before the peak. It reads the peaks of frames in order and gives each
// frame's gain kDelay reads later. Around a clip's frames it reads kDelay more on either side: for
// a loop its last frames before its first and its first after its last (a ring, so the seam is
// limited as the loop plays it), else silence.
class PeakLimiter {
public:
    static constexpr std::int64_t kHalfWindow = static_cast<std::int64_t>(0.004f * kSampleRate);
    static constexpr std::int64_t kDelay = 3 * kHalfWindow;

    explicit PeakLimiter(float ceilingDb) : m_ceiling(DbToGain(ceilingDb)), m_need(kAverage) {}
    // The next peak read; true with the gain of the frame read kDelay reads before, once there is one.
    bool Read(float peak, float* gain);

private:
    static constexpr std::int64_t kReach = 2 * kHalfWindow;
    static constexpr std::int64_t kAverage = 2 * kHalfWindow + 1;

    float m_ceiling;
    std::int64_t m_read = -kDelay;  // the place of the next read, 0 at the clip's first frame
    // The gain each frame needs so that no frame within a window around it exceeds the ceiling:
    // a sliding maximum over 2 windows, then a moving average over 1 window, which can only stay
    // below what each frame needs because every frame averaged has that frame in its window. The
    // needs are made in order and kept only as long as the average still reads them.
    std::vector<float> m_need;
    std::deque<std::pair<std::int64_t, float>> m_window;
    double m_sum = 0.0;
};
float PeakLevel(const StereoBuffer& buffer);
// The buffer as the mixer's 16-bit samples; the buffer's floats are freed as they are converted.
ClipData ToClip(StereoBuffer buffer);

}  // namespace zorblent::synth
