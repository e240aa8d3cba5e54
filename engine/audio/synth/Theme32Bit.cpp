// "32-BIT", 144 beats per minute, F-sharp minor: the sampler-and-synth sound of the disc-era
// machines. A resonant filtered-saw bass on the offbeats, a lead of two detuned saws through a
// filter, a saw pad that breathes with the kick, a pulse arpeggio, claps and open hats, and a
// stereo echo that throws the lead from side to side.
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

namespace {

// Roots count semitones with C at multiples of 12, and the flag marks minor: 30 is 24 + 6, an F
// sharp, and 37 is 36 + 1, a C sharp, both minor here.
constexpr Progression kVerse = {{{30, true}, {38, false}, {33, false}, {40, false}}};  // F#m D A E
constexpr Progression kChorus = {{{38, false}, {40, false}, {37, true}, {30, true}}};  // D E C#m F#m

// Each measure has sixteen tokens. The dot before a repeated note empties one step, so the second
// f#5 is heard as a new stroke and not as the first one held.
constexpr std::string_view kMelodyA =
    "f#5 - . f#5 a5 - f#5 - c#6 - - - b5 - a5 - | a5 - . a5 f#5 - d5 - f#5 - - - e5 - d5 - |"
    "e5 - . e5 a5 - c#6 - e6 - - - c#6 - a5 - | g#5 - - - b5 - - - e5 - - - g#5 - b5 - ";
constexpr std::string_view kAnswerA =
    "f#5 - . f#5 a5 - f#5 - c#6 - - - e6 - c#6 - | d6 - - - c#6 - a5 - f#5 - a5 - d6 - - - |"
    "c#6 - - - a5 - e5 - a5 - c#6 - e6 - - - | e6 - - - d#6 - - - e6 - - - g#5 - b5 - ";
constexpr std::string_view kChorusB =
    "a5 - a5 - f#5 - a5 - d6 - a5 - f#5 - a5 - | b5 - b5 - g#5 - b5 - e6 - b5 - g#5 - b5 - |"
    "c#6 - - - g#5 - - - e5 - - - g#5 - c#6 - | a5 - - - - - - - f#5 - - - - - - - ";
// Follows kChorusB for three measures; the fourth walks down from a5 to c#5 instead of holding,
// then rests for two steps.
constexpr std::string_view kChorusEnd =
    "a5 - a5 - f#5 - a5 - d6 - a5 - f#5 - a5 - | b5 - b5 - g#5 - b5 - e6 - b5 - g#5 - b5 - |"
    "c#6 - - - g#5 - - - e5 - - - g#5 - c#6 - | a5 - - - g#5 - - - f#5 - e5 - c#5 - . . ";

// Low cutoff, strong envelope and high resonance go together: the filter opens at each note and
// closes within 0.07 s, less than a step of 60 / 144 / 4 = 0.104 s, so that even the one-step
// notes of the chorus get the full sweep.
const Instrument kSawBass = {.wave = Wave::Saw,
                             .amp = {.attack = 0.001f, .decay = 0.15f, .sustain = 0.5f, .release = 0.03f},
                             .cutoff = 350.0f,
                             .cutoffEnvelope = 2600.0f,
                             .cutoffDecay = 0.07f,
                             .resonance = 0.5f};
// Two voices 14 cents apart beat slowly against each other, and the spread sets them apart in the
// stereo field. Vibrato starts after 0.3 s, so two-step notes (0.208 s) stay steady and four-step
// ones (0.417 s) reach it.
const Instrument kSawLead = {.wave = Wave::Saw,
                             .voices = 2,
                             .detuneCents = 14.0f,
                             .spread = 0.4f,
                             .amp = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.7f, .release = 0.1f},
                             .cutoff = 2200.0f,
                             .cutoffEnvelope = 3000.0f,
                             .cutoffDecay = 0.2f,
                             .resonance = 0.2f,
                             .vibratoDepth = 0.2f,
                             .vibratoRate = 5.5f,
                             .vibratoDelay = 0.3f};
// The slow attack and the 0.4 s release make one chord fade under the rise of the next; a measure
// lasts 4 * 60 / 144 = 1.667 s, long enough for the pad to reach its full level.
const Instrument kSawPad = {.wave = Wave::Saw,
                            .voices = 3,
                            .detuneCents = 15.0f,
                            .spread = 0.8f,
                            .amp = {.attack = 0.25f, .decay = 1.0f, .sustain = 1.0f, .release = 0.4f},
                            .cutoff = 1400.0f};
const Instrument kPulseArp = {.wave = Wave::Pulse,
                              .width = 0.3f,
                              .amp = {.attack = 0.001f, .decay = 0.07f, .sustain = 0.25f, .release = 0.03f},
                              .cutoff = 3000.0f,
                              .pan = 0.35f};
// A beat is 60 / 144 = 0.417 s, so the 0.32 s kick leaves a short gap before the next one.
const KickStyle kKick = {.startHz = 180.0f,
                         .endHz = 50.0f,
                         .pitchDecay = 0.035f,
                         .ampDecay = 0.2f,
                         .length = 0.32f,
                         .click = 0.4f,
                         .drive = 2.0f};
// With no snare in this theme the clap carries beats two and four and also plays the fills.
const SnareStyle kClap = {
    .toneLevel = 0.0f, .noiseDecay = 0.12f, .noiseHighPass = 900.0f, .noiseLevel = 1.0f, .length = 0.3f, .clap = true};
// Closed hats lean left and open hats right, by the same amount, which keeps the pair balanced.
const HatStyle kClosedHat = {.decay = 0.018f, .highPass = 8000.0f, .length = 0.05f, .pan = -0.2f};
const HatStyle kOpenHat = {.decay = 0.1f, .highPass = 7000.0f, .length = 0.22f, .pan = 0.2f};

}  // namespace

Song Theme32Bit() {
    // Three steps of echo are 3 * 60 / 144 / 4 = 0.3125 s, so the repeats interlock with the beat
    // instead of doubling it.
    Song song{.bpm = 144.0f,
              .measures = kThemeMeasures,
              .delaySteps = 3.0f,
              .delayFeedback = 0.35f,
              .delayReturn = 0.5f,
              .pingPong = true};

    Track kick{.render = Play(kKick), .gain = 1.0f};
    Track clap{.render = Play(kClap), .gain = 0.4f};
    Track closedHats{.render = Play(kClosedHat), .gain = 0.2f};
    Track openHats{.render = Play(kOpenHat), .gain = 0.16f};
    Track crash{.render = PlayCrash(1.4f), .gain = 0.18f};
    // Bass and pad are ducked, the pad twice as deeply; lead and arpeggio are not, and go to the
    // echo instead.
    Track bass{.render = Play(kSawBass), .gain = 0.4f, .duck = 0.3f};
    Track lead{.render = Play(kSawLead), .gain = 0.22f, .delaySend = 0.35f};
    Track pad{.render = Play(kSawPad), .gain = 0.09f, .duck = 0.6f};
    Track arp{.render = Play(kPulseArp), .gain = 0.09f, .delaySend = 0.3f};

    for (int phrase = 0; phrase < kPhrasesPerTheme; ++phrase) {
        const Section section = kForm[static_cast<std::size_t>(phrase)];
        const int at = PhraseStart(phrase);
        const Progression& chords = IsChorus(section) ? kChorus : kVerse;
        Append(kick.notes, PhraseBeats(at), 0);
        crash.notes.push_back({at, 1, 0.0f, 1.0f});
        // Sixteen-step chords join without a gap. The pad is lifted to full strength in the break,
        // where it carries the harmony almost alone.
        Append(pad.notes, ChordPad(chords, at, 24.0f, 16), 0, 0.0f, section == Section::Break ? 1.0f : 0.7f);
        Append(closedHats.notes, PhraseHits("x.xxx.xxx.xxx.xx", at), 0, 0.0f, 0.8f);
        if (section == Section::Break) {
            // One note held for half a measure, then silence for the other half, so that the
            // arpeggio stands out.
            Append(bass.notes, ChordLine(chords, "R-------........", at), 0);
            Append(arp.notes, ChordLine(chords, "RTFOtFOTRTFOtFOT", at, 24.0f), 0);
            continue;
        }
        // Both patterns leave the first two steps of each beat empty, so the bass starts on the
        // offbeat after the kick; the chorus adds an octave note on each fourth step for more
        // drive.
        Append(bass.notes, ChordLine(chords, IsChorus(section) ? "..RO..RO..RO..RO" : "..R-..O-..R-..R-", at), 0);
        Append(clap.notes, PhraseHits("....X.......X...", at), 0);
        Append(openHats.notes, PhraseHits("..x...x...x...x.", at), 0);
        switch (section) {
            case Section::A:
            case Section::AgainA:
                Append(lead.notes, ParseMelody(kMelodyA, at), 0);
                break;
            case Section::AnswerA:
                Append(lead.notes, ParseMelody(kAnswerA, at), 0);
                Append(arp.notes, ChordLine(chords, "R.T.F.O.R.T.F.O.", at, 24.0f), 0);
                break;
            case Section::Chorus:
            case Section::ChorusAgain:
            case Section::ChorusEnd: {
                // Parsed once and used for both layers, so the octave above, at 0.35, cannot drift
                // from the tune it doubles.
                const auto melody = ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at);
                Append(lead.notes, melody, 0);
                Append(lead.notes, melody, 0, 12.0f, 0.35f);
                Append(arp.notes, ChordLine(chords, "RTFORTFORTFORTFO", at, 24.0f), 0);
                break;
            }
            case Section::Groove:
                // With no lead in the groove, a sparse arpeggio fills in: four notes a measure, on
                // steps 2, 6, 10 and 14, together with the open hats.
                Append(arp.notes, ChordLine(chords, "..R...T...F...T.", at, 24.0f), 0, 0.0f, 0.8f);
                break;
            case Section::Break:
                break;
        }
        // The fill uses steps 8, 10, 13, 14 and 15 of the fourth measure, around the regular clap
        // on step 12. ChorusAgain gets none.
        if (section == Section::Chorus || section == Section::ChorusEnd)
            Append(clap.notes, ParseHits("........X.X..XXX", at + 3 * kStepsPerMeasure), 0, 0.0f, 0.8f);
    }
    // The song receives copies of the tracks, so this has to come after the loop that fills them.
    song.tracks = {kick, clap, closedHats, openHats, crash, bass, lead, pad, arp};
    return song;
}

}  // namespace zorblent::synth
