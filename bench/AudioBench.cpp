// What our audio costs: making each stage theme (on the background loader, before a round can
// start), and mixing 10 ms of output with the music and all ten sounds playing at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/synth/Sounds.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent {
namespace {

void BM_SynthesiseTheme(benchmark::State& state) {
    const synth::ThemeInfo& info = synth::kThemes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(info.stageName);
    for (auto _ : state) benchmark::DoNotOptimize(synth::RenderTheme(info.theme));
}
BENCHMARK(BM_SynthesiseTheme)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SynthesiseAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const synth::SoundInfo& s : synth::kSounds) benchmark::DoNotOptimize(synth::RenderSound(s.sound));
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

void BM_MixTenMillisecondsOfEverything(benchmark::State& state) {
    Mixer mixer(StandardSoundEntries(), SynthClipRecipe, LoadMode::Immediate);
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
        mixer.Render(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("music at pitch 0.5 and ten sounds");
}
BENCHMARK(BM_MixTenMillisecondsOfEverything)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorblent
