// A small text notation for writing music by eye, one token per sixteenth note:
//   a note name with its octave ("a4", "c#5", "bb3") starts a note,
//   "-" holds the note before it one more sixteenth, "." is a sixteenth of rest;
//   "|" separates measures for the reader and is skipped.
// Drum lines are one character per sixteenth: "x" a hit, "X" an accented hit, "." nothing.
#pragma once

#include <string_view>
#include <vector>

namespace zorblent::synth {

struct NoteEvent {
    int step = 0;         // sixteenth notes from the start of the loop
    int length = 1;       // in sixteenths
    float pitch = 60.0f;  // MIDI note number
    float velocity = 1.0f;
};

// Throws std::invalid_argument naming the token it cannot read.
std::vector<NoteEvent> ParseMelody(std::string_view text, int firstStep = 0);
std::vector<NoteEvent> ParseHits(std::string_view text, int firstStep = 0);
float ParsePitch(std::string_view name);

// Adds notes to a line, moved by some steps and semitones.
void Append(std::vector<NoteEvent>& line, const std::vector<NoteEvent>& notes, int stepOffset, float transpose = 0.0f,
            float velocity = 1.0f);

}  // namespace zorblent::synth
