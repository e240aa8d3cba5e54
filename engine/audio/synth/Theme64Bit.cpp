// "64-BIT", 156 beats per minute, C minor: the synthesisers of the cartridge's last and loudest
// days. A squelching resonant acid bass rolling between the kicks, a five-saw stacked lead, a wide
// pad pumping under every kick, a saw arpeggio echoing left and right, clap and snare together and
// a noise swell into every chorus.
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

namespace {

// Each entry is a measure's root as a MIDI note and whether the chord is minor: {36, true} makes R
// 36, T 39, F 43 and O 48 in ChordTone.
constexpr Progression kVerse = {{{36, true}, {32, false}, {39, false}, {34, false}}};   // Cm Ab Eb Bb
// The third chord is G major, so its third is 31 + 4 = 35, a B natural, matching the b5 the chorus
// melodies hold in that measure.
constexpr Progression kChorus = {{{32, false}, {34, false}, {31, false}, {36, true}}};  // Ab Bb G Cm

// Each melody has 16 tokens between bars and four measures, 64 in all, the same as
// kStepsPerPhrase: keep that count so the tune stays with its chords.
constexpr std::string_view kMelodyA =
    "c5 - eb5 - g5 - c6 - bb5 - g5 - eb5 - g5 - | ab5 - - - g5 - eb5 - c5 - eb5 - ab5 - - - |"
    "g5 - - - bb5 - g5 - eb5 - g5 - bb5 - eb6 - | d6 - - - bb5 - - - f5 - - - d5 - f5 - ";
constexpr std::string_view kAnswerA =
    "c5 - eb5 - g5 - c6 - eb6 - d6 - c6 - g5 - | ab5 - - - c6 - - - eb6 - - - c6 - ab5 - |"
    "bb5 - - - g5 - eb5 - bb5 - eb6 - g6 - - - | f6 - - - d6 - bb5 - f5 - - - d6 - - - ";
constexpr std::string_view kChorusB =
    "eb6 - c6 - eb6 - c6 - ab5 - c6 - eb6 - f6 - | f6 - d6 - f6 - d6 - bb5 - d6 - f6 - g6 - |"
    "g6 - - - d6 - - - b5 - - - d6 - f6 - | eb6 - - - - - - - c6 - - - - - - - ";
// The first three measures are those of kChorusB; the fourth steps down instead of holding and
// ends on two rests before the loop starts over.
constexpr std::string_view kChorusEnd =
    "eb6 - c6 - eb6 - c6 - ab5 - c6 - eb6 - f6 - | f6 - d6 - f6 - d6 - bb5 - d6 - f6 - g6 - |"
    "g6 - - - d6 - - - b5 - - - d6 - f6 - | eb6 - - - d6 - c6 - b5 - g5 - d5 - . . ";

// The values in these instrument and drum tables do not reach SongRecipeHash, which sees only
// notes and mix: after changing one, raise kSynthVersion or kept themes go on playing the old
// sound.
const Instrument kAcidBass = {.wave = Wave::Saw,
                              .amp = {.attack = 0.001f, .decay = 0.12f, .sustain = 0.6f, .release = 0.02f},
                              .cutoff = 250.0f,
                              .cutoffEnvelope = 3000.0f,
                              .cutoffDecay = 0.09f,
                              .resonance = 0.75f};
const Instrument kStackLead = {.wave = Wave::Saw,
                               .voices = 5,
                               .detuneCents = 25.0f,
                               .spread = 0.7f,
                               .amp = {.attack = 0.003f, .decay = 0.3f, .sustain = 0.8f, .release = 0.15f},
                               .cutoff = 5000.0f,
                               .vibratoDepth = 0.15f,
                               .vibratoRate = 5.0f,
                               .vibratoDelay = 0.35f};
const Instrument kStackPad = {.wave = Wave::Saw,
                              .voices = 5,
                              .detuneCents = 20.0f,
                              .spread = 0.9f,
                              .amp = {.attack = 0.05f, .decay = 1.0f, .sustain = 1.0f, .release = 0.3f},
                              .cutoff = 2200.0f};
const Instrument kSawArp = {.wave = Wave::Saw,
                            .amp = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.2f, .release = 0.03f},
                            .cutoff = 1500.0f,
                            .cutoffEnvelope = 2500.0f,
                            .cutoffDecay = 0.05f,
                            .resonance = 0.3f,
                            .pan = -0.3f};
const KickStyle kKick = {.startHz = 200.0f,
                         .endHz = 48.0f,
                         .pitchDecay = 0.03f,
                         .ampDecay = 0.22f,
                         .length = 0.33f,
                         .click = 0.45f,
                         .drive = 2.5f};
const SnareStyle kSnare = {.toneHz = 200.0f,
                           .toneDecay = 0.04f,
                           .toneLevel = 0.4f,
                           .noiseDecay = 0.1f,
                           .noiseHighPass = 1800.0f,
                           .noiseLevel = 0.7f,
                           .length = 0.22f};
const SnareStyle kClap = {.toneLevel = 0.0f,
                          .noiseDecay = 0.1f,
                          .noiseHighPass = 1000.0f,
                          .noiseLevel = 1.0f,
                          .length = 0.25f,
                          .clap = true,
                          .pan = 0.15f};
const HatStyle kClosedHat = {.decay = 0.015f, .highPass = 9000.0f, .length = 0.04f, .pan = 0.3f};
const HatStyle kOpenHat = {.decay = 0.09f, .highPass = 7500.0f, .length = 0.2f, .pan = -0.2f};

}  // namespace

// Writes the song as notes at absolute steps, phrase by phrase, and renders no audio: the
// renderers stored in the tracks are called later. ThemeCacheKey builds the song again to hash it,
// so each call must give the same notes.
Song Theme64Bit() {
    // At 156 beats per minute a step lasts 60 / 156 / 4 = 0.096 s, and the 32 measures, or 512
    // steps, about 49.2 s.
    Song song{.bpm = 156.0f,
              .measures = kThemeMeasures,
              .delaySteps = 3.0f,
              .delayFeedback = 0.4f,
              .delayReturn = 0.5f,
              .pingPong = true};

    Track kick{.render = Play(kKick), .gain = 1.0f};
    Track snare{.render = Play(kSnare), .gain = 0.3f};
    Track clap{.render = Play(kClap), .gain = 0.3f};
    Track closedHats{.render = Play(kClosedHat), .gain = 0.2f};
    Track openHats{.render = Play(kOpenHat), .gain = 0.15f};
    Track crash{.render = PlayCrash(1.5f), .gain = 0.18f};
    Track riser{.render = PlayRiser(), .gain = 0.12f};
    // A ducked track sinks to gain * (1 - duck) 4 ms after each beat: the bass from 0.32 to 0.192,
    // the pad below from 0.08 to 0.02.
    Track bass{.render = Play(kAcidBass), .gain = 0.32f, .duck = 0.4f};
    Track lead{.render = Play(kStackLead), .gain = 0.2f, .delaySend = 0.35f};
    Track pad{.render = Play(kStackPad), .gain = 0.08f, .duck = 0.75f};
    Track arp{.render = Play(kSawArp), .gain = 0.1f, .delaySend = 0.4f};

    for (int phrase = 0; phrase < kPhrasesPerTheme; ++phrase) {
        const Section section = kForm[static_cast<std::size_t>(phrase)];
        const int at = PhraseStart(phrase);
        const Progression& chords = IsChorus(section) ? kChorus : kVerse;
        Append(kick.notes, PhraseBeats(at), 0);
        crash.notes.push_back({at, 1, 0.0f, 1.0f});
        // Raised 24 semitones, the Cm pad is 60, 63 and 67, each held for 16 steps, the whole
        // measure.
        Append(pad.notes, ChordPad(chords, at, 24.0f, 16), 0, 0.0f, section == Section::Break ? 1.0f : 0.6f);
        Append(closedHats.notes, PhraseHits("xxXxxxXxxxXxxxXx", at), 0, 0.0f, 0.8f);
        // The swell belongs to the phrase before a chorus, so the next section is looked up,
        // wrapping from phrase 7 to 0 to stay inside kForm. In phrase 2 it runs from step 128 + 48
        // = 176 to 192, where the chorus begins.
        if (kForm[static_cast<std::size_t>((phrase + 1) % kPhrasesPerTheme)] == Section::Chorus ||
            kForm[static_cast<std::size_t>((phrase + 1) % kPhrasesPerTheme)] == Section::ChorusAgain)
            riser.notes.push_back({at + 3 * kStepsPerMeasure, kStepsPerMeasure, 0.0f, 1.0f});
        // The break leaves the loop body early, so it has no snare, open hats or lead; what must
        // sound in every phrase has to be appended above this line.
        if (section == Section::Break) {
            Append(bass.notes, ChordLine(chords, "R-------R-------", at), 0, 0.0f, 0.7f);
            Append(arp.notes, ChordLine(chords, "RTFOtFOTRTFOtFOT", at, 24.0f), 0);
            Append(clap.notes, PhraseHits("............X...", at), 0);
            continue;
        }
        // Both patterns rest on steps 0, 4, 8 and 12, where the kick plays. The lower-case o is
        // two octaves above the root: 36 + 12 + 12 = 60.
        Append(bass.notes, ChordLine(chords, IsChorus(section) ? ".RoR.RoR.RoR.RRo" : ".RRR.RRo.RRR.RoR", at), 0);
        Append(snare.notes, PhraseHits("....X.......X...", at), 0);
        Append(clap.notes, PhraseHits("....X.......X...", at), 0);
        Append(openHats.notes, PhraseHits("..x...x...x...x.", at), 0);
        Append(arp.notes, ChordLine(chords, IsChorus(section) ? "RTFOtFOTRTFOtFOT" : "R.F.O.F.R.F.O.F.", at, 24.0f), 0,
               0.0f, section == Section::Groove ? 0.7f : 1.0f);
        switch (section) {
            case Section::A:
            case Section::AgainA:
                Append(lead.notes, ParseMelody(kMelodyA, at), 0);
                break;
            case Section::AnswerA:
                Append(lead.notes, ParseMelody(kAnswerA, at), 0);
                break;
            case Section::Chorus:
            case Section::ChorusAgain:
            case Section::ChorusEnd: {
                const auto melody = ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at);
                Append(lead.notes, melody, 0);
                // The same melody again, an octave lower and softer, thickens the chorus lead.
                Append(lead.notes, melody, 0, -12.0f, 0.5f);
                break;
            }
            case Section::Groove:
            case Section::Break:
                break;
        }
        // The fill is added to the regular snare of the last measure: its hits at steps 504, 506,
        // 509, 510 and 511 surround the regular one at 508 and lead into the loop's end at 512.
        if (section == Section::ChorusEnd)
            Append(snare.notes, ParseHits("........X.X..XXX", at + 3 * kStepsPerMeasure), 0, 0.0f, 0.8f);
    }
    // The tracks are copied here, so every note must be appended before this line; their order
    // also counts in the recipe's hash.
    song.tracks = {kick, snare, clap, closedHats, openHats, crash, riser, bass, lead, pad, arp};
    return song;
}

}  // namespace zorblent::synth
