// "128-BIT", 175 beats per minute, G minor: everything at once, as only a machine of no limits
// could. A hard, driven kick; a rolling two-saw bass over a sine sub; a seven-saw lead doubled an
// octave up; a seven-saw pad pumping hard under the kick; FM bell arpeggios bouncing through a long
// stereo echo; swells into every chorus.
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

namespace {

// Each chord is a root in semitones, with C at multiples of 12, and a flag for minor: 31 is 24 +
// 7, a G, and `true` makes it G minor. A chord lasts one measure, so four of them fill a phrase.
constexpr Progression kVerse = {{{31, true}, {27, false}, {34, false}, {29, false}}};   // Gm Eb Bb F
constexpr Progression kChorus = {{{27, false}, {29, false}, {26, false}, {31, true}}};  // Eb F D Gm

// Sixteen tokens make a measure and four measures a phrase, so each measure of melody lies over
// one chord of the progression.
constexpr std::string_view kMelodyA =
    "g5 - - - bb5 - - - d6 - - - c6 - bb5 - | bb5 - - - g5 - - - eb6 - - - d6 - c6 - |"
    "d6 - - - f6 - - - d6 - bb5 - f5 - bb5 - | c6 - - - - - - - a5 - c6 - f6 - - - ";
constexpr std::string_view kAnswerA =
    "g5 - - - bb5 - - - d6 - - - g6 - f6 - | eb6 - - - d6 - - - c6 - - - bb5 - g5 - |"
    "f5 - - - bb5 - - - d6 - - - f6 - - - | a6 - - - g6 - - - f6 - - - c6 - - - ";
// Written an octave above its main layer: the chorus plays it 12 semitones down and adds the
// written pitch faintly on top.
constexpr std::string_view kChorusB =
    "g6 - - - eb6 - g6 - bb6 - - - g6 - eb6 - | a6 - - - f6 - a6 - c7 - - - a6 - f6 - |"
    "f#6 - - - d6 - f#6 - a6 - - - f#6 - d6 - | g6 - - - - - - - d6 - - - bb5 - d6 - ";
// The first three measures repeat kChorusB; the fourth falls to a5 and leaves its last two steps
// empty, a breath before the next phrase.
constexpr std::string_view kChorusEnd =
    "g6 - - - eb6 - g6 - bb6 - - - g6 - eb6 - | a6 - - - f6 - a6 - c7 - - - a6 - f6 - |"
    "f#6 - - - d6 - f#6 - a6 - - - f#6 - d6 - | g6 - - - f#6 - - - d6 - - - a5 - . . ";

// A step lasts 60 / 175 / 4 = 0.086 s, so the 0.08 s filter decay spans about one step of the
// rolling bass, and the short release keeps repeated notes from blurring.
const Instrument kReese = {.wave = Wave::Saw,
                           .voices = 2,
                           .detuneCents = 18.0f,
                           .spread = 0.3f,
                           .amp = {.attack = 0.002f, .decay = 0.12f, .sustain = 0.7f, .release = 0.02f},
                           .cutoff = 800.0f,
                           .cutoffEnvelope = 1800.0f,
                           .cutoffDecay = 0.08f,
                           .resonance = 0.2f};
const Instrument kSub = {.wave = Wave::Sine,
                         .amp = {.attack = 0.003f, .decay = 0.2f, .sustain = 0.8f, .release = 0.02f}};
const Instrument kHyperLead = {.wave = Wave::Saw,
                               .voices = 7,
                               .detuneCents = 30.0f,
                               .spread = 1.0f,
                               .amp = {.attack = 0.002f, .decay = 0.25f, .sustain = 0.8f, .release = 0.12f},
                               .cutoff = 6500.0f,
                               .vibratoDepth = 0.12f,
                               .vibratoRate = 5.5f,
                               .vibratoDelay = 0.3f};
const Instrument kHyperPad = {.wave = Wave::Saw,
                              .voices = 7,
                              .detuneCents = 22.0f,
                              .spread = 1.0f,
                              .amp = {.attack = 0.03f, .decay = 1.0f, .sustain = 1.0f, .release = 0.25f},
                              .cutoff = 2600.0f};
const Instrument kBellArp = {.wave = Wave::Fm,
                             .fmRatio = 3.5f,
                             .fmIndexStart = 2.5f,
                             .fmIndexEnd = 0.3f,
                             .fmIndexDecay = 0.06f,
                             .amp = {.attack = 0.001f, .decay = 0.12f, .sustain = 0.1f, .release = 0.05f},
                             .pan = 0.3f};
// The length of 0.3 s fits inside a beat of 60 / 175 = 0.343 s, so one kick is over before the
// next begins.
const KickStyle kKick = {.startHz = 260.0f,
                         .endHz = 52.0f,
                         .pitchDecay = 0.025f,
                         .ampDecay = 0.2f,
                         .length = 0.3f,
                         .click = 0.5f,
                         .drive = 4.0f};
const SnareStyle kSnare = {.toneHz = 210.0f,
                           .toneDecay = 0.035f,
                           .toneLevel = 0.45f,
                           .noiseDecay = 0.09f,
                           .noiseHighPass = 2000.0f,
                           .noiseLevel = 0.7f,
                           .length = 0.2f};
// Noise with no tone, because it is layered on the snare's hits, which already bring the body.
const SnareStyle kClap = {.toneLevel = 0.0f,
                          .noiseDecay = 0.09f,
                          .noiseHighPass = 1100.0f,
                          .noiseLevel = 1.0f,
                          .length = 0.22f,
                          .clap = true,
                          .pan = -0.15f};
// Closed hats sit to the right and open hats to the left, which keeps them apart on the offbeats
// where both play.
const HatStyle kClosedHat = {.decay = 0.014f, .highPass = 9500.0f, .length = 0.035f, .pan = 0.35f};
const HatStyle kOpenHat = {.decay = 0.08f, .highPass = 8000.0f, .length = 0.16f, .pan = -0.3f};

}  // namespace

Song Theme128Bit() {
    // Three steps of echo last 3 * 60 / 175 / 4 = 0.257 s; the repeats of a note on step 0 fall on
    // steps 3, 6 and 9, between the beats but on the grid.
    Song song{.bpm = 175.0f,
              .measures = kThemeMeasures,
              .delaySteps = 3.0f,
              .delayFeedback = 0.45f,
              .delayReturn = 0.55f,
              .pingPong = true};

    Track kick{.render = Play(kKick), .gain = 1.0f};
    Track snare{.render = Play(kSnare), .gain = 0.28f};
    Track clap{.render = Play(kClap), .gain = 0.3f};
    Track closedHats{.render = Play(kClosedHat), .gain = 0.2f};
    Track openHats{.render = Play(kOpenHat), .gain = 0.15f};
    Track crash{.render = PlayCrash(1.6f), .gain = 0.2f};
    Track riser{.render = PlayRiser(), .gain = 0.14f};
    // The more a part would crowd the kick or is meant to pump, the higher its duck: 0.3 for the
    // bass, 0.5 for the sub in the kick's own low range, 0.85 for the pad.
    Track bass{.render = Play(kReese), .gain = 0.26f, .duck = 0.3f};
    Track sub{.render = Play(kSub), .gain = 0.3f, .duck = 0.5f};
    Track lead{.render = Play(kHyperLead), .gain = 0.17f, .delaySend = 0.35f};
    Track pad{.render = Play(kHyperPad), .gain = 0.07f, .duck = 0.85f};
    Track arp{.render = Play(kBellArp), .gain = 0.08f, .delaySend = 0.45f};

    for (int phrase = 0; phrase < kPhrasesPerTheme; ++phrase) {
        const Section section = kForm[static_cast<std::size_t>(phrase)];
        // The modulo makes the last phrase look round to the first, since the theme loops and the
        // riser must be able to lead back into its start.
        const Section next = kForm[static_cast<std::size_t>((phrase + 1) % kPhrasesPerTheme)];
        const int at = PhraseStart(phrase);
        const Progression& chords = IsChorus(section) ? kChorus : kVerse;
        Append(kick.notes, PhraseBeats(at), 0);
        crash.notes.push_back({at, 1, 0.0f, 1.0f});
        // A root of 31 sounds at 31 + 36 = 67, well clear of the bass. The pad is louder in the
        // break, where bass and lead are absent.
        Append(pad.notes, ChordPad(chords, at, 36.0f, 16), 0, 0.0f, section == Section::Break ? 1.0f : 0.6f);
        Append(arp.notes, ChordLine(chords, "RTFOtFOTRTFOtFOT", at, 36.0f), 0, 0.0f, HasMelody(section) ? 0.8f : 1.0f);
        Append(closedHats.notes, PhraseHits("xxXxxxXxxxXxxxXx", at), 0, 0.0f, 0.8f);
        // The riser fills the phrase's fourth measure and ends exactly where the next phrase
        // starts, so the choice depends on the section to come, not on this one.
        if (next == Section::Chorus || next == Section::ChorusAgain || next == Section::A)
            riser.notes.push_back({at + 3 * kStepsPerMeasure, kStepsPerMeasure, 0.0f, 1.0f});
        if (section == Section::Break) {
            // Without the saw bass the sub moves up 12 semitones, to the bass's usual register;
            // elsewhere it plays the same line an octave below the bass.
            Append(sub.notes, ChordLine(chords, "R-------R-------", at, 12.0f), 0);
            Append(clap.notes, PhraseHits("............X...", at), 0);
            continue;
        }
        // Both patterns leave steps 0, 4, 8 and 12 empty, so the low notes answer the kick on the
        // beat and never start with it.
        const char* roll = IsChorus(section) ? ".RRo.RRo.RRo.RRo" : ".RRR.RRR.RRR.RoR";
        Append(bass.notes, ChordLine(chords, roll, at, 12.0f), 0);
        Append(sub.notes, ChordLine(chords, roll, at), 0);
        Append(snare.notes, PhraseHits("....X.......X...", at), 0);
        Append(clap.notes, PhraseHits("....X.......X...", at), 0);
        Append(openHats.notes, PhraseHits("..x...x...x...x.", at), 0);
        switch (section) {
            case Section::A:
            case Section::AgainA: {
                const auto melody = ParseMelody(kMelodyA, at);
                Append(lead.notes, melody, 0);
                // The same tune again an octave up at 0.3, which brightens the lead without
                // sounding like a second voice.
                Append(lead.notes, melody, 0, 12.0f, 0.3f);
                break;
            }
            case Section::AnswerA:
                Append(lead.notes, ParseMelody(kAnswerA, at), 0);
                break;
            case Section::Chorus:
            case Section::ChorusAgain:
            case Section::ChorusEnd: {
                const auto melody = ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at);
                // The transposed copy is the main layer here: a written g6 sounds as g5, with the
                // g6 itself above it at 0.35.
                Append(lead.notes, melody, 0, -12.0f);
                Append(lead.notes, melody, 0, 0.0f, 0.35f);
                break;
            }
            case Section::Groove:
            // The break has already left the loop body through `continue`; its case keeps the
            // switch complete for the enum.
            case Section::Break:
                break;
        }
        // A fill in the fourth measure, on steps 8, 10 and 12 to 15, added to the regular snare;
        // on step 12 the two hits coincide and make an accent.
        if (section == Section::ChorusEnd || section == Section::Chorus)
            Append(snare.notes, ParseHits("........X.X.XXXX", at + 3 * kStepsPerMeasure), 0, 0.0f, 0.8f);
    }
    // The list copies the tracks, so all notes must be appended before this point; later ones
    // would not reach the song.
    song.tracks = {kick, snare, clap, closedHats, openHats, crash, riser, bass, sub, lead, pad, arp};
    return song;
}

}  // namespace zorblent::synth
