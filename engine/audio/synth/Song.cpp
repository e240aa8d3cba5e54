#include "engine/audio/synth/Song.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Master.h"

namespace zorblent::synth {

namespace {

// Long enough for every release and for the echoes to die away below hearing.
constexpr float kTailSeconds = 3.0f;

// The dip of a ducked track under the kick on each beat: down within 4 ms, back over a beat.
float DuckGain(double frame, double beatFrames, float depth) {
    const double into = frame - std::floor(frame / beatFrames) * beatFrames;
    const auto t = static_cast<float>(into / kSampleRate);
    const float beat = static_cast<float>(beatFrames / kSampleRate);
    const float dip = t < 0.004f ? t / 0.004f : std::exp(-(t - 0.004f) / (0.25f * beat));
    return 1.0f - depth * dip;
}

// A stereo echo in the sixteenth grid, each repeat darker than the last; with ping-pong the
// repeats alternate between the two sides. The echo is worked out in place of the send (a theme's
// buffers are tens of megabytes each): the send's own samples are kept for one delay length in a
// small ring, since the echo of a sample needs both the send and the echo one delay before it.
void ApplyDelay(const Song& song, StereoBuffer& send, StereoBuffer& mix) {
    const auto delay = static_cast<std::size_t>(std::llround(song.delaySteps * StepFrames(song.bpm)));
    const std::size_t n = send.left.size();
    if (delay >= n) return;
    // A delay of no steps echoes each sample at once, with no feedback yet to add.
    std::vector<float> ringL(std::max<std::size_t>(delay, 1));
    std::vector<float> ringR(std::max<std::size_t>(delay, 1));
    float toneL = 0.0f;
    float toneR = 0.0f;
    const float tone = 1.0f - std::exp(-kTwoPi * 4000.0f / kSampleRate);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = delay == 0 ? 0 : i % delay;
        if (delay == 0) {
            ringL[0] = send.left[i];
            ringR[0] = send.right[i];
        }
        float wetL = 0.0f;
        float wetR = 0.0f;
        if (i >= delay) {
            // The ring holds the send one delay ago; the buffer already holds the echo there.
            const float sendL = ringL[slot], sendR = ringR[slot];
            const float echoL = delay == 0 ? 0.0f : send.left[i - delay];
            const float echoR = delay == 0 ? 0.0f : send.right[i - delay];
            const float inL = song.pingPong ? 0.5f * (sendL + sendR) : sendL;
            const float inR = song.pingPong ? 0.0f : sendR;
            const float fbL = song.delayFeedback * (song.pingPong ? echoR : echoL);
            const float fbR = song.delayFeedback * (song.pingPong ? echoL : echoR);
            toneL += tone * (inL + fbL - toneL);
            toneR += tone * (inR + fbR - toneR);
            wetL = toneL;
            wetR = toneR;
        }
        ringL[slot] = send.left[i];
        ringR[slot] = send.right[i];
        send.left[i] = wetL;
        send.right[i] = wetR;
    }
    for (std::size_t i = 0; i < n; ++i) {
        mix.left[i] += send.left[i] * song.delayReturn;
        mix.right[i] += send.right[i] * song.delayReturn;
    }
}

void RenderTrack(const Song& song, const Track& track, StereoBuffer& scratch) {
    const double step = StepFrames(song.bpm);
    const float stepSeconds = static_cast<float>(step / kSampleRate);
    std::fill(scratch.left.begin(), scratch.left.end(), 0.0f);
    std::fill(scratch.right.begin(), scratch.right.end(), 0.0f);
    for (const NoteEvent& note : track.notes)
        track.render(note, std::round(note.step * step), static_cast<float>(note.length) * stepSeconds - 0.004f,
                     scratch);
}

void ShapeOutput(const Song& song, StereoBuffer& mix) {
    Biquad highL = Biquad::HighPass(song.outputHighPass, 0.707);
    Biquad highR = highL;
    Biquad lowL = Biquad::LowPass(song.outputLowPass > 0.0f ? song.outputLowPass : 20000.0f, 0.707);
    Biquad lowR = lowL;
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        mix.left[i] = highL.Process(mix.left[i]);
        mix.right[i] = highR.Process(mix.right[i]);
        if (song.outputLowPass > 0.0f) {
            mix.left[i] = lowL.Process(mix.left[i]);
            mix.right[i] = lowR.Process(mix.right[i]);
        }
    }
}

}  // namespace

double StepFrames(float bpm) { return 60.0 * kAudioSampleRate / (4.0 * static_cast<double>(bpm)); }

std::int64_t LoopFrames(float bpm, int measures) { return std::llround(StepFrames(bpm) * 16.0 * measures); }

ClipData RenderSong(const Song& song) {
    const std::int64_t loop = LoopFrames(song.bpm, song.measures);
    const std::int64_t frames = loop + static_cast<std::int64_t>(kTailSeconds * kSampleRate);
    const double beat = 4.0 * StepFrames(song.bpm);
    StereoBuffer mix(frames);
    {
        StereoBuffer send(frames);
        StereoBuffer scratch(frames);
        for (const Track& track : song.tracks) {
            RenderTrack(song, track, scratch);
            for (std::size_t i = 0; i < scratch.left.size(); ++i) {
                const float g =
                    track.gain * (track.duck > 0.0f ? DuckGain(static_cast<double>(i), beat, track.duck) : 1.0f);
                const float l = scratch.left[i] * g;
                const float r = scratch.right[i] * g;
                mix.left[i] += l;
                mix.right[i] += r;
                send.left[i] += l * track.delaySend;
                send.right[i] += r * track.delaySend;
            }
        }
        scratch = StereoBuffer();  // its memory goes before the echo is worked out
        ApplyDelay(song, send, mix);
    }
    // Filtering before the fold is periodic too, as long as the filter's ringing fits the tail.
    ShapeOutput(song, mix);
    FoldTail(mix, loop);
    Normalise(mix, kMusicLoudness);
    LimitPeaks(mix, kPeakCeilingDb, true);
    return ToClip(mix);
}

}  // namespace zorblent::synth
