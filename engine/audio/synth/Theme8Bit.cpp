// "8-BIT", 120 beats per minute, A minor: the four channels of a classic console. The triangle
// plays the bass and, on every beat, drops in pitch for the kick; the first pulse sings the
// melody, the second echoes it or runs arpeggios; the noise channel ticks and snaps. Volumes move
// in the chip's 16 steps and the output is softened at the top as the console's was.
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

namespace {

// Am at root 45 gives the tones 45, 48 and 52; F at 41 is major, so its third is four semitones
// up: 41, 45 and 48.
constexpr Progression kVerse = {{{45, true}, {41, false}, {48, false}, {43, false}}};  // Am F C G
constexpr Progression kChorus = {{{41, false}, {43, false}, {40, true}, {45, true}}};  // F G Em Am

constexpr std::string_view kMelodyA =
    "a4 - - - c5 - e5 - a5 - - - g5 - e5 - | f5 - - - e5 - c5 - a4 - - - c5 - f5 - |"
    "e5 - - - d5 - c5 - g4 - - - c5 - e5 - | d5 - - - - - b4 - g4 - b4 - d5 - - - ";
constexpr std::string_view kAnswerA =
    "a4 - - - c5 - e5 - a5 - - - b5 - c6 - | a5 - - - g5 - f5 - e5 - f5 - a5 - - - |"
    "g5 - - - e5 - c5 - e5 - g5 - c6 - - - | b5 - - - g5 - d5 - b4 - d5 - g5 - b5 - ";
// The c6 and the a5 after it take three steps each, starting at steps 4 and 7, so the tune pulls
// against the kick on steps 4 and 8.
constexpr std::string_view kChorusB =
    "a5 - a5 - c6 - - a5 - - f5 - g5 - a5 - | b5 - b5 - d6 - - b5 - - g5 - a5 - b5 - |"
    "g5 - - - e5 - - - b5 - - - g5 - e5 - | a5 - - - - - - - e5 - c5 - e5 - - - ";
// The first two measures are those of kChorusB; the last two climb to e6 instead and end on two
// rests before the loop starts over.
constexpr std::string_view kChorusEnd =
    "a5 - a5 - c6 - - a5 - - f5 - g5 - a5 - | b5 - b5 - d6 - - b5 - - g5 - a5 - b5 - |"
    "g5 - - - b5 - - - e6 - - - d6 - b5 - | c6 - - - b5 - a5 - - - e5 - - - . . ";

const Instrument kLead = {.wave = Wave::ChipPulse,
                          .width = 0.5f,
                          .amp = {.attack = 0.001f, .decay = 0.35f, .sustain = 0.55f, .release = 0.02f},
                          .vibratoDepth = 0.25f,
                          .vibratoRate = 6.0f,
                          .vibratoDelay = 0.22f,
                          .chipVolume = true};
// A track has one renderer, so the second lead sound needs a track of its own; no phrase gives
// notes to both leads.
const Instrument kChorusLead = {.wave = Wave::ChipPulse,
                                .width = 0.25f,
                                .amp = {.attack = 0.001f, .decay = 0.3f, .sustain = 0.6f, .release = 0.02f},
                                .vibratoDepth = 0.3f,
                                .vibratoRate = 6.0f,
                                .vibratoDelay = 0.2f,
                                .chipVolume = true};
const Instrument kSecondPulse = {.wave = Wave::ChipPulse,
                                 .width = 0.125f,
                                 .amp = {.attack = 0.001f, .decay = 0.07f, .sustain = 0.35f, .release = 0.015f},
                                 .chipVolume = true};
// With sustain at 1.0 the decay has nothing to fall to, so the bass keeps its level until the
// release.
const Instrument kTriangleBass = {.wave = Wave::ChipTriangle,
                                  .amp = {.attack = 0.001f, .decay = 1.0f, .sustain = 1.0f, .release = 0.01f}};
const KickStyle kTriangleKick = {.startHz = 330.0f,
                                 .endHz = 50.0f,
                                 .pitchDecay = 0.022f,
                                 .ampDecay = 0.09f,
                                 .length = 0.13f,
                                 .click = 0.5f,
                                 .chip = true};
const SnareStyle kNoiseSnare = {.toneHz = 220.0f,
                                .toneDecay = 0.03f,
                                .toneLevel = 0.6f,
                                .noiseDecay = 0.09f,
                                .noiseLevel = 1.0f,
                                .length = 0.2f,
                                .chip = true};
// The crash is played by the snare's renderer: no tone, and noise that decays over 0.3 where the
// snare has 0.09, with a length of 0.9 to let it ring.
const SnareStyle kNoiseCrash = {
    .toneLevel = 0.0f, .noiseDecay = 0.3f, .noiseLevel = 1.0f, .length = 0.9f, .chip = true};
const HatStyle kNoiseHat = {.decay = 0.02f, .length = 0.05f, .chip = true};

}  // namespace

// The songs in ThemeStubs.cpp are this one with another bpm, so a change here reaches them too.
// That works because notes are placed in steps, not seconds, and the tempo can still be replaced
// afterwards.
Song Theme8Bit() {
    // At 120 beats per minute a step lasts 0.125 s and the 512 steps of the loop 64 s. The delay's
    // return is 0 and no track sets a send: the echo is written out as notes below.
    Song song{.bpm = 120.0f,
              .measures = kThemeMeasures,
              .delayReturn = 0.0f,
              .outputLowPass = 12000.0f,
              .outputHighPass = 30.0f};

    Track kick{.render = Play(kTriangleKick), .gain = 1.0f};
    Track snare{.render = Play(kNoiseSnare), .gain = 0.35f};
    Track hats{.render = Play(kNoiseHat), .gain = 0.16f};
    Track crash{.render = Play(kNoiseCrash), .gain = 0.22f};
    Track bass{.render = Play(kTriangleBass), .gain = 0.55f};
    Track lead{.render = Play(kLead), .gain = 0.3f};
    Track chorusLead{.render = Play(kChorusLead), .gain = 0.27f};
    Track second{.render = Play(kSecondPulse), .gain = 0.16f};

    for (int phrase = 0; phrase < kPhrasesPerTheme; ++phrase) {
        const Section section = kForm[static_cast<std::size_t>(phrase)];
        const int at = PhraseStart(phrase);
        const Progression& chords = IsChorus(section) ? kChorus : kVerse;
        Append(kick.notes, PhraseBeats(at), 0);
        crash.notes.push_back({at, 1, 0.0f, 1.0f});
        if (section == Section::Break) {
            Append(bass.notes, ChordLine(chords, "R-------..R-..O-", at), 0);
            Append(second.notes, ChordLine(chords, "RTFOtFOTRTFOtFOT", at, 12.0f), 0);
            // One long third in the second half of each measure stands in for the tune: raised 24
            // semitones, it is 72, 69, 76 and 71 over Am, F, C and G.
            Append(lead.notes, ChordLine(chords, "........T-------", at, 24.0f), 0, 0.0f, 0.6f);
            Append(hats.notes, PhraseHits("..x...x...x...x.", at), 0);
            continue;
        }
        // Both patterns leave steps 0, 4, 8 and 12 empty for the kick, which shares the triangle
        // with the bass.
        Append(bass.notes, ChordLine(chords, IsChorus(section) ? "..R-.RO-..R-.RO-" : "..R-..O-..R-..O-", at), 0);
        Append(snare.notes, PhraseHits("....X.......X...", at), 0);
        Append(hats.notes, PhraseHits(IsChorus(section) ? "x.x.x.xxx.x.x.xx" : "..x...x...x...x.", at), 0);
        switch (section) {
            case Section::A:
            case Section::AgainA: {
                const auto melody = ParseMelody(kMelodyA, at);
                Append(lead.notes, melody, 0);
                // Three steps are 0.375 s here. The tune's last note starts on step 60 of the
                // phrase, so its echo starts on step 63, still inside the phrase.
                Append(second.notes, melody, 3, 0.0f, 0.45f);  // the classic echo: the tune, late and soft
                break;
            }
            case Section::AnswerA:
                Append(lead.notes, ParseMelody(kAnswerA, at), 0);
                Append(second.notes, ChordLine(chords, "R.T.F.T.R.T.F.T.", at, 12.0f), 0);
                break;
            case Section::Chorus:
            case Section::ChorusAgain:
            case Section::ChorusEnd:
                Append(chorusLead.notes, ParseMelody(section == Section::ChorusEnd ? kChorusEnd : kChorusB, at), 0);
                // The four-note figure starts again on each beat: over F, raised 12 semitones, it
                // is 53, 57, 60 and 65.
                Append(second.notes, ChordLine(chords, "RTFORTFORTFORTFO", at, 12.0f), 0, 0.0f, 0.8f);
                break;
            case Section::Groove:
                Append(second.notes, ChordLine(chords, "..T...T...T...T.", at, 12.0f), 0, 0.0f, 0.7f);
                break;
            case Section::Break:
                break;
        }
        // The fill leads into the break and into the loop's start; ChorusAgain has none, as
        // another chorus follows it. In phrase 3 the hits fall on steps 248, 250, 253, 254 and
        // 255, just before the break at 256.
        if (section == Section::Chorus || section == Section::ChorusEnd)
            Append(snare.notes, ParseHits("........X.X..XXX", at + 3 * kStepsPerMeasure), 0, 0.0f, 0.8f);
    }
    // The tracks are copied into the song, so notes appended after this line would be lost.
    song.tracks = {kick, snare, hats, crash, bass, lead, chorusLead, second};
    return song;
}

}  // namespace zorblent::synth
