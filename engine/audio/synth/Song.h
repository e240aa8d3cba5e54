// A stage theme as data: its tempo and length, and tracks of notes each played by a renderer
// (an instrument or a drum). RenderSong turns it into a seamless loop:
//   1. every track is rendered past the loop's end by a tail, ducked under the kick if asked, and
//      summed, with its share sent to a tempo-synced stereo delay;
//   2. the tail (note releases and echoes) is folded back onto the loop's start, which is exactly
//      what playing the loop round and round would put there, so the seam is continuous;
//   3. the master stage brings the loop to the common loudness and keeps its peaks below -1 dBFS.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/synth/Notation.h"
#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

// Adds one note of a track: the event, its first frame and how long it is held in seconds.
using NoteRenderer =
    std::function<void(const NoteEvent& note, double startFrame, float heldSeconds, StereoBuffer& out)>;

struct Track {
    NoteRenderer render = {};
    std::vector<NoteEvent> notes = {};
    float gain = 1.0f;
    float delaySend = 0.0f;  // share sent to the delay
    float duck = 0.0f;       // depth of the dip under each beat's kick, 0..1
};

struct Song {
    float bpm = 120.0f;
    int measures = 32;  // a whole number of 4-measure phrases
    std::vector<Track> tracks = {};
    float delaySteps = 3.0f;  // echo time in sixteenths
    float delayFeedback = 0.35f;
    float delayReturn = 0.5f;
    bool pingPong = true;
    float outputLowPass = 0.0f;    // Hz, 0 = open: an old console's soft top end
    float outputHighPass = 20.0f;  // Hz
};

double StepFrames(float bpm);
std::int64_t LoopFrames(float bpm, int measures);

// Plays the song once through into a loop clip of LoopFrames(bpm, measures) frames, its tracks
// made on as many threads as help on this machine. The samples are the same with any number of
// `helpers`, none included.
ClipData RenderSong(const Song& song);
ClipData RenderSong(const Song& song, int helpers);

// The level every theme is brought to, in our loudness units (see Loudness.h).
inline constexpr float kMusicLoudness = -16.0f;
inline constexpr float kPeakCeilingDb = -1.5f;

}  // namespace zorblent::synth
