/*
 * Synthesises the short effect sounds from code. RenderSound looks up a sound's length and peak
 * level, makes a buffer of that length, lets one recipe add its layers, then fades the end, sets
 * the peak and converts. Most recipes place notes through Tone, in seconds from the sound's start;
 * Expand computes its frames itself, and Dead also reshapes its whole mix. As the peak is set
 * last, the gains and velocities in a recipe settle the balance between its layers rather than the
 * final level.
 */
#include "engine/audio/synth/Sounds.h"

#include "engine/audio/synth/Drums.h"
#include "engine/audio/synth/Instrument.h"
#include "engine/audio/synth/Master.h"

namespace zorblent::synth {

namespace {

void Tone(const Instrument& instrument, float pitch, float atSeconds, float heldSeconds, StereoBuffer& out,
          float velocity = 1.0f) {
    // Only the start is turned into frames; the hold is passed on in seconds.
    RenderNote(instrument, pitch, velocity, atSeconds * kSampleRate, heldSeconds, out);
}

void Accept(StereoBuffer& out) {
    const Instrument blip = {.wave = Wave::Pulse,
                             .width = 0.25f,
                             .amp = {.attack = 0.001f, .decay = 0.05f, .sustain = 0.4f, .release = 0.04f}};
    const Instrument shine = {
        .wave = Wave::Sine, .amp = {.attack = 0.001f, .decay = 0.06f, .sustain = 0.0f, .release = 0.05f}, .gain = 0.5f};
    Tone(blip, 88.0f, 0.0f, 0.045f, out);   // E6
    // Starts 5 ms after the first note is let go, so it enters during that note's 40 ms release.
    // The sine starts with it, 12 semitones higher.
    Tone(blip, 95.0f, 0.05f, 0.09f, out);   // B6
    Tone(shine, 107.0f, 0.05f, 0.1f, out);  // B7 sparkle
}

void Denied(StereoBuffer& out) {
    const Instrument buzz = {.wave = Wave::Pulse,
                             .width = 0.5f,
                             .voices = 2,
                             .detuneCents = 30.0f,
                             .amp = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.8f, .release = 0.04f},
                             .cutoff = 700.0f,
                             .resonance = 0.1f};
    Tone(buzz, 46.0f, 0.0f, 0.1f, out);    // B-flat 2
    // The first buzz is let go at 0.1 s and has a 40 ms release, which ends as this one starts, so
    // the two are heard apart.
    Tone(buzz, 45.0f, 0.14f, 0.12f, out);  // A2, falling
}

void Cycle(StereoBuffer& out) {
    const Instrument tick = {.wave = Wave::Sine,
                             .amp = {.attack = 0.0005f, .decay = 0.008f, .sustain = 0.0f, .release = 0.02f}};
    const Instrument body = {.wave = Wave::ChipTriangle,
                             .amp = {.attack = 0.0005f, .decay = 0.012f, .sustain = 0.0f, .release = 0.02f},
                             .gain = 0.4f};
    Tone(tick, 94.0f, 0.0f, 0.02f, out);  // about 1.9 kHz
    // An octave below the tick and at a lower gain, starting on the same frame so the two are
    // heard as one click.
    Tone(body, 82.0f, 0.0f, 0.02f, out);
}

void Welcome(StereoBuffer& out) {
    const Instrument bell = {.wave = Wave::Fm,
                             .fmRatio = 3.5f,
                             .fmIndexStart = 3.0f,
                             .fmIndexEnd = 0.2f,
                             .fmIndexDecay = 0.15f,
                             .amp = {.attack = 0.001f, .decay = 0.45f, .sustain = 0.0f, .release = 0.3f}};
    const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        // Each note gets its own copy because the pan belongs to the instrument. The pans run
        // -0.45, -0.15, 0.15, 0.45 from one side to the other, while the velocities fall from 1.0
        // to 0.7.
        Instrument placed = bell;
        placed.pan = -0.45f + 0.3f * static_cast<float>(i);
        Tone(placed, notes[i], 0.075f * static_cast<float>(i), 0.6f, out, 1.0f - 0.1f * static_cast<float>(i));
    }
}

void Dead(StereoBuffer& out) {
    const Instrument crunch = {.wave = Wave::Saw,
                               .voices = 3,
                               .detuneCents = 60.0f,
                               .spread = 0.6f,
                               .amp = {.attack = 0.001f, .decay = 0.35f, .sustain = 0.0f, .release = 0.3f},
                               .cutoff = 300.0f,
                               .cutoffEnvelope = 6000.0f,
                               .cutoffDecay = 0.15f,
                               .resonance = 0.3f,
                               .pitchDrop = 30.0f};
    // The same saw stack twice, an octave apart, with the upper one weaker.
    Tone(crunch, 31.0f, 0.0f, 0.5f, out);
    Tone(crunch, 43.0f, 0.0f, 0.5f, out, 0.6f);
    const KickStyle thump = {.startHz = 220.0f,
                             .endHz = 35.0f,
                             .pitchDecay = 0.05f,
                             .ampDecay = 0.3f,
                             .length = 0.8f,
                             .click = 0.8f,
                             .drive = 3.0f};
    RenderKick(thump, 1.0f, 0.0, out);
    RenderCrash(0.9f, 0.5f, 0.0, out);
    // The harshness: fold everything hard into itself.
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        // This has to follow every layer, since it bends their sum. Quiet samples grow almost
        // threefold and loud ones flatten out below 1: 0.1 becomes about 0.29 and 0.5 about 0.91.
        // Here the layers' levels do matter beyond their balance, as a louder sum is distorted
        // more.
        out.left[i] = std::tanh(3.0f * out.left[i]);
        out.right[i] = std::tanh(3.0f * out.right[i]);
    }
}

void Expand(StereoBuffer& out) {
    // A saw stack gliding up two octaves, pulsing in sixteenths of 120 beats per minute: played at
    // the stage's tempo over 120, it pulses in the stage's own sixteenths.
    Phase phases[3];
    Svf filters[2];
    const auto frames = out.Frames();
    for (std::int64_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // Runs from 0 to 1 over 4 seconds and drives the pitch (57 to 81), the cutoff and the
        // level. The 4 is written here and in the fade below, not taken from the buffer, so a
        // change to the sound's length must change both.
        const float x = t / 4.0f;
        const float pitch = 57.0f + 24.0f * x;
        const float inc = MidiToHz(pitch) / kSampleRate;
        float l = 0.0f;
        float r = 0.0f;
        for (int v = 0; v < 3; ++v) {
            // The voices run at 0.994, 1 and 1.006 times the pitch, so they drift against each
            // other and sound thicker than one saw.
            const float vi = inc * (1.0f + 0.006f * static_cast<float>(v - 1));
            const float s = phases[v].Saw(vi);
            phases[v].Advance(vi);
            // The highest voice is turned down on the left and the lowest on the right, which
            // widens the sound while the middle voice stays centred.
            l += s * (v == 2 ? 0.4f : 1.0f);
            r += s * (v == 0 ? 0.4f : 1.0f);
        }
        // Squaring x holds the brightness back until late: 400 Hz at the start, 1650 halfway, 5400
        // at the end.
        const float cutoff = 400.0f + 5000.0f * x * x;
        // Swings between 1.0 and 0.2 eight times a second, loudest at the start of each sixteenth
        // (0.125 s at 120 beats per minute).
        const float pulse = 0.6f + 0.4f * std::cos(kTwoPi * 8.0f * t);
        // Rises over the first 20 ms and falls over the last 250 ms, from 3.75 s on.
        const float fade = std::min(t / 0.02f, 1.0f) * std::min((4.0f - t) / 0.25f, 1.0f);
        const float level = pulse * fade * (0.5f + 0.5f * x);
        out.Add(n, filters[0].LowPass(l, cutoff, 0.4f) * level, filters[1].LowPass(r, cutoff, 0.4f) * level);
    }
}

// Shared by Congratulations and NewUnlock, so a change here is heard in both.
const Instrument kBrass = {.wave = Wave::Saw,
                           .voices = 3,
                           .detuneCents = 12.0f,
                           .spread = 0.5f,
                           .amp = {.attack = 0.015f, .decay = 0.3f, .sustain = 0.75f, .release = 0.12f},
                           .cutoff = 1200.0f,
                           .cutoffEnvelope = 3500.0f,
                           .cutoffDecay = 0.12f,
                           .vibratoDepth = 0.15f,
                           .vibratoRate = 5.5f,
                           .vibratoDelay = 0.3f};

void Congratulations(StereoBuffer& out) {
    struct Hit {
        float at, held, pitch;
    };
    constexpr Hit kTune[] = {{0.0f, 0.1f, 67.0f},   {0.13f, 0.1f, 72.0f},  {0.26f, 0.1f, 76.0f},
                             {0.39f, 0.28f, 79.0f}, {0.72f, 0.12f, 76.0f}, {0.87f, 0.12f, 79.0f}};
    for (const Hit& h : kTune) Tone(kBrass, h.pitch, h.at, h.held, out);
    // The closing chord comes in 60 ms after the tune's last note is let go at 0.99 s. The crash
    // and the kick use the same 1.05 s, and all three must move together to land as one hit.
    for (const float p : {72.0f, 76.0f, 79.0f, 84.0f}) Tone(kBrass, p, 1.05f, 1.5f, out, 0.8f);
    RenderCrash(1.9f, 0.25f, 1.05 * kSampleRate, out);
    const KickStyle boom = {.startHz = 140.0f, .endHz = 40.0f, .ampDecay = 0.4f, .length = 0.9f};
    RenderKick(boom, 1.0f, 1.05 * kSampleRate, out);
}

void NewRecord(StereoBuffer& out) {
    const Instrument bright = {.wave = Wave::Pulse,
                               .width = 0.25f,
                               .voices = 2,
                               .detuneCents = 8.0f,
                               .spread = 0.6f,
                               .amp = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.6f, .release = 0.2f},
                               .vibratoDepth = 0.2f,
                               .vibratoRate = 7.0f,
                               .vibratoDelay = 0.15f};
    const float run[] = {72.0f, 76.0f, 79.0f, 84.0f};  // C5 E5 G5 C6
    // Notes start 80 ms apart and are held for 70, so each is let go just before the next begins.
    for (int i = 0; i < 4; ++i) Tone(bright, run[i], 0.08f * static_cast<float>(i), 0.07f, out);
    Tone(bright, 88.0f, 0.34f, 0.75f, out);        // E6 held
    Tone(bright, 84.0f, 0.34f, 0.75f, out, 0.7f);  // over C6
}

void NewUnlock(StereoBuffer& out) {
    const Instrument bell = {.wave = Wave::Fm,
                             .fmRatio = 2.0f,
                             .fmIndexStart = 2.5f,
                             .fmIndexEnd = 0.5f,
                             .fmIndexDecay = 0.2f,
                             .amp = {.attack = 0.002f, .decay = 0.5f, .sustain = 0.3f, .release = 0.4f}};
    const float run[] = {77.0f, 81.0f, 84.0f, 88.0f, 89.0f};  // F5 A5 C6 E6 F6: a major seventh opening up
    for (int i = 0; i < 5; ++i) {
        Instrument placed = bell;
        placed.pan = -0.5f + 0.25f * static_cast<float>(i);
        Tone(placed, run[i], 0.07f * static_cast<float>(i), 0.1f, out);
    }
    // The chord enters at 0.38 s, just as the last bell is let go (0.28 + 0.1), and repeats the
    // run's first four pitches.
    for (const float p : {77.0f, 81.0f, 84.0f, 88.0f}) Tone(kBrass, p, 0.38f, 0.9f, out, 0.6f);
}

void Coin(StereoBuffer& out) {
    const Instrument square = {.wave = Wave::Pulse,
                               .width = 0.5f,
                               .amp = {.attack = 0.0005f, .decay = 0.09f, .sustain = 0.0f, .release = 0.03f}};
    Tone(square, 83.0f, 0.0f, 0.035f, out);   // B5
    // Begins at the moment the first note is let go, five semitones higher, with no gap between
    // them.
    Tone(square, 88.0f, 0.035f, 0.17f, out);  // E6
}

}  // namespace

ClipData RenderSound(Sound sound) {
    // The enum's value is the index, so the table has to keep the enum's order.
    const SoundInfo& info = kSounds[static_cast<std::size_t>(sound)];
    StereoBuffer out(static_cast<std::int64_t>(std::llround(info.seconds * kSampleRate)));
    switch (sound) {
        case Sound::UIAccept:
            Accept(out);
            break;
        case Sound::UIDenied:
            Denied(out);
            break;
        case Sound::UICycle:
            Cycle(out);
            break;
        case Sound::UIWelcome:
            Welcome(out);
            break;
        case Sound::PlayerDead:
            Dead(out);
            break;
        case Sound::PlayerExpand:
            Expand(out);
            break;
        case Sound::Congratulations:
            Congratulations(out);
            break;
        case Sound::NewRecord:
            NewRecord(out);
            break;
        case Sound::NewUnlock:
            NewUnlock(out);
            break;
        case Sound::Coin:
        case Sound::Count:
            Coin(out);
            break;
    }
    // Every sound ends in silence, whatever its last note was doing.
    const std::int64_t fade = std::min<std::int64_t>(out.Frames(), static_cast<std::int64_t>(0.004f * kSampleRate));
    // Walks back from the last frame, which is multiplied by 0, the one before it by 1 / fade, and
    // so on up to almost 1. The fade is about 4 ms, or the whole buffer if that is shorter.
    for (std::int64_t i = 0; i < fade; ++i) {
        const auto k = static_cast<std::size_t>(out.Frames() - 1 - i);
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out.left[k] *= g;
        out.right[k] *= g;
    }
    // Comes after the fade so that the peak is measured on what is left to be heard.
    NormalisePeak(out, info.peakDb);
    // Moving hands the floats over, so ToClip frees the only copy as it converts.
    return ToClip(std::move(out));
}

}  // namespace zorblent::synth
