/*
 * Synthesises percussion hits sample by sample and adds them to a stereo buffer. Each renderer
 * turns its start or end into a whole frame, asks the buffer how many frames to render, then
 * shapes oscillator or noise output with envelopes computed from the time since the hit began.
 * Oscillator, filter and noise state is local to a call and the seeds are fixed, so a hit sounds
 * the same whatever was rendered before it. The chip variants round their envelopes to 16 levels.
 */
#include "engine/audio/synth/Drums.h"

#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

namespace {

std::int64_t FirstFrame(double startFrame) {
    return static_cast<std::int64_t>(std::llround(startFrame));
}
std::int64_t FrameCount(float seconds) {
    return static_cast<std::int64_t>(seconds * kSampleRate);
}

// Fades the last 5 ms of a drum so its end never clicks.
float EndFade(float t, float length) {
    return std::clamp((length - t) / 0.005f, 0.0f, 1.0f);
}

}  // namespace

void RenderKick(const KickStyle& s, float velocity, double startFrame, StereoBuffer& out) {
    const std::int64_t first = FirstFrame(startFrame);
    Phase body;
    Noise noise;
    ChipNoise chipNoise;
    Svf clickFilter;
    const Svf::Tuning clickTuning = Svf::Tune(6000.0f, 0.0f);
    const float gain = s.gain * velocity;
    // Scales the saturated sine's peak, tanh(drive), back to 1, so drive changes the shape of the
    // wave and not its peak. drive must not be 0, which would divide by zero here.
    const float driveNorm = 1.0f / std::tanh(s.drive);
    for (std::int64_t n = 0, count = out.FramesToRender(first, FrameCount(s.length)); n < count; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // With the defaults the pitch has fallen from 160 Hz to about 87 Hz after 30 ms: 45 + 115
        // / e.
        const float hz = s.endHz + (s.startHz - s.endHz) * std::exp(-t / s.pitchDecay);
        const float attack = std::min(t / 0.0008f, 1.0f);
        float env = std::exp(-t / s.ampDecay) * attack * EndFade(t, s.length);
        float x;
        if (s.chip) {
            env = ChipVolume(env);
            x = body.ChipTriangle();
        } else {
            x = std::tanh(s.drive * body.Sine()) * driveNorm;
        }
        // The phase is summed step by step because the frequency changes every sample; taking it
        // as hz * t would distort the sweep.
        body.Advance(hz / kSampleRate);
        const float clickEnv = s.click * std::exp(-t / 0.004f) * attack;
        const float click = s.chip ? ChipVolume(clickEnv) * chipNoise.Next(14000.0f, false)
                                   : clickFilter.LowPass(noise.Next(), clickTuning) * clickEnv;
        const float y = (x * env + click) * gain;
        out.Add(first + n, y, y);
    }
}

void RenderSnare(const SnareStyle& s, float velocity, double startFrame, StereoBuffer& out) {
    const std::int64_t first = FirstFrame(startFrame);
    const PanGains pan = Pan(s.pan);
    Phase tone;
    Noise noise;
    ChipNoise chipNoise;
    Svf highPass;
    const Svf::Tuning tuning = Svf::Tune(s.noiseHighPass, 0.1f);
    const float gain = s.gain * velocity;
    for (std::int64_t n = 0, count = out.FramesToRender(first, FrameCount(s.length)); n < count; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // Unlike the kick's, this ramp and fade are applied after the chip rounding, so they stay
        // smooth on a chip snare too.
        const float attack = std::min(t / 0.001f, 1.0f) * EndFade(t, s.length);
        float noiseEnv = std::exp(-t / s.noiseDecay);
        if (s.clap) {
            // Three bursts 10 ms apart, then the tail.
            const float burst = std::fmod(t, 0.01f);
            // At t = 0.012 the burst is 0.002 s old and its level exp(-0.67), about 0.51; at 0.03
            // the tail starts again from 1.
            noiseEnv = t < 0.03f ? std::exp(-burst / 0.003f) : std::exp(-(t - 0.03f) / s.noiseDecay);
        }
        float body;
        float hiss;
        if (s.chip) {
            body = ChipVolume(s.toneLevel * std::exp(-t / s.toneDecay)) * tone.ChipTriangle();
            hiss = ChipVolume(s.noiseLevel * noiseEnv) * chipNoise.Next(9000.0f, false);
        } else {
            body = s.toneLevel * std::exp(-t / s.toneDecay) * tone.Sine();
            hiss = s.noiseLevel * noiseEnv * highPass.HighPass(noise.Next(), tuning);
        }
        // The tone starts at 1.5 times toneHz, 277.5 Hz for the default 185, and settles with a 10
        // ms time constant.
        tone.Advance(s.toneHz * (1.0f + 0.5f * std::exp(-t / 0.01f)) / kSampleRate);
        const float y = (body + hiss) * attack * gain;
        out.Add(first + n, y * pan.left, y * pan.right);
    }
}

void RenderHat(const HatStyle& s, float velocity, double startFrame, StereoBuffer& out) {
    const std::int64_t first = FirstFrame(startFrame);
    const PanGains pan = Pan(s.pan);
    Noise noise;
    ChipNoise chipNoise;
    Svf highPass;
    const Svf::Tuning tuning = Svf::Tune(s.highPass, 0.2f);
    const float gain = s.gain * velocity;
    for (std::int64_t n = 0, count = out.FramesToRender(first, FrameCount(s.length)); n < count; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // At the default length the decay alone would still leave about 7%, exp(-0.08 / 0.03),
        // which the end fade takes to zero.
        const float env = std::exp(-t / s.decay) * std::min(t / 0.0005f, 1.0f) * EndFade(t, s.length);
        float y;
        if (s.chip) {
            y = ChipVolume(env) * chipNoise.Next(28000.0f, true);
        } else {
            y = env * highPass.HighPass(noise.Next(), tuning);
        }
        y *= gain;
        out.Add(first + n, y * pan.left, y * pan.right);
    }
}

void RenderRiser(float seconds, float gain, double endFrame, StereoBuffer& out) {
    const std::int64_t count = FrameCount(seconds);
    const std::int64_t first = FirstFrame(endFrame) - count;
    Noise noiseL;
    // A different seed gives the right channel its own noise; with equal seeds the two sides would
    // be nearly identical and the width lost.
    Noise noiseR{0x1234567u};
    Svf filterL;
    Svf filterR;
    for (std::int64_t n = 0, rendered = out.FramesToRender(first, count); n < rendered; ++n) {
        // Progress is measured against the full length and not the frames rendered, so a shortened
        // render follows the same curve.
        const float x = static_cast<float>(n) / static_cast<float>(count);
        // Rises five octaves: 300 Hz at the start, about 1697 Hz halfway, close to 9600 Hz at the
        // end.
        const float cutoff = 300.0f * std::exp2(x * 5.0f);
        const float remaining = static_cast<float>(count - n) / kSampleRate;
        const float env = x * x * gain * std::min(remaining / 0.005f, 1.0f);
        out.Add(first + n, filterL.BandPass(noiseL.Next(), cutoff, 0.6f) * env,
                filterR.BandPass(noiseR.Next(), cutoff * 1.05f, 0.6f) * env);
    }
}

void RenderCrash(float seconds, float gain, double startFrame, StereoBuffer& out) {
    const std::int64_t first = FirstFrame(startFrame);
    Noise noiseL;
    Noise noiseR{0x7654321u};
    Svf filterL;
    Svf filterR;
    const Svf::Tuning tuning = Svf::Tune(5000.0f, 0.1f);
    for (std::int64_t n = 0, count = out.FramesToRender(first, FrameCount(seconds)); n < count; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // The decay time is 0.3 of the length, so a crash of any length is down to about 4% at its
        // end, exp(-1 / 0.3), before the fade.
        const float env = std::exp(-t / (seconds * 0.3f)) * std::min(t / 0.001f, 1.0f) * EndFade(t, seconds) * gain;
        out.Add(first + n, filterL.HighPass(noiseL.Next(), tuning) * env,
                filterR.HighPass(noiseR.Next(), tuning) * env);
    }
}

}  // namespace zorblent::synth
