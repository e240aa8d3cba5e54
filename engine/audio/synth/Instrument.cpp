/*
 * Renders a note by running oscillators through an optional low-pass filter and an envelope, then
 * adding the result to a stereo buffer. RenderNote sets up the voices once, then works in short
 * blocks: ControlAt gives level, pitch step and filter coefficients at the block edges, and
 * Oscillate produces each sample and advances the phases. Voice phases and filter memory live for
 * one call and must be stepped in frame order, while the control values depend only on the time
 * within the note.
 */
#include "engine/audio/synth/Instrument.h"

#include <array>

namespace zorblent::synth {

// Constant-power panning: the squares of the two gains always sum to 2. The centre gives 1 and 1,
// hard left about 1.414 and 0.
PanGains Pan(float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    return {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};
}

namespace {

constexpr int kMaxVoices = 9;

struct VoiceSetup {
    std::array<float, kMaxVoices> ratio{};
    std::array<PanGains, kMaxVoices> pan{};
    std::array<Phase, kMaxVoices> phase{};
    int count = 1;
    float norm = 1.0f;
};

// Spreads the copies evenly across the detune and the stereo field, each starting at its own
// phase so the stack sounds wide from the first sample.
VoiceSetup SetUpVoices(const Instrument& in) {
    VoiceSetup v;
    v.count = std::clamp(in.voices, 1, kMaxVoices);
    for (int i = 0; i < v.count; ++i) {
        // x runs from -1 to 1 across the copies; a single voice is handled apart because count - 1
        // would divide by zero. Three voices at 12 cents get ratios of about 0.993, 1 and 1.007.
        const float x = v.count == 1 ? 0.0f : 2.0f * static_cast<float>(i) / static_cast<float>(v.count - 1) - 1.0f;
        v.ratio[static_cast<std::size_t>(i)] = std::exp2(x * in.detuneCents / 1200.0f);
        v.pan[static_cast<std::size_t>(i)] = Pan(in.pan + x * in.spread);
        // Multiples of 0.618034 wrapped to one cycle keep the starting phases apart: 0, 0.618,
        // 0.236 and so on. Copy 0 starts at phase 0 in either case.
        v.phase[static_cast<std::size_t>(i)].t =
            v.count == 1 ? 0.0f : std::fmod(0.618034f * static_cast<float>(i), 1.0f);
    }
    // Detuned copies add in power rather than amplitude, so four voices are scaled by 0.5 and not
    // 0.25.
    v.norm = 1.0f / std::sqrt(static_cast<float>(v.count));
    return v;
}

// Envelopes, pitch and cutoff move slowly: they are computed every kControlFrames frames, the
// envelope level interpolated between, which keeps the costly functions out of the sample loop.
constexpr int kControlFrames = 16;

struct Control {
    float level;
    float inc;
    Svf::Tuning filter;
};

Control ControlAt(const Instrument& in, float pitch, float velocity, float heldSeconds, float t) {
    float level = in.amp.At(t, heldSeconds);
    // Velocity goes in before the rounding and is divided out again because RenderNote multiplies
    // by it later. At level 1 and velocity 0.5, 7.5 rounds to 8 and the final volume is 8/15, a
    // true chip step. The floor guards against a velocity of 0.
    if (in.chipVolume) level = ChipVolume(level * velocity) / std::max(velocity, 1e-3f);
    float semis = pitch;
    if (in.pitchDrop > 0.0f) semis += in.pitchDrop * std::exp(-t / 0.015f);
    // Vibrato fades in over a quarter of a second, and its sine starts at zero when the delay
    // ends, so the pitch doesn't jump.
    if (in.vibratoDepth > 0.0f && t > in.vibratoDelay)
        semis += in.vibratoDepth * std::min((t - in.vibratoDelay) * 4.0f, 1.0f) *
                 std::sin(kTwoPi * in.vibratoRate * (t - in.vibratoDelay));
    const float cutoff = in.cutoff + in.cutoffEnvelope * std::exp(-t / in.cutoffDecay);
    // With cutoff at 0 the coefficients stay zero, which would mute the note if used; RenderNote
    // skips the filter by the same test.
    return {level, MidiToHz(semis) / kSampleRate, in.cutoff > 0.0f ? Svf::Tune(cutoff, in.resonance) : Svf::Tuning{}};
}

// One sample of the instrument's oscillators, before filter and level.
void Oscillate(const Instrument& in, VoiceSetup& v, Phase& modulator, const PanGains& center, float inc, float t,
               float& l, float& r) {
    switch (in.wave) {
        case Wave::ChipPulse:
        case Wave::ChipTriangle: {
            Phase& p = v.phase[0];
            const float s = in.wave == Wave::ChipPulse ? p.ChipPulse(in.width) : p.ChipTriangle();
            p.Advance(inc);
            l = s * center.left;
            r = s * center.right;
            return;
        }
        case Wave::Fm: {
            const float index = in.fmIndexEnd + (in.fmIndexStart - in.fmIndexEnd) * std::exp(-t / in.fmIndexDecay);
            // The modulator shifts the carrier's phase by up to index radians, so a falling index
            // makes the tone purer as the note goes on.
            const float s = std::sin(kTwoPi * v.phase[0].t + index * modulator.Sine());
            modulator.Advance(inc * in.fmRatio);
            v.phase[0].Advance(inc);
            l = s * center.left;
            r = s * center.right;
            return;
        }
        case Wave::Sine: {
            const float s = v.phase[0].Sine();
            v.phase[0].Advance(inc);
            l = s * center.left;
            r = s * center.right;
            return;
        }
        case Wave::Saw:
        case Wave::Pulse:
            l = 0.0f;
            r = 0.0f;
            for (int i = 0; i < v.count; ++i) {
                const auto k = static_cast<std::size_t>(i);
                // The same step goes to the waveform and to Advance, because the edge smoothing
                // has to span exactly one sample of this copy's own pitch.
                const float vi = inc * v.ratio[k];
                const float s = in.wave == Wave::Saw ? v.phase[k].Saw(vi) : v.phase[k].Pulse(vi, in.width);
                v.phase[k].Advance(vi);
                l += s * v.pan[k].left;
                r += s * v.pan[k].right;
            }
            l *= v.norm;
            r *= v.norm;
            return;
    }
}

}  // namespace

void RenderNote(const Instrument& in, float pitch, float velocity, double startFrame, float heldSeconds,
                StereoBuffer& out) {
    const auto first = static_cast<std::int64_t>(std::llround(startFrame));
    const auto frames = out.FramesToRender(first, static_cast<std::int64_t>(in.amp.Length(heldSeconds) * kSampleRate));
    if (frames == 0) return;
    VoiceSetup v = SetUpVoices(in);
    const PanGains center = Pan(in.pan);
    // One filter per channel, since each keeps the memory of its own signal.
    Svf filter[2];
    Phase modulator;
    const float gain = in.gain * velocity;
    Control now = ControlAt(in, pitch, velocity, heldSeconds, 0.0f);
    for (std::int64_t block = 0; block < frames; block += kControlFrames) {
        // Always the end of a full block, even when the last one is cut short, because x below
        // divides by kControlFrames.
        const float blockTime = static_cast<float>(block + kControlFrames) / kSampleRate;
        const Control next = ControlAt(in, pitch, velocity, heldSeconds, blockTime);
        const std::int64_t end = std::min(block + kControlFrames, frames);
        for (std::int64_t n = block; n < end; ++n) {
            const float x = static_cast<float>(n - block) / kControlFrames;
            const float t = static_cast<float>(n) / kSampleRate;
            float l = 0.0f;
            float r = 0.0f;
            // Pitch and cutoff hold the block's starting values; only the level is interpolated,
            // as steps in it would be heard most.
            Oscillate(in, v, modulator, center, now.inc, t, l, r);
            if (in.cutoff > 0.0f) {
                l = filter[0].LowPass(l, now.filter);
                r = filter[1].LowPass(r, now.filter);
            }
            // The attack starts exactly at zero, so a note never clicks in.
            const float level = (now.level + (next.level - now.level) * x) * gain;
            out.Add(first + n, l * level, r * level);
        }
        now = next;
    }
}

}  // namespace zorblent::synth
