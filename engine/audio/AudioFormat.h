// The one sample format of all our audio: clips and the mixer's output share it, so a voice at
// pitch 1 copies samples one for one and only the pitch resamples.
//
// 44100 Hz is chosen over 48000 because every stage's phrase (64 sixteenth notes at 120, 135, 144,
// 156 and 175 beats per minute) is then a whole number of frames: a loop of whole phrases ends
// exactly on a frame, and a seek to a phrase boundary lands exactly on one.
#pragma once

#include <cstdint>

namespace zorblent {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;  // interleaved left, right

inline constexpr double FramesToSeconds(double frames) { return frames / kAudioSampleRate; }
inline constexpr double SecondsToFrames(double seconds) { return seconds * kAudioSampleRate; }

}  // namespace zorblent
