// Loudness as the ear weighs it, by the broadcast method: a filter that rolls off the lows and
// lifts the highs as hearing does, mean square over 400 ms blocks, quiet blocks gated out, in dB
// relative to full scale (LUFS). Used to give every theme the same loudness and to check it.
#pragma once

#include <vector>

#include "engine/audio/ClipData.h"

namespace zorblent::synth {

// Left and right channels of equal length; -70 for silence.
float IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);
// The same for a clip as the mixer plays it.
float IntegratedLoudness(const ClipData& clip, int sampleRate);

}  // namespace zorblent::synth
