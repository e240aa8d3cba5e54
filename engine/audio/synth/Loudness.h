// Loudness as the ear weighs it, by the broadcast method: a filter that rolls off the lows and
// lifts the highs as hearing does, mean square over 400 ms blocks, quiet blocks gated out, in dB
// relative to full scale (LUFS). Used to give every theme the same loudness and to check it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

// Measures frames streamed in order: each 400 ms block (overlapping by three quarters) sums its
// frames as they pass, so nothing as long as the clip is kept.
class LoudnessMeter {
public:
    LoudnessMeter(std::size_t frames, int sampleRate);
    void Add(float left, float right);
    // Once every frame was added; -70 for silence.
    float Result() const;

private:
    // The ear's weighting, one channel at a time: a shelf of +4 dB above about 1.7 kHz and a
    // high-pass near 38 Hz.
    struct Weighting {
        explicit Weighting(int rate);
        double Square(float x);
        Biquad shelf, highPass;
    };

    std::size_t m_block, m_hop, m_next = 0;
    std::vector<double> m_blocks;
    Weighting m_left, m_right;
};

// A clip as the mixer plays it.
float IntegratedLoudness(const ClipData& clip, int sampleRate);

}  // namespace zorblent::synth
