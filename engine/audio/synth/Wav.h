// Writes a clip as a WAV file of 16-bit samples, the very values the mixer plays.
#pragma once

#include <string>

#include "engine/audio/ClipData.h"

namespace zorblent::synth {

// Returns an empty string on success, else what went wrong, naming the file.
std::string WriteWav(const ClipData& clip, const std::string& path);

}  // namespace zorblent::synth
