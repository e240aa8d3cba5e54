// The building blocks of our synthesiser: oscillators, envelopes, filters and a noise source.
// All are small value types advanced one sample at a time, deterministic and allocation-free.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioFormat.h"

namespace zorblent::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kSampleRate = static_cast<float>(kAudioSampleRate);

inline float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float GainToDb(float gain) {
    return 20.0f * std::log10(std::max(gain, 1e-12f));
}

// Removes the step at a waveform's jump so that saws and pulses do not alias into a hiss.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A phase in [0, 1) and the waveforms read from it. inc is the frequency over the sample rate.
struct Phase {
    float t = 0.0f;

    void Advance(float inc) {
        t += inc;
        t -= std::floor(t);
    }
    float Sine() const { return std::sin(kTwoPi * t); }
    float Saw(float inc) const { return 2.0f * t - 1.0f - PolyBlep(t, inc); }
    float Pulse(float inc, float width) const {
        float u = t + (1.0f - width);
        u -= std::floor(u);
        return (t < width ? 1.0f : -1.0f) + PolyBlep(t, inc) - PolyBlep(u, inc);
    }
    // The plain pulse of an old console's sound chip: hard edges, aliasing and all.
    float ChipPulse(float width) const { return t < width ? 1.0f : -1.0f; }
    // The chip's triangle, built from 32 steps of 4 bits.
    float ChipTriangle() const {
        const int step = static_cast<int>(t * 32.0f);
        const int level = step < 16 ? 15 - step : step - 16;
        return (static_cast<float>(level) - 7.5f) / 7.5f;
    }
};

// The chip's noise: a 15-bit feedback shift register clocked at a rate; the short mode taps bit 6
// instead of bit 1 and gives the metallic buzz of chip hi-hats.
struct ChipNoise {
    std::uint16_t reg = 1;
    float clock = 0.0f;
    float out = 1.0f;

    float Next(float rateHz, bool shortMode) {
        clock += rateHz / kSampleRate;
        while (clock >= 1.0f) {
            clock -= 1.0f;
            const int tap = shortMode ? 6 : 1;
            const unsigned bits = reg;
            const auto feedback = static_cast<std::uint16_t>((bits ^ (bits >> tap)) & 1u);
            reg = static_cast<std::uint16_t>((reg >> 1) | (feedback << 14));
            out = (reg & 1u) ? -1.0f : 1.0f;
        }
        return out;
    }
};

// White noise from a fixed seed.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;

    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

// Attack, decay, sustain and release, as a function of the time since the note began and the
// time the key was held.
struct Adsr {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 1.0f;
    float release = 0.05f;

    float HeldLevel(float t) const {
        if (t < attack) return t / attack;
        const float d = t - attack;
        return sustain + (1.0f - sustain) * std::exp(-d / std::max(decay, 1e-4f));
    }
    float At(float t, float held) const {
        if (t < held) return HeldLevel(t);
        const float r = t - held;
        if (r >= release) return 0.0f;
        return HeldLevel(held) * (1.0f - r / release) * (1.0f - r / release);
    }
    float Length(float held) const { return held + release; }
};

// A state-variable filter in the trapezoidal form: stable at any cutoff, so the cutoff can sweep
// per sample. resonance in [0, 1).
struct Svf {
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float band = 0.0f;

    // Coefficients for a cutoff and resonance; set them once, or whenever the cutoff moves.
    struct Tuning {
        float a1, a2, a3, k;
    };
    static Tuning Tune(float cutoffHz, float resonance) {
        const float g = std::tan(kPi * std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate) / kSampleRate);
        const float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
        const float a1 = 1.0f / (1.0f + g * (g + k));
        return {a1, g * a1, g * g * a1, k};
    }
    float LowPass(float x, const Tuning& c) {
        const float v3 = x - ic2;
        const float v1 = c.a1 * ic1 + c.a2 * v3;
        const float v2 = ic2 + c.a2 * ic1 + c.a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        band = v1;
        return v2;
    }
    float LowPass(float x, float cutoffHz, float resonance) { return LowPass(x, Tune(cutoffHz, resonance)); }
    float HighPass(float x, const Tuning& c) {
        const float low = LowPass(x, c);
        return x - c.k * band - low;
    }
    float HighPass(float x, float cutoffHz, float resonance) { return HighPass(x, Tune(cutoffHz, resonance)); }
    float BandPass(float x, float cutoffHz, float resonance) {
        LowPass(x, cutoffHz, resonance);
        return band;
    }
};

// A biquad of fixed coefficients (direct form I, in double so that low cutoffs stay accurate).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float Process(float in) {
        const double x = in;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
    static Biquad HighPass(double hz, double q, double rate = kAudioSampleRate);
    static Biquad LowPass(double hz, double q, double rate = kAudioSampleRate);
    static Biquad HighShelf(double hz, double q, double gainDb, double rate = kAudioSampleRate);
};

inline Biquad Biquad::HighPass(double hz, double q, double rate) {
    const double w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + c) / 2.0 / a0;
    f.b1 = -(1.0 + c) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

inline Biquad Biquad::LowPass(double hz, double q, double rate) {
    const double w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 - c) / 2.0 / a0;
    f.b1 = (1.0 - c) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

inline Biquad Biquad::HighShelf(double hz, double q, double gainDb, double rate) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double s = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * c + s;
    Biquad f;
    f.b0 = a * ((a + 1.0) + (a - 1.0) * c + s) / a0;
    f.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0;
    f.b2 = a * ((a + 1.0) + (a - 1.0) * c - s) / a0;
    f.a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0;
    f.a2 = ((a + 1.0) - (a - 1.0) * c - s) / a0;
    return f;
}

// Rounds a level to the 16 volume steps of an old sound chip.
inline float ChipVolume(float level) {
    return std::round(std::clamp(level, 0.0f, 1.0f) * 15.0f) / 15.0f;
}

}  // namespace zorblent::synth
