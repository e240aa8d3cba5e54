// The last steps of every clip we make: levelling, keeping peaks under a ceiling, and handing the
// samples over in the mixer's format.
#pragma once

#include <cstdint>

#include "engine/audio/ClipData.h"
#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

// Scales the buffer to the loudness given (see Loudness.h).
void Normalise(StereoBuffer& buffer, float loudness);
// Scales the buffer so its highest peak is at the level given, in dBFS.
void NormalisePeak(StereoBuffer& buffer, float peakDb);
// Lowers the gain briefly around every peak above the ceiling (dBFS), with a smooth gain curve
// that starts a few milliseconds before the peak. A looping buffer is treated as a ring.
void LimitPeaks(StereoBuffer& buffer, float ceilingDb, bool looping);
float PeakLevel(const StereoBuffer& buffer);
// The buffer as the mixer's 16-bit samples; the buffer's floats are freed as they are converted.
ClipData ToClip(StereoBuffer buffer);

}  // namespace zorblent::synth
