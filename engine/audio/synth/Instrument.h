// A melodic voice described by numbers: oscillator, envelope, filter, vibrato and placement. Each
// stage's instruments are tables of these, from the chip's bare pulse to a stack of detuned saws.
#pragma once

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

enum class Wave {
    ChipPulse,     // the old console's pulse, hard edged, 4-bit volume
    ChipTriangle,  // the old console's 4-bit triangle
    Pulse,         // band-limited pulse
    Saw,           // band-limited saw, or a stack of detuned saws with voices > 1
    Fm,            // two-operator frequency modulation
    Sine,
};

struct Instrument {
    Wave wave = Wave::Saw;
    float width = 0.5f;  // pulse width
    int voices = 1;      // detuned copies (Saw, Pulse)
    float detuneCents = 0.0f;
    float spread = 0.0f;   // stereo width of the copies, 0..1
    float fmRatio = 1.0f;  // modulator over carrier frequency
    float fmIndexStart = 0.0f;
    float fmIndexEnd = 0.0f;
    float fmIndexDecay = 0.1f;  // seconds
    Adsr amp;
    float cutoff = 0.0f;          // low-pass, Hz; 0 = open
    float cutoffEnvelope = 0.0f;  // Hz added at the note's start, decaying
    float cutoffDecay = 0.1f;
    float resonance = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.25f;
    float pitchDrop = 0.0f;  // semitones above the note at its start, falling quickly
    bool chipVolume = false;
    float gain = 1.0f;
    float pan = 0.0f;
};

// Adds one note (MIDI pitch, velocity 0..1) starting at a frame, held for some seconds.
void RenderNote(const Instrument& instrument, float pitch, float velocity, double startFrame, float heldSeconds,
                StereoBuffer& out);

}  // namespace zorblent::synth
