#include "engine/audio/MixerClip.h"

#include <exception>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/StreamFeeder.h"

namespace zorblent {

MixerClip::MixerClip(std::string id, ClipRecipe recipe, std::mutex& mixLock, ClipLoader& loader, StreamFeeder& feeder)
    : m_id(std::move(id)), m_recipe(std::move(recipe)), m_mixLock(mixLock), m_loader(loader), m_feeder(feeder) {}

MixerClip::~MixerClip() = default;

float MixerClip::Length() const {
    return static_cast<float>(FramesToSeconds(static_cast<double>(m_recipe.frames)));
}

void MixerClip::LoadAudioData() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mixLock);
        const AudioDataLoadState state = m_state.load();
        // A failed clip passes this test, so asking again retries it.
        if (state == AudioDataLoadState::Loading || state == AudioDataLoadState::Loaded) return;
        m_state = AudioDataLoadState::Loading;
        generation = ++m_generation;
    }
    // Called with the lock released: in immediate mode the loader runs Make right here, and Make
    // takes the same non-recursive lock.
    m_loader.Request(*this, generation);
}

void MixerClip::UnloadAudioData() {
    std::unique_ptr<ClipData> released;
    {
        std::lock_guard lock(m_mixLock);
        released = std::move(m_data);
        // The feeder lets go of its stream; `released` still holds it, so it is not freed here.
        if (released != nullptr && released->stream != nullptr) m_feeder.Remove(released->stream.get());
        ++m_generation;
        m_state = AudioDataLoadState::Unloaded;
    }
    // The samples are freed here, outside the lock, so the device thread never waits on it.
}

void MixerClip::Make(std::uint64_t generation) {
    if (generation != m_generation.load()) return;
    auto made = std::make_unique<ClipData>();
    bool ok = false;
    try {
        *made = m_recipe.make();
        const auto expected = static_cast<std::size_t>(made->frames);
        const bool samples = made->stream != nullptr ? made->left.empty() && made->stream->Frames() == made->frames
                             : made->Silent()        ? made->right.empty()
                                                     : made->left.size() == expected && made->right.size() == expected;
        ok = made->frames == m_recipe.frames && samples;
        // The ring is filled from the top before the clip counts as loaded, so its start is heard.
        if (ok && made->stream != nullptr) made->stream->Feed(m_mixLock);
    } catch (const std::exception&) {
        ok = false;
    }
    std::lock_guard lock(m_mixLock);
    if (generation != m_generation.load()) return;
    if (ok && made->stream != nullptr) m_feeder.Add(made->stream);
    if (ok) m_data = std::move(made);
    m_state = ok ? AudioDataLoadState::Loaded : AudioDataLoadState::Failed;
}

}  // namespace zorblent
