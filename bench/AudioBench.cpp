// What our audio costs: making each stage theme (on the background loader, before a round can
// start), and mixing 10 ms of output with the music and all ten sounds playing at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/synth/Sounds.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/audio/synth/Themes.h"
#include "engine/storage/FolderByteStore.h"

namespace zorblent {
namespace {

void BM_SynthesiseTheme(benchmark::State& state) {
    const synth::ThemeInfo& info = synth::kThemes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(info.stageName);
    for (auto _ : state) benchmark::DoNotOptimize(synth::RenderTheme(info.theme));
}
BENCHMARK(BM_SynthesiseTheme)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

// The start button's wait: from asking for a stage's music to its being loaded, on the background
// loader as the game asks for it. Without a cache (every visit before the cache), on a cache miss
// (the first visit on a machine: made, then kept) and on a hit (every later visit: read back).
enum class CacheCase { None, Miss, Hit };

void BM_StartButtonWait(benchmark::State& state) {
    const synth::ThemeInfo& info = synth::kThemes[static_cast<std::size_t>(state.range(0))];
    const auto cacheCase = static_cast<CacheCase>(state.range(1));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorblent-bench-cache-" + std::to_string(::getpid()));
    FolderByteStore store(folder.string());
    const std::vector<SoundEntry> entries = {{info.clipId, info.clipId, true, 1.0f}};
    Mixer mixer(entries,
                cacheCase == CacheCase::None ? ClipRecipeLookup(&SynthClipRecipe) : CachedSynthClipRecipes(store, {}));
    MixerClip* clip = mixer.FindClip(info.clipId);
    if (cacheCase == CacheCase::Hit) {
        clip->LoadAudioData();
        mixer.WaitForLoads();
    }
    for (auto _ : state) {
        state.PauseTiming();
        clip->UnloadAudioData();
        if (cacheCase == CacheCase::Miss) store.Remove(ThemeCacheEntry(info.clipId));
        state.ResumeTiming();
        clip->LoadAudioData();
        mixer.WaitForLoads();
    }
    if (clip->LoadState() != AudioDataLoadState::Loaded) state.SkipWithError("the theme did not load");
    std::filesystem::remove_all(folder);
    state.SetLabel(std::string(info.stageName) + (cacheCase == CacheCase::None   ? " no cache"
                                                  : cacheCase == CacheCase::Miss ? " cold"
                                                                                 : " warm"));
}
BENCHMARK(BM_StartButtonWait)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_StartButtonWait)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

void BM_SynthesiseAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const synth::SoundInfo& s : synth::kSounds) benchmark::DoNotOptimize(synth::RenderSound(s.sound));
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// Held: the theme's samples in memory. Streamed: played from its kept file as the desktop plays
// it, the feeder's reads (one 8192-frame block every 186 ms of music) counted in.
void BM_MixTenMillisecondsOfEverything(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorblent-bench-mix-" + std::to_string(::getpid()));
    FolderByteStore store(folder.string());
    Mixer mixer(StandardSoundEntries(),
                streamed ? CachedSynthClipRecipes(store, {}) : ClipRecipeLookup(&SynthClipRecipe), LoadMode::Immediate);
    AudioSource* music = mixer.FindSource("musicLudicrous");
    music->Clip()->LoadAudioData();
    music->SetPitch(0.5f);  // slow motion: the interpolating path
    music->Play();
    std::vector<AudioSource*> sounds;
    for (const SoundEntry& e : StandardSoundEntries())
        if (!e.loop) sounds.push_back(mixer.FindSource(e.name));
    constexpr int kFrames = kAudioSampleRate / 100;
    std::vector<float> buffer(kFrames * kAudioChannels);
    for (auto _ : state) {
        for (AudioSource* s : sounds)
            if (!s->IsPlaying()) s->Play();
        if (streamed) mixer.FeedStreams();
        mixer.Render(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    std::filesystem::remove_all(folder);
    state.SetLabel(streamed ? "music streamed at pitch 0.5 and ten sounds" : "music held at pitch 0.5 and ten sounds");
}
BENCHMARK(BM_MixTenMillisecondsOfEverything)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorblent
