/*
 * Builds one voice per scene entry over clips shared by id, then sums the playing voices into each
 * device buffer. The constructor resolves the clips and requests those of non-looping entries.
 * Render advances the frame count that voices anchor their positions to, and HeardFrames turns
 * that count into how far the listener has got.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

Mixer::Mixer(const std::vector<SoundEntry>& entries, const ClipRecipeLookup& recipes, LoadMode loadMode)
    : m_feeder(m_mutex, loadMode), m_loader(loadMode) {
    m_sources.reserve(entries.size());
    for (const SoundEntry& entry : entries) {
        MixerClip* clip = ClipFor(entry.clip, recipes);
        if (clip == nullptr) m_problems.push_back("sound '" + entry.name + "': no clip named '" + entry.clip + "'");
        m_sources.push_back({entry.name, std::make_unique<MixerSource>(*this, clip, entry.loop, entry.volume)});
        if (clip != nullptr && !entry.loop) clip->LoadAudioData();
    }
}

Mixer::~Mixer() = default;

MixerClip* Mixer::ClipFor(const std::string& clipId, const ClipRecipeLookup& recipes) {
    if (MixerClip* existing = FindClip(clipId)) return existing;
    std::optional<ClipRecipe> recipe = recipes ? recipes(clipId) : std::nullopt;
    if (!recipe) return nullptr;
    m_clips.push_back(std::make_unique<MixerClip>(clipId, std::move(*recipe), m_mutex, m_loader, m_feeder));
    return m_clips.back().get();
}

AudioSource* Mixer::FindSource(std::string_view name) {
    for (Named& n : m_sources)
        if (n.name == name) return n.source.get();
    return nullptr;
}

MixerClip* Mixer::FindClip(std::string_view clipId) {
    for (auto& clip : m_clips)
        if (clip->Id() == clipId) return clip.get();
    return nullptr;
}

void Mixer::SetClock(const PlaybackClock* clock) {
    std::lock_guard lock(m_mutex);
    m_clock = clock;
}

std::int64_t Mixer::HeardFrames() const {
    if (m_clock == nullptr) return m_renderedFrames;
    // The cap keeps positions from running past the mix: a clock saying 900 with 882 rendered
    // gives 882.
    return std::min(m_clock->HeardFrames(m_renderedFrames), m_renderedFrames);
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kAudioChannels, 0.0f);
    std::lock_guard lock(m_mutex);
    for (Named& n : m_sources) n.source->Mix(out, frames);
    // Counted after the mix, so a voice started between two buffers is anchored to the next
    // buffer's first frame.
    m_renderedFrames += frames;
    // Clipping waits for the full sum: 0.7 + 0.6 becomes 1.0, but 0.7 + 0.6 - 0.5 stays 0.8.
    for (int i = 0; i < frames * kAudioChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace zorblent
