// A theme played from its kept file sounds sample for sample as the same theme held in memory,
// through loops, seeks beyond what its ring holds, half speed, pauses and cues, whether it was
// just made or kept from an earlier run, and without holding the samples. A file cut short while
// it plays turns the rest into silence and one reported line, and the position runs on as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicStream.h"
#include "engine/storage/FolderByteStore.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;

// Longer than two rings, so that every pass refills it and the loop's end falls inside one.
constexpr std::int64_t kFrames = 2 * MusicStream::kRingFrames + 18'757;
constexpr int kBuffer = 1024;
const ClipCacheKey kKey{3, 0xC0FFEEull, kFrames, true};

ClipData Distinct() {
    ClipData clip;
    clip.frames = kFrames;
    for (std::int64_t i = 0; i < kFrames; ++i) {
        clip.left.push_back(static_cast<std::int16_t>(i % 65'521 - 32'000));
        clip.right.push_back(static_cast<std::int16_t>(31'000 - i % 60'013));
    }
    return clip;
}

class MusicStreamTest : public ::testing::Test {
protected:
    MusicStreamTest() { fs::remove_all(folder); }
    ~MusicStreamTest() override { fs::remove_all(folder); }

    // A mixer whose music goes through the kept-file cache, as the desktop's does.
    std::unique_ptr<Mixer> Streamed() {
        auto recipes = [this](std::string_view) -> std::optional<ClipRecipe> {
            return CachedRecipe(
                ClipRecipe{kFrames, &Distinct}, store, "ramp.clip", [] { return kKey; },
                [this](const std::string& line) { reports.push_back(line); });
        };
        return Loaded(std::make_unique<Mixer>(kEntries, recipes, LoadMode::Immediate));
    }
    std::unique_ptr<Mixer> Held() {
        auto recipes = [](std::string_view) -> std::optional<ClipRecipe> { return ClipRecipe{kFrames, &Distinct}; };
        return Loaded(std::make_unique<Mixer>(kEntries, recipes, LoadMode::Immediate));
    }
    static std::unique_ptr<Mixer> Loaded(std::unique_ptr<Mixer> mixer) {
        mixer->FindClip("ramp")->LoadAudioData();
        return mixer;
    }
    static std::vector<float> Render(Mixer& mixer) {
        mixer.FeedStreams();
        std::vector<float> out(2 * kBuffer);
        mixer.Render(out.data(), kBuffer);
        return out;
    }
    std::string Kept() const { return store.PathOf("ramp.clip"); }

    const std::vector<SoundEntry> kEntries = {{"music", "ramp", true, 1.0f}};
    const fs::path folder = fs::temp_directory_path() / ("zorblent-stream-" + std::to_string(::getpid()));
    FolderByteStore store{folder.string()};
    std::vector<std::string> reports;
};

struct Step {
    std::function<void(AudioSource&)> act;
    int buffers;
};

TEST_F(MusicStreamTest, PlaysAsTheHeldClipDoes) {
    const auto play = [](AudioSource& s) { s.Play(); };
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"from the top through two loops", {{play, static_cast<int>(2.2 * kFrames / kBuffer)}}},
        {"a seek past the ring while playing",
         {{play, 10}, {[](AudioSource& s) { s.SetTime(2.5f); }, 60}, {[](AudioSource& s) { s.SetTime(0.1f); }, 5}}},
        {"at half speed", {{[](AudioSource& s) { s.SetPitch(0.5f), s.Play(); }, 300}}},
        {"paused and resumed",
         {{play, 20}, {[](AudioSource& s) { s.Pause(); }, 5}, {[](AudioSource& s) { s.UnPause(); }, 40}}},
        {"stopped, cued and played", {{play, 10}, {[](AudioSource& s) { s.Stop(), s.SetTime(1.7f); }, 3}, {play, 40}}},
    };
    for (const auto& [what, steps] : cases) {
        SCOPED_TRACE(what);
        std::unique_ptr<Mixer> streamed = Streamed(), held = Held();
        {
            std::lock_guard lock(streamed->MixLock());
            const ClipData* data = streamed->FindClip("ramp")->Data();
            ASSERT_NE(data, nullptr);
            EXPECT_NE(data->stream, nullptr);
            EXPECT_TRUE(data->left.empty() && data->right.empty()) << "the samples are not held";
        }
        AudioSource& a = *streamed->FindSource("music");
        AudioSource& b = *held->FindSource("music");
        int buffer = 0;
        for (const Step& step : steps) {
            step.act(a);
            step.act(b);
            for (int i = 0; i < step.buffers; ++i, ++buffer) {
                ASSERT_EQ(Render(*streamed), Render(*held)) << "buffer " << buffer;
                ASSERT_EQ(a.Time(), b.Time()) << "buffer " << buffer;
            }
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MusicStreamTest, AFileCutShortWhilePlayingGoesSilentAndTheClockRunsOn) {
    std::unique_ptr<Mixer> streamed = Streamed(), held = Held();
    AudioSource& a = *streamed->FindSource("music");
    AudioSource& b = *held->FindSource("music");
    a.Play();
    b.Play();
    for (int i = 0; i < 10; ++i) Render(*streamed), Render(*held);
    // The left channel stays whole; the right one is gone.
    fs::resize_file(Kept(), kClipCacheHeaderBytes + 2 * kFrames);
    bool silent = false;
    for (int i = 0; i < static_cast<int>(2.2 * kFrames / kBuffer); ++i) {
        const std::vector<float> out = Render(*streamed);
        Render(*held);
        ASSERT_EQ(a.Time(), b.Time()) << "buffer " << i;
        ASSERT_TRUE(a.IsPlaying());
        const bool quiet = std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; });
        EXPECT_TRUE(quiet || !silent) << "once silent, it stays so (buffer " << i << ")";
        silent = silent || quiet;
    }
    EXPECT_TRUE(silent);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("ramp.clip: cut short at byte"), std::string::npos) << reports[0];
}

TEST_F(MusicStreamTest, FeedingAndMixingAllocateNothing) {
    std::unique_ptr<Mixer> streamed = Streamed();
    AudioSource& music = *streamed->FindSource("music");
    music.Play();
    Render(*streamed);
    std::vector<float> out(2 * kBuffer);
    const std::int64_t before = alloc::Allocations();
    for (int i = 0; i < 200; ++i) {
        if (i == 50) music.SetTime(2.0f);
        if (i == 120) music.SetPitch(0.5f);
        streamed->FeedStreams();
        streamed->Render(out.data(), kBuffer);
    }
    EXPECT_EQ(alloc::Allocations(), before);
}

// With its feeding thread, as the desktop plays it: the ring is filled before the clip counts as
// loaded, so the theme's start is heard at once, and the mixer goes with its thread.
TEST_F(MusicStreamTest, TheFeedingThreadHasTheStartReadyWhenLoaded) {
    Streamed();  // makes and keeps the theme
    auto recipes = [this](std::string_view) -> std::optional<ClipRecipe> {
        return CachedRecipe(ClipRecipe{kFrames, &Distinct}, store, "ramp.clip", [] { return kKey; }, {});
    };
    Mixer background(kEntries, recipes, LoadMode::Background);
    background.FindClip("ramp")->LoadAudioData();
    background.WaitForLoads();
    std::unique_ptr<Mixer> held = Held();
    background.FindSource("music")->Play();
    held->FindSource("music")->Play();
    std::vector<float> out(2 * kBuffer);
    background.Render(out.data(), kBuffer);
    EXPECT_EQ(out, Render(*held));
}

}  // namespace
}  // namespace zorblent
