// Measurements a listener would make of a clip: where sounds begin (onsets), the tempo those
// onsets beat, peaks and brightness. They read only the samples, never the synthesiser's notes.
#pragma once

#include <vector>

#include "engine/audio/ClipData.h"

namespace zorblent::listening {

inline constexpr int kHop = 32;  // frames between onset-strength values, 0.73 ms

// How strongly a sound begins at each hop: the power of the next 5 ms over that of the 20 ms
// before, in dB, negative values set to 0.
std::vector<float> OnsetStrength(const ClipData& clip);

// Beats per minute from the onset strength's autocorrelation: the strongest lag between 0.3 and
// 1.0 s (halved while half of it is at least half as strong: a backbeat
// makes two beats ring louder than one) is refined at sixteen times its length.
double MeasureTempo(const std::vector<float>& onsets);

// The strongest onset within +-window hops of a hop: where it begins (the first hop reaching half
// its strength, since a sound's onset can rise twice as its parts come in) and how strong it is.
struct Peak {
    int hop;
    float strength;
    int start;
};
Peak StrongestOnsetNear(const std::vector<float>& onsets, int hop, int window);

float PeakAmplitude(const ClipData& clip);
// The largest step between neighbouring samples of one channel from frame `from` to `to`.
float LargestStep(const ClipData& clip, std::int64_t from, std::int64_t to);
// The mean frequency of the clip's spectrum, weighted by power, in Hz (by zero-crossing-free
// means: the ratio of the derivative's power to the signal's).
double Brightness(const ClipData& clip, std::int64_t from, std::int64_t to);

}  // namespace zorblent::listening
