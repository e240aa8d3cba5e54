// The audio offset from taps along a steady beat: how much later than the music's reported
// position the player hears it (a wireless headset's delay, a slow sound system).
#pragma once

#include <optional>
#include <span>

namespace zorblent {

// The taps before these are left out: a player finds the beat in the first few.
inline constexpr int kCalibrationWarmUpTaps = 4;
// Taps counted, at the least, before an offset is told.
inline constexpr int kCalibrationMinTaps = 4;
// The offsets a player may set, in milliseconds either way.
inline constexpr int kMaxAudioOffsetMs = 500;

// The median distance, in whole milliseconds, of each tap (its music position, seconds) to the
// nearest beat of a beat `beatSeconds` long, leaving out the warm-up taps; none until enough were
// counted. A tap after its beat (the sound was heard late) counts positive.
std::optional<int> AudioOffsetFromTaps(std::span<const float> tapTimes, float beatSeconds);

}  // namespace zorblent
