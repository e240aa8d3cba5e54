// What every stage theme is written with: chords, lines drawn from chord tones, and the shared
// form of a theme. A theme is eight 4-measure phrases (a 32-measure loop):
//   phrase 0      the groove alone: kick, bass, drums
//   phrases 1-3   melody A, its answer A', the chorus B
//   phrase 4      the break: the melody rests, the arpeggio and pad carry the harmony
//   phrases 5-7   A again, then B twice with its ending turning back to the start
// The kick sounds on every beat of every phrase, the player's pulse.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/synth/Drums.h"
#include "engine/audio/synth/Instrument.h"
#include "engine/audio/synth/Notation.h"
#include "engine/audio/synth/Song.h"

namespace zorblent::synth {

inline constexpr int kStepsPerMeasure = 16;
inline constexpr int kMeasuresPerPhrase = 4;
inline constexpr int kStepsPerPhrase = kStepsPerMeasure * kMeasuresPerPhrase;
inline constexpr int kPhrasesPerTheme = 8;
inline constexpr int kThemeMeasures = kPhrasesPerTheme * kMeasuresPerPhrase;

enum class Section { Groove, A, AnswerA, Chorus, Break, AgainA, ChorusAgain, ChorusEnd };
inline constexpr std::array<Section, kPhrasesPerTheme> kForm = {
    Section::Groove, Section::A,      Section::AnswerA,     Section::Chorus,
    Section::Break,  Section::AgainA, Section::ChorusAgain, Section::ChorusEnd,
};

struct Chord {
    float root;  // MIDI note of the root in the bass's octave
    bool minor;
    bool seventh = false;  // adds the minor seventh
};
using Progression = std::array<Chord, kMeasuresPerPhrase>;  // one chord per measure

// A line over a progression, one token per sixteenth of a measure, repeated in every measure:
//   R root, T third, F fifth, S seventh, O octave; lower case: the same an octave up;
//   "-" holds, "." rests.
std::vector<NoteEvent> ChordLine(const Progression& chords, std::string_view measurePattern, int firstStep,
                                 float transpose = 0.0f);
// The chord's three or four tones as notes held over the measure, one per measure.
std::vector<NoteEvent> ChordPad(const Progression& chords, int firstStep, float transpose, int lengthSteps);
// The same hit line in every measure of a phrase.
std::vector<NoteEvent> PhraseHits(std::string_view measurePattern, int firstStep);
// A kick on each of a phrase's sixteen beats.
std::vector<NoteEvent> PhraseBeats(int firstStep);

// Renderers that play a track's notes on one instrument or drum.
NoteRenderer Play(const Instrument& instrument);
NoteRenderer Play(const KickStyle& kick);
NoteRenderer Play(const SnareStyle& snare);
NoteRenderer Play(const HatStyle& hat);
// A crash cymbal of some seconds on each note.
NoteRenderer PlayCrash(float seconds);
// A rising swell that ends where each note ends.
NoteRenderer PlayRiser();

int PhraseStart(int phrase);
bool HasMelody(Section s);
bool IsChorus(Section s);

}  // namespace zorblent::synth
