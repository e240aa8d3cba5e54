// The ten sounds: each as long as announced, within its level, starting and ending in silence, and
// recognisable for its role by what can be measured (bright or dull, rising, short).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Sounds.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "tests/audio/Listening.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

using synth::Sound;

ClipData Render(Sound s) {
    return synth::RenderSound(s);
}
std::int64_t Frames(double seconds) {
    return static_cast<std::int64_t>(seconds * kAudioSampleRate);
}

TEST(SoundsTest, EachHasItsLengthAndLevelAndEndsInSilence) {
    for (const synth::SoundInfo& info : synth::kSounds) {
        SCOPED_TRACE(info.clipId);
        const ClipData clip = Render(info.sound);
        EXPECT_EQ(clip.frames, std::llround(info.seconds * kAudioSampleRate));
        EXPECT_NEAR(synth::GainToDb(listening::PeakAmplitude(clip)), info.peakDb, 0.01f);
        EXPECT_LT(std::fabs(clip.Sample(0, 0)) + std::fabs(clip.Sample(0, 1)), 0.05f);  // no click to start
        EXPECT_EQ(clip.left.back(), 0);
        EXPECT_EQ(clip.right.back(), 0);
    }
}

TEST(SoundsTest, AcceptIsBrightAndDeniedIsDull) {
    const ClipData accept = Render(Sound::UIAccept);
    const ClipData denied = Render(Sound::UIDenied);
    EXPECT_GT(listening::Brightness(accept, 0, accept.frames), 1500.0);
    EXPECT_LT(listening::Brightness(denied, 0, denied.frames), 800.0);
}

TEST(SoundsTest, ExpandRisesOverTwoMeasuresAtOneHundredTwentyBeats) {
    const ClipData expand = Render(Sound::PlayerExpand);
    EXPECT_FLOAT_EQ(static_cast<float>(expand.frames) / kAudioSampleRate, 4.0f);
    const double early = listening::Brightness(expand, Frames(0.2), Frames(1.0));
    const double late = listening::Brightness(expand, Frames(2.8), Frames(3.6));
    EXPECT_GT(late, 2.0 * early);
}

TEST(SoundsTest, CoinIsHeardWithinItsFirstTenthOfASecond) {
    // The wallet replays the coin every few frames; its body must come at once.
    const ClipData coin = Render(Sound::Coin);
    double head = 0.0;
    double all = 0.0;
    for (std::int64_t i = 0; i < coin.frames; ++i) {
        const double x = coin.Sample(i, 0);
        all += x * x;
        if (i < Frames(0.1)) head += x * x;
    }
    EXPECT_GT(head / all, 0.7);
}

TEST(MixerCostTest, PlayingEverySoundAndMusicAllocatesNothing) {
    // The sounds as the game plays them; the music silent, which costs the mixer the same.
    auto recipes = [](std::string_view id) {
        return id.starts_with("music") ? SilentClipRecipe(id) : SynthClipRecipe(id);
    };
    Mixer mixer(StandardSoundEntries(), recipes, LoadMode::Immediate);
    SimulatedAudioDevice device(mixer);
    AudioSource* music = mixer.FindSource("musicEasy");
    music->Clip()->LoadAudioData();
    std::vector<AudioSource*> sounds;
    for (const SoundEntry& e : StandardSoundEntries())
        if (!e.loop) sounds.push_back(mixer.FindSource(e.name));
    music->Play();
    device.AdvanceSeconds(0.1);  // warm-up
    const std::int64_t before = alloc::Allocations();
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 7 == 0)
            for (AudioSource* s : sounds) s->Play();
        music->SetPitch(frame < 60 ? 1.0f : 0.5f);
        if (frame == 80) music->Pause();
        if (frame == 90) music->UnPause();
        (void)music->Time();
        device.AdvanceSeconds(1.0 / 60.0);
    }
    EXPECT_EQ(alloc::Allocations(), before);
}

}  // namespace
}  // namespace zorblent
