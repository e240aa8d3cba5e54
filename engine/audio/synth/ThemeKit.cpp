/*
 * Turns short text patterns and chord progressions into note lists, and instrument or drum
 * settings into the renderers that play them. A theme calls the pattern functions with a phrase's
 * first step, so the notes come back at absolute steps, and appends them to its tracks. Nothing
 * here keeps state between calls: the renderers carry copies of their settings and run only when
 * the song is rendered.
 */
#include "engine/audio/synth/ThemeKit.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioFormat.h"

namespace zorblent::synth {

namespace {

// Lower case adds an octave to whatever the letter gives, so with a root of 36 r is 48 but o is
// 60. An unknown letter throws, so a mistyped pattern fails while the song is being built.
float ChordTone(const Chord& c, char token) {
    const bool up = std::islower(static_cast<unsigned char>(token)) != 0;
    float interval = 0.0f;
    switch (std::toupper(static_cast<unsigned char>(token))) {
        case 'R':
            interval = 0.0f;
            break;
        case 'T':
            interval = c.minor ? 3.0f : 4.0f;
            break;
        case 'F':
            interval = 7.0f;
            break;
        case 'S':
            interval = 10.0f;
            break;
        case 'O':
            interval = 12.0f;
            break;
        default:
            throw std::invalid_argument(std::string("not a chord tone: '") + token + "'");
    }
    return c.root + interval + (up ? 12.0f : 0.0f);
}

}  // namespace

// Spaces and bars take no step; each other token takes one. Patterns need 16 such tokens, since
// every measure starts at its own multiple of 16 whatever the pattern's length.
std::vector<NoteEvent> ChordLine(const Progression& chords, std::string_view measurePattern, int firstStep,
                                 float transpose) {
    std::vector<NoteEvent> notes;
    for (int m = 0; m < kMeasuresPerPhrase; ++m) {
        int step = firstStep + m * kStepsPerMeasure;
        bool holding = false;
        for (const char token : measurePattern) {
            if (token == ' ' || token == '|') continue;
            if (token == '-') {
                // A hold with no note before it in this measure only passes a step. As holding
                // starts false in each measure, a note is never stretched over the bar line, and
                // back() is never called on an empty list.
                if (holding) ++notes.back().length;
            } else if (token == '.') {
                holding = false;
            } else {
                notes.push_back({step, 1, ChordTone(chords[static_cast<std::size_t>(m)], token) + transpose, 1.0f});
                holding = true;
            }
            ++step;
        }
    }
    return notes;
}

std::vector<NoteEvent> ChordPad(const Progression& chords, int firstStep, float transpose, int lengthSteps) {
    std::vector<NoteEvent> notes;
    for (int m = 0; m < kMeasuresPerPhrase; ++m) {
        const Chord& c = chords[static_cast<std::size_t>(m)];
        const int step = firstStep + m * kStepsPerMeasure;
        // The tones share one step and sound together: C minor with a seventh at 36 gives 36, 39,
        // 43 and 46.
        for (const char t : std::string_view(c.seventh ? "RTFS" : "RTF"))
            notes.push_back({step, lengthSteps, ChordTone(c, t) + transpose, 1.0f});
    }
    return notes;
}

std::vector<NoteEvent> PhraseHits(std::string_view measurePattern, int firstStep) {
    std::vector<NoteEvent> hits;
    for (int m = 0; m < kMeasuresPerPhrase; ++m)
        Append(hits, ParseHits(measurePattern), firstStep + m * kStepsPerMeasure);
    return hits;
}

std::vector<NoteEvent> PhraseBeats(int firstStep) {
    return PhraseHits("X...X...X...X...", firstStep);
}

// The settings are captured by copy, so the renderer stays valid after the caller's instrument is
// gone. The drum versions below ignore pitch and held length: a drum's own settings decide how
// long it sounds.
NoteRenderer Play(const Instrument& instrument) {
    return [instrument](const NoteEvent& n, double start, float held, StereoBuffer& out) {
        RenderNote(instrument, n.pitch, n.velocity, start, held, out);
    };
}

NoteRenderer Play(const KickStyle& kick) {
    return [kick](const NoteEvent& n, double start, float, StereoBuffer& out) {
        RenderKick(kick, n.velocity, start, out);
    };
}

NoteRenderer Play(const SnareStyle& snare) {
    return [snare](const NoteEvent& n, double start, float, StereoBuffer& out) {
        RenderSnare(snare, n.velocity, start, out);
    };
}

NoteRenderer Play(const HatStyle& hat) {
    return
        [hat](const NoteEvent& n, double start, float, StereoBuffer& out) { RenderHat(hat, n.velocity, start, out); };
}

NoteRenderer PlayCrash(float seconds) {
    return [seconds](const NoteEvent& n, double start, float, StereoBuffer& out) {
        RenderCrash(seconds, n.velocity, start, out);
    };
}

NoteRenderer PlayRiser() {
    return [](const NoteEvent& n, double start, float held, StereoBuffer& out) {
        // RenderRiser is given the frame where the swell ends, not where it starts, so the held
        // seconds are turned into frames and added to the start.
        RenderRiser(held, n.velocity, start + static_cast<double>(held) * kAudioSampleRate, out);
    };
}

int PhraseStart(int phrase) {
    return phrase * kStepsPerPhrase;
}

bool HasMelody(Section s) {
    return s != Section::Groove && s != Section::Break;
}

bool IsChorus(Section s) {
    return s == Section::Chorus || s == Section::ChorusAgain || s == Section::ChorusEnd;
}

}  // namespace zorblent::synth
