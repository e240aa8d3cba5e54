// The one sample format of all our audio: clips and the mixer's output share it, so a voice at
// pitch 1 copies samples one for one and only the pitch resamples.
//
// 44100 Hz is chosen over 48000 because the beats of four of the five stage tempos (120, 135, 144
// and 175 per minute) are then whole numbers of frames (at 48000 only two are): their loops end
// exactly on a frame and seeks to phrase boundaries land exactly on one. No common rate divides
// 156 per minute; that loop is rounded to the nearest frame, less than 0.1 frame per loop.
#pragma once

#include <cstdint>

namespace zorblent {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;  // interleaved left, right

inline constexpr double FramesToSeconds(double frames) {
    return frames / kAudioSampleRate;
}
inline constexpr double SecondsToFrames(double seconds) {
    return seconds * kAudioSampleRate;
}

}  // namespace zorblent
