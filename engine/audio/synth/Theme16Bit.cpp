// "16-BIT", 135 beats per minute, D minor: the frequency-modulation sound of the next console
// generation. A slapping two-operator bass, a brassy FM lead with vibrato, electric-piano stabs,
// a square arpeggio, a real drum kit, the parts placed across the stereo field and a short echo.
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

namespace {

// Roots count semitones with C at multiples of 12, and the flag marks minor: 38 is 36 + 2, a D,
// here D minor. The closing A (33) is major, and its c# in the melodies pulls back towards D.
constexpr Progression kVerse = {{{38, true}, {34, false}, {36, false}, {33, false}}};   // Dm Bb C A
constexpr Progression kChorus = {{{31, true}, {36, false}, {41, false}, {33, false}}};  // Gm C F A

// Sixteen tokens to the measure and four measures to the phrase, so that each measure lies over
// its own chord.
constexpr std::string_view kMelodyA =
    "d5 - - f5 - - a5 - g5 - f5 - e5 - f5 - | d5 - - - - - f5 - bb5 - a5 - g5 - f5 - |"
    "e5 - - g5 - - c6 - bb5 - a5 - g5 - e5 - | c#5 - - - e5 - - - a5 - - - g5 - e5 - ";
constexpr std::string_view kAnswerA =
    "d5 - - f5 - - a5 - d6 - c6 - a5 - f5 - | bb5 - - - a5 - g5 - f5 - g5 - a5 - bb5 - |"
    "c6 - - - bb5 - a5 - g5 - e5 - c5 - e5 - | a5 - - - - - - - c#6 - - - e6 - - - ";
constexpr std::string_view kChorusB =
    "bb5 - bb5 - a5 - g5 - d6 - - - bb5 - g5 - | c6 - c6 - bb5 - a5 - e6 - - - c6 - g5 - |"
    "a5 - - - c6 - f6 - e6 - - - c6 - a5 - | c#6 - - - e6 - - - a5 - - - c#6 - e6 - ";
// Differs from kChorusB in the fourth measure alone, which runs down from e6 to e5 and rests for
// two steps before the next phrase.
constexpr std::string_view kChorusEnd =
    "bb5 - bb5 - a5 - g5 - d6 - - - bb5 - g5 - | c6 - c6 - bb5 - a5 - e6 - - - c6 - g5 - |"
    "a5 - - - c6 - f6 - e6 - - - c6 - a5 - | c#6 - - - e6 - d6 - c#6 - a5 - e5 - . . ";

// With a ratio of 1 the modulator follows the note's own pitch, so the overtones stay harmonic.
// The index drops from 3.5 to 0.9, giving a bright attack and a rounder body, the slap of the
// bass.
const Instrument kFmBass = {.wave = Wave::Fm,
                            .fmRatio = 1.0f,
                            .fmIndexStart = 3.5f,
                            .fmIndexEnd = 0.9f,
                            .fmIndexDecay = 0.06f,
                            .amp = {.attack = 0.001f, .decay = 0.2f, .sustain = 0.55f, .release = 0.03f}};
// Vibrato waits 0.25 s, while a step lasts 60 / 135 / 4 = 0.111 s: a note held for two steps
// (0.222 s) stays plain, and one held for four (0.444 s) begins to waver.
const Instrument kFmLead = {.wave = Wave::Fm,
                            .fmRatio = 1.0f,
                            .fmIndexStart = 2.4f,
                            .fmIndexEnd = 1.1f,
                            .fmIndexDecay = 0.15f,
                            .amp = {.attack = 0.008f, .decay = 0.4f, .sustain = 0.7f, .release = 0.08f},
                            .vibratoDepth = 0.3f,
                            .vibratoRate = 5.5f,
                            .vibratoDelay = 0.25f};
// Panned as far right as the square arpeggio is panned left, because both play 24 semitones above
// the chord roots and would cover each other in the middle.
const Instrument kFmPiano = {.wave = Wave::Fm,
                             .fmRatio = 1.0f,
                             .fmIndexStart = 1.4f,
                             .fmIndexEnd = 0.2f,
                             .fmIndexDecay = 0.3f,
                             .amp = {.attack = 0.002f, .decay = 0.3f, .sustain = 0.3f, .release = 0.1f},
                             .pan = 0.45f};
const Instrument kSquareArp = {.wave = Wave::Pulse,
                               .width = 0.5f,
                               .amp = {.attack = 0.001f, .decay = 0.06f, .sustain = 0.3f, .release = 0.02f},
                               .cutoff = 3500.0f,
                               .pan = -0.45f};
// At 0.3 s the kick ends within its beat of 60 / 135 = 0.444 s.
const KickStyle kKick = {.startHz = 150.0f,
                         .endHz = 48.0f,
                         .pitchDecay = 0.03f,
                         .ampDecay = 0.18f,
                         .length = 0.3f,
                         .click = 0.35f,
                         .drive = 1.5f};
const SnareStyle kSnare = {.toneHz = 190.0f,
                           .toneDecay = 0.05f,
                           .toneLevel = 0.5f,
                           .noiseDecay = 0.11f,
                           .noiseHighPass = 1500.0f,
                           .noiseLevel = 0.9f,
                           .length = 0.25f,
                           .pan = 0.1f};
// Its 0.06 s length is under one step, so hats on neighbouring steps do not overlap.
const HatStyle kHat = {.decay = 0.022f, .highPass = 8000.0f, .length = 0.06f, .pan = -0.25f};

}  // namespace

Song Theme16Bit() {
    // The echo comes 3 * 60 / 135 / 4 = 0.333 s after the note, and the low feedback lets it die
    // away quickly. The lead and the arpeggio are the two tracks that send to it.
    Song song{.bpm = 135.0f,
              .measures = kThemeMeasures,
              .delaySteps = 3.0f,
              .delayFeedback = 0.25f,
              .delayReturn = 0.4f,
              .pingPong = false};

    Track kick{.render = Play(kKick), .gain = 1.0f};
    Track snare{.render = Play(kSnare), .gain = 0.45f};
    Track hats{.render = Play(kHat), .gain = 0.22f};
    Track crash{.render = PlayCrash(1.2f), .gain = 0.18f};
    Track bass{.render = Play(kFmBass), .gain = 0.42f};
    Track lead{.render = Play(kFmLead), .gain = 0.28f, .delaySend = 0.3f};
    Track piano{.render = Play(kFmPiano), .gain = 0.12f};
    Track arp{.render = Play(kSquareArp), .gain = 0.1f, .delaySend = 0.2f};

    for (int phrase = 0; phrase < kPhrasesPerTheme; ++phrase) {
        const Section section = kForm[static_cast<std::size_t>(phrase)];
        const int at = PhraseStart(phrase);
        const Progression& chords = IsChorus(section) ? kChorus : kVerse;
        Append(kick.notes, PhraseBeats(at), 0);
        crash.notes.push_back({at, 1, 0.0f, 1.0f});
        if (section == Section::Break) {
            Append(bass.notes, ChordLine(chords, "R-------R-----O-", at), 0);
            // Chords of 14 steps leave the last two steps of each measure free, a small gap before
            // the next chord; the stabs further down take over outside the break.
            Append(piano.notes, ChordPad(chords, at, 24.0f, 14), 0);
            Append(arp.notes, ChordLine(chords, "RTFOtFOTRTFOtFOT", at, 24.0f), 0);
            Append(hats.notes, PhraseHits("..x...x...x...x.", at), 0);
            // Skips the snare, the busy hats, the stabs and the lead, which leaves the break thin
            // between fuller sections.
            continue;
        }
        Append(bass.notes, ChordLine(chords, IsChorus(section) ? "R.OR.RO.R.OR.RFO" : "R.O.R.ORR.O.RFO.", at), 0);
        Append(snare.notes, PhraseHits("....X.......X...", at), 0);
        Append(hats.notes, PhraseHits("xxXxxxXxxxXxxxXx", at), 0, 0.0f, 0.8f);
        // A pattern carries one note per step, so a chord needs three lines, for root, third and
        // fifth. Over D minor they sound 62, 65 and 69 together on the third step of each beat,
        // off the kick.
        for (const char* tone : {"..R-..R-..R-..R-", "..T-..T-..T-..T-", "..F-..F-..F-..F-"})
            Append(piano.notes, ChordLine(chords, tone, at, 24.0f), 0);
        switch (section) {
            case Section::A:
            case Section::AgainA:
                Append(lead.notes, ParseMelody(kMelodyA, at), 0);
                break;
            case Section::AnswerA:
                Append(lead.notes, ParseMelody(kAnswerA, at), 0);
                // The arpeggio enters here with a note on each second step and doubles its pace in
                // the chorus, so the song builds from A through the answer to the chorus.
                Append(arp.notes, ChordLine(chords, "R.T.F.O.R.T.F.O.", at, 24.0f), 0);
                break;
            case Section::Chorus:
            case Section::ChorusAgain:
            case Section::ChorusEnd:
                Append(lead.notes, ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at), 0);
                // The doubling lies an octave below at half strength, which thickens the tune and
                // leaves the written line on top.
                Append(lead.notes, ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at), 0, -12.0f,
                       0.5f);
                // Four chord tones repeated four times fill the sixteen steps, so each beat starts
                // again on the root.
                Append(arp.notes, ChordLine(chords, "RTFORTFORTFORTFO", at, 24.0f), 0);
                break;
            // The groove adds neither lead nor arpeggio and rests on the parts appended above; the
            // break never gets this far.
            case Section::Groove:
            case Section::Break:
                break;
        }
        // The fill takes steps 8, 10, 13, 14 and 15 of the fourth measure and leaves out step 12,
        // where the regular snare already hits.
        if (section == Section::Chorus || section == Section::ChorusEnd)
            Append(snare.notes, ParseHits("........X.X..XXX", at + 3 * kStepsPerMeasure), 0, 0.0f, 0.8f);
    }
    // Tracks are copied here, so the notes must be complete before this line.
    song.tracks = {kick, snare, hats, crash, bass, lead, piano, arp};
    return song;
}

}  // namespace zorblent::synth
