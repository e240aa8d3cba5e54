// The stage themes as a player hears them, measured from the rendered samples alone: the tempo the
// onsets beat, a beat on every phrase boundary, a seamless loop, no clipping, equal loudness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <future>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/synth/Loudness.h"
#include "engine/audio/synth/ThemeKit.h"
#include "engine/audio/synth/Themes.h"
#include "tests/audio/Listening.h"

namespace zorblent {
namespace {

struct Rendered {
    ClipData clip;
    std::vector<float> onsets;
};

// Each theme is rendered once for all the tests, the five at the same time.
const std::array<Rendered, 5>& Themes() {
    static const std::array<Rendered, 5> rendered = [] {
        std::array<std::future<Rendered>, 5> jobs;
        for (std::size_t i = 0; i < 5; ++i)
            jobs[i] = std::async(std::launch::async, [i] {
                Rendered r{synth::RenderTheme(synth::kThemes[i].theme), {}};
                r.onsets = listening::OnsetStrength(r.clip);
                return r;
            });
        std::array<Rendered, 5> out;
        for (std::size_t i = 0; i < 5; ++i) out[i] = jobs[i].get();
        return out;
    }();
    return rendered;
}

double PhraseFrames(float bpm) {
    return 64.0 * 60.0 * kAudioSampleRate / (4.0 * bpm);
}

class ThemeTest : public ::testing::TestWithParam<std::size_t> {
protected:
    const synth::ThemeInfo& info = synth::kThemes[GetParam()];
    const Rendered& theme = Themes()[GetParam()];
};

TEST_P(ThemeTest, LoopsOverWholePhrasesOfAtLeastThirtyTwoMeasures) {
    const double phrases = static_cast<double>(theme.clip.frames) / PhraseFrames(info.bpm);
    EXPECT_NEAR(phrases, std::round(phrases), 1.0 / PhraseFrames(info.bpm));
    EXPECT_GE(std::round(phrases) * 4, 32);
    EXPECT_EQ(theme.clip.left.size(), static_cast<std::size_t>(theme.clip.frames));
    EXPECT_EQ(theme.clip.right.size(), static_cast<std::size_t>(theme.clip.frames));
}

TEST_P(ThemeTest, OnsetsBeatTheStageTempo) {
    const double tempo = listening::MeasureTempo(theme.onsets);
    EXPECT_NEAR(tempo, info.bpm, 0.002 * info.bpm) << info.stageName;
}

TEST_P(ThemeTest, EveryPhraseStartsWithABeatOnItsBoundary) {
    const double hopsPerBeat = 60.0 * kAudioSampleRate / info.bpm / listening::kHop;
    const auto window = static_cast<int>(hopsPerBeat / 8.0);  // within a 32nd note either side
    // The onset detector looks 5 ms ahead, so it can see a sound begin up to 5 ms early.
    const auto tolerance = static_cast<int>(0.005 * kAudioSampleRate / listening::kHop);
    std::vector<float> beats;
    for (double b = 0.0; b + hopsPerBeat < static_cast<double>(theme.onsets.size()); b += hopsPerBeat)
        beats.push_back(listening::StrongestOnsetNear(theme.onsets, static_cast<int>(std::lround(b)), window).strength);
    std::nth_element(beats.begin(), beats.begin() + static_cast<std::ptrdiff_t>(beats.size() / 2), beats.end());
    const float typicalBeat = beats[beats.size() / 2];
    const double hopsPerPhrase = PhraseFrames(info.bpm) / listening::kHop;
    // The loop's own start is measured after the seam, where the onset detector has history.
    for (int p = 1; p * hopsPerPhrase < static_cast<double>(theme.onsets.size()); ++p) {
        const auto boundary = static_cast<int>(std::lround(p * hopsPerPhrase));
        const listening::Peak peak = listening::StrongestOnsetNear(theme.onsets, boundary, window);
        EXPECT_NEAR(peak.start, boundary, tolerance) << info.stageName << " phrase " << p;
        EXPECT_GT(peak.strength, 0.5f * typicalBeat) << info.stageName << " phrase " << p;
    }
}

TEST_P(ThemeTest, LoopSeamIsContinuous) {
    const ClipData& c = theme.clip;
    const std::int64_t n = c.frames;
    const float aroundSeam = std::max(listening::LargestStep(c, n - 200, n), listening::LargestStep(c, 1, 200));
    for (int ch = 0; ch < 2; ++ch) {
        const float seam = std::fabs(c.Sample(0, ch) - c.Sample(n - 1, ch));
        EXPECT_LE(seam, aroundSeam) << info.stageName << " channel " << ch;
    }
}

TEST_P(ThemeTest, PeaksStayBelowMinusOneDecibel) {
    EXPECT_LT(listening::PeakAmplitude(theme.clip), std::pow(10.0f, -1.0f / 20.0f)) << info.stageName;
}

INSTANTIATE_TEST_SUITE_P(Stages, ThemeTest, ::testing::Range<std::size_t>(0, 5),
                         [](const auto& p) { return std::string("Stage") + std::to_string(p.param); });

TEST(ThemesTogether, AreEquallyLoudWithinTwoDecibels) {
    float lowest = 0.0f;
    float highest = -100.0f;
    for (const Rendered& r : Themes()) {
        const float loudness = synth::IntegratedLoudness(r.clip, kAudioSampleRate);
        lowest = std::min(lowest, loudness);
        highest = std::max(highest, loudness);
    }
    EXPECT_LE(highest - lowest, 2.0f);
    EXPECT_GT(lowest, -24.0f);  // and none is near silence
}

// A loop too short to park its first half in whole blocks (eight seconds): a tone held all through
// it sounds in every tenth of a second, none left unmade between the parked start and the rest.
TEST(ShortSong, SoundsAllThroughTheLoop) {
    synth::Song song{.bpm = 120.0f, .measures = 4, .delayReturn = 0.0f};
    synth::Track held{.render = [](const synth::NoteEvent&, double start, float seconds, synth::StereoBuffer& out) {
        const auto first = static_cast<std::int64_t>(start);
        const auto count = static_cast<std::int64_t>(seconds * static_cast<float>(kAudioSampleRate));
        for (std::int64_t n = 0, todo = out.FramesToRender(first, count); n < todo; ++n) {
            const float x = 0.1f * std::sin(static_cast<float>(n) * 0.0313f);  // about 220 Hz
            out.Add(first + n, x, x);
        }
    }};
    held.notes.push_back({0, 4 * 16, 60.0f, 1.0f});
    song.tracks.push_back(held);
    const ClipData clip = synth::RenderSong(song, 0);
    ASSERT_EQ(clip.frames, 4 * 2 * kAudioSampleRate);
    const float peak = listening::PeakAmplitude(clip);
    constexpr std::int64_t kTenth = kAudioSampleRate / 10;
    for (std::int64_t from = kTenth; from + 2 * kTenth < clip.frames; from += kTenth) {
        int loudest = 0;
        for (std::int64_t i = from; i < from + kTenth; ++i)
            loudest = std::max(loudest, std::abs(int{clip.left[static_cast<std::size_t>(i)]}));
        EXPECT_GT(static_cast<float>(loudest) / 32767.0f, 0.8f * peak) << "at frame " << from;
    }
}

// The theme with the most tracks, made again on this thread alone and with one helper: the tracks'
// parts are added up in the same order whoever makes them, so not a sample may differ.
TEST(ThemesTogether, AreTheSameEveryTimeOnAnyNumberOfThreads) {
    const ClipData& first = Themes()[4].clip;
    for (const int helpers : {0, 1}) {
        const ClipData again = synth::RenderSong(synth::ThemeSong(synth::kThemes[4].theme), helpers);
        EXPECT_TRUE(again.left == first.left && again.right == first.right) << helpers << " helpers";
    }
}

}  // namespace
}  // namespace zorblent
