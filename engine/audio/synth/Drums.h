// The drum voices: each is a short recipe of a pitched body and filtered noise. A kit is one
// style of each; the chip kit is made of the chip's triangle and noise alone.
#pragma once

#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

struct KickStyle {
    float startHz = 160.0f;  // the pitch sweeps from here ...
    float endHz = 45.0f;     // ... down to here
    float pitchDecay = 0.03f;
    float ampDecay = 0.25f;
    float length = 0.35f;
    float click = 0.3f;  // level of the noise click at the attack
    float drive = 1.0f;  // 1 = clean; more saturates the body
    bool chip = false;   // the chip's triangle and 4-bit volume instead of a sine
    float gain = 1.0f;
};

struct SnareStyle {
    float toneHz = 185.0f;
    float toneDecay = 0.05f;
    float toneLevel = 0.5f;
    float noiseDecay = 0.12f;
    float noiseHighPass = 1200.0f;
    float noiseLevel = 0.8f;
    float length = 0.25f;
    bool chip = false;
    bool clap = false;  // three quick bursts before the tail, as hands clap
    float gain = 1.0f;
    float pan = 0.0f;
};

struct HatStyle {
    float decay = 0.03f;
    float highPass = 7000.0f;
    float length = 0.08f;
    bool chip = false;
    float gain = 1.0f;
    float pan = 0.0f;
};

void RenderKick(const KickStyle& style, float velocity, double startFrame, StereoBuffer& out);
void RenderSnare(const SnareStyle& style, float velocity, double startFrame, StereoBuffer& out);
void RenderHat(const HatStyle& style, float velocity, double startFrame, StereoBuffer& out);
// A cymbal swell: noise that opens and grows over the seconds given, ending at the frame given.
void RenderRiser(float seconds, float gain, double endFrame, StereoBuffer& out);
void RenderCrash(float seconds, float gain, double startFrame, StereoBuffer& out);

}  // namespace zorblent::synth
