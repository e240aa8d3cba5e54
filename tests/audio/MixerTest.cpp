// The mixer as the game relies on it: positions are those of the sound being heard, at pitch 1 and
// 0.5, through pause, stop, seeks and pitch changes; sounds stop and rewind at their end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SimulatedAudioDevice.h"

namespace zorblent {
namespace {

constexpr std::int64_t kRampFrames = 10 * kAudioSampleRate;
constexpr std::int64_t kBlipFrames = kAudioSampleRate / 10;
constexpr double kOneFrame = 1.0 / kAudioSampleRate;
constexpr std::int64_t kGameFrame = kAudioSampleRate / 60;

// A clip that says which of its frames is playing. In 16 bits a channel climbing once over ten
// seconds tells the frame to within 14; so the left channel climbs once over the clip and the
// right one climbs and falls every 2 x kFineFrames frames, to a fraction of a frame: the left says
// which climb or fall the right is on.
constexpr std::int64_t kFineFrames = 4096;

float Triangle(double frame) {
    const double t = std::fmod(frame, 2.0 * kFineFrames) / kFineFrames;
    return static_cast<float>(t < 1.0 ? t : 2.0 - t);
}

ClipData Ramp(std::int64_t frames) {
    ClipData data;
    data.frames = frames;
    data.left.resize(static_cast<std::size_t>(frames));
    data.right.resize(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) {
        data.left[static_cast<std::size_t>(i)] = ToPcm(static_cast<float>(i) / static_cast<float>(frames));
        data.right[static_cast<std::size_t>(i)] = ToPcm(Triangle(static_cast<double>(i)));
    }
    return data;
}

// The ramp's frame that sounds as (left, right).
double RampFrame(float left, float right) {
    const double coarse = static_cast<double>(left) * kRampFrames;
    const double period = 2.0 * kFineFrames;
    const double base = std::floor(coarse / period) * period;
    double best = coarse, distance = 1e30;
    for (const double cycle : {base - period, base, base + period}) {
        for (const double at : {cycle + right * kFineFrames, cycle + period - right * kFineFrames}) {
            if (std::fabs(at - coarse) < distance) best = at, distance = std::fabs(at - coarse);
        }
    }
    return best;
}

std::optional<ClipRecipe> TestRecipes(std::string_view id) {
    if (id == "ramp") return ClipRecipe{kRampFrames, [] { return Ramp(kRampFrames); }};
    if (id == "blip") return ClipRecipe{kBlipFrames, [] { return Ramp(kBlipFrames); }};
    if (id == "broken") return ClipRecipe{kBlipFrames, [] { return ClipData{}; }};
    return std::nullopt;
}

class MixerTest : public ::testing::Test {
protected:
    MixerTest()
        : mixer({{"music", "ramp", true, 1.0f}, {"sound", "blip", false, 1.0f}}, TestRecipes, LoadMode::Immediate),
          device(mixer) {
        music->Clip()->LoadAudioData();
        device.SetRecorder(&heardStream);
    }

    // The clip position of the output frame being heard now, read back from what the mixer made.
    double HeardRampSeconds() const {
        const auto offset = static_cast<std::size_t>(2 * (device.Heard() - recordStart));
        return RampFrame(heardStream.at(offset), heardStream.at(offset + 1)) * kOneFrame;
    }

    Mixer mixer;
    SimulatedAudioDevice device;
    AudioSource* music = mixer.FindSource("music");
    AudioSource* sound = mixer.FindSource("sound");
    std::vector<float> heardStream;
    std::int64_t recordStart = SimulatedAudioDevice::kDefaultBufferFrames;
};

TEST_F(MixerTest, PositionFollowsTheConsumedFramesAtBothRates) {
    struct Case {
        float pitch;
        std::int64_t consumed;
    };
    // Whole device buffers, so the device stays exactly one buffer ahead of the listener.
    for (const Case c : {Case{1.0f, 441}, Case{1.0f, 44100}, Case{1.0f, 441 * 1133}, Case{0.5f, 441}, Case{0.5f, 44100},
                         Case{0.5f, 441 * 2268}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << ", consumed " << c.consumed);
        music->Stop();
        music->SetPitch(c.pitch);
        music->Play();
        // What is played now is heard once the device's buffer ahead of it has played out.
        device.Advance(SimulatedAudioDevice::kDefaultBufferFrames);
        EXPECT_NEAR(music->Time(), 0.0, kOneFrame);
        device.Advance(c.consumed);
        const double expected = std::fmod(static_cast<double>(c.consumed) * c.pitch, kRampFrames) * kOneFrame;
        EXPECT_NEAR(music->Time(), expected, 2e-6 * expected + kOneFrame);
        EXPECT_TRUE(music->IsPlaying());
    }
}

TEST_F(MixerTest, ReportedTimeIsThePositionOfTheFrameBeingHeard) {
    recordStart = SimulatedAudioDevice::kDefaultBufferFrames;
    music->Play();
    struct Step {
        int frame;
        void (*act)(AudioSource&);
    };
    const Step script[] = {
        {30, [](AudioSource& s) { s.SetPitch(0.5f); }}, {70, [](AudioSource& s) { s.SetTime(7.0f); }},
        {90, [](AudioSource& s) { s.SetPitch(1.0f); }}, {110, [](AudioSource& s) { s.Pause(); }},
        {150, [](AudioSource& s) { s.UnPause(); }},     {170, [](AudioSource& s) { s.SetTime(1.5f); }},
    };
    std::size_t next = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (next < std::size(script) && script[next].frame == frame) script[next++].act(*music);
        device.Advance(kGameFrame);
        if (!music->IsPlaying()) continue;
        SCOPED_TRACE(::testing::Message() << "game frame " << frame);
        EXPECT_NEAR(music->Time(), HeardRampSeconds(), 2 * kOneFrame);
    }
}

// The player's volume scales what is heard and nothing else: against a second mixer left at full
// volume, each buffer rendered after a change is the same sound scaled, and at 0 it is silent while
// the position, which the round clock follows, goes on exactly as at full volume.
TEST_F(MixerTest, VolumeScalesTheSoundButNotThePosition) {
    Mixer reference({{"music", "ramp", true, 1.0f}}, TestRecipes, LoadMode::Immediate);
    SimulatedAudioDevice referenceDevice(reference);
    std::vector<float> referenceStream;
    referenceDevice.SetRecorder(&referenceStream);
    AudioSource* full = reference.FindSource("music");
    full->Clip()->LoadAudioData();
    music->Play();
    full->Play();
    const std::int64_t buffer = SimulatedAudioDevice::kDefaultBufferFrames;
    for (const float volume : {1.0f, 0.5f, 0.0f, 0.25f}) {
        SCOPED_TRACE(::testing::Message() << "volume " << volume);
        music->SetVolume(volume);
        device.Advance(buffer);  // the buffer ahead, rendered before the change
        referenceDevice.Advance(buffer);
        const std::size_t from = heardStream.size();
        device.Advance(4 * buffer);
        referenceDevice.Advance(4 * buffer);
        ASSERT_EQ(heardStream.size(), referenceStream.size());
        for (std::size_t i = from; i < heardStream.size(); ++i)
            ASSERT_NEAR(heardStream[i], volume * referenceStream[i], 1e-6f) << "sample " << i;
        EXPECT_DOUBLE_EQ(music->Time(), full->Time());
        EXPECT_TRUE(music->IsPlaying());
    }
}

TEST_F(MixerTest, PauseAndResumeKeepThePosition) {
    music->Play();
    device.Advance(441 * 45);
    music->Pause();
    const float paused = music->Time();
    EXPECT_FALSE(music->IsPlaying());
    device.Advance(441 * 68);
    EXPECT_EQ(music->Time(), paused);
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());
    device.Advance(SimulatedAudioDevice::kDefaultBufferFrames + 4410);
    EXPECT_NEAR(music->Time(), paused + 0.1, kOneFrame);

    music->Stop();
    music->UnPause();  // resumes only a paused source
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MixerTest, StopRewindsAndPlayStartsFromTheSetPosition) {
    music->Play();
    device.Advance(441 * 113);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 0.0f);

    music->SetTime(4.0f);
    EXPECT_FLOAT_EQ(music->Time(), 4.0f);
    music->Play();
    device.Advance(SimulatedAudioDevice::kDefaultBufferFrames + 441);
    EXPECT_NEAR(music->Time(), 4.01, kOneFrame);

    // Playing a playing source starts it afresh.
    device.Advance(40000);
    music->Play();
    device.Advance(2 * SimulatedAudioDevice::kDefaultBufferFrames);
    EXPECT_LT(music->Time(), 0.02f);
}

TEST_F(MixerTest, SoundStopsAndRewindsAtItsEnd) {
    ASSERT_EQ(sound->Clip()->LoadState(), AudioDataLoadState::Loaded);
    EXPECT_FLOAT_EQ(sound->Clip()->Length(), 0.1f);
    sound->Play();
    device.Advance(kBlipFrames / 2);
    EXPECT_TRUE(sound->IsPlaying());
    device.Advance(kBlipFrames);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Time(), 0.0f);
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(MixerTest, MusicLockConvergesOnTheHeardPositionAndSeesAJump) {
    // The game's music lock: the round clock is pulled towards the heard position in proportion
    // to the gap, and gaps of a second or more are left alone.
    constexpr float kLatencyCompensation = 0.009f;
    const float dt = 1.0f / 60.0f;
    const float length = music->Clip()->Length();
    float timer = 0.03f;  // starts off by more than a device buffer
    music->Play();
    for (int frame = 0; frame < 360; ++frame) {
        device.AdvanceSeconds(dt);
        timer += dt;
        const float expected = timer - std::floor(timer / length) * length;
        const float error = music->Time() - expected + kLatencyCompensation;
        if (std::fabs(error) < 1.0f) timer += error * dt;
        if (frame >= 120) {
            EXPECT_LT(std::fabs(error), 0.005f) << "frame " << frame;
        }
    }
    const float before = music->Time();
    music->SetTime(before + 1.2f);
    device.AdvanceSeconds(2 * dt);
    // The jump is heard once the buffers rendered before it have played: 10 to 20 ms later.
    EXPECT_NEAR(music->Time(), before + 1.2f + 2 * dt - 0.015f, 0.0051f);
}

TEST(MixerSetupTest, NamesMissingClipsAndFailedLoads) {
    Mixer mixer({{"soundA", "nothing", false, 1.0f}, {"soundB", "broken", false, 1.0f}}, TestRecipes,
                LoadMode::Immediate);
    ASSERT_EQ(mixer.Problems().size(), 1u);
    EXPECT_EQ(mixer.Problems()[0], "sound 'soundA': no clip named 'nothing'");
    EXPECT_EQ(mixer.FindSource("soundA")->Clip(), nullptr);
    EXPECT_EQ(mixer.FindSource("soundB")->Clip()->LoadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(mixer.FindSource("soundC"), nullptr);
    mixer.FindSource("soundA")->Play();  // a source without a clip plays nothing, harmlessly
}

TEST(MixerSetupTest, MusicLoadsInTheBackgroundAndCanBeReleased) {
    Mixer mixer({{"music", "ramp", true, 1.0f}}, TestRecipes, LoadMode::Background);
    AudioClip* clip = mixer.FindSource("music")->Clip();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_FLOAT_EQ(clip->Length(), 10.0f);  // known before the samples are made
    clip->LoadAudioData();
    clip->UnloadAudioData();  // overtakes the request
    clip->LoadAudioData();
    mixer.WaitForLoads();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);
    clip->UnloadAudioData();
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
}

}  // namespace
}  // namespace zorblent
