// A clip of the mixer: its length is known from its recipe at once; its samples are made by the
// loader when the game asks for them and released when it lets them go. The samples are swapped
// in and out under the mixer's lock, so the device thread never sees a clip half made or freed.
// A clip played from its kept file is handed to the mixer's feeder while it is loaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/ClipData.h"
#include "platform/Audio.h"

namespace zorblent {

class ClipLoader;
class StreamFeeder;

class MixerClip final : public AudioClip {
public:
    MixerClip(std::string id, ClipRecipe recipe, std::mutex& mixLock, ClipLoader& loader, StreamFeeder& feeder);
    ~MixerClip() override;

    float Length() const override;
    AudioDataLoadState LoadState() const override { return m_state.load(); }
    void LoadAudioData() override;
    void UnloadAudioData() override;

    const std::string& Id() const { return m_id; }
    std::int64_t Frames() const { return m_recipe.frames; }
    // The samples, or null while not loaded. Only with the mixer's lock held.
    const ClipData* Data() const { return m_data.get(); }

    // The loader's side: makes the samples of one request and publishes them if still wanted.
    void Make(std::uint64_t generation);

private:
    std::string m_id;
    ClipRecipe m_recipe;
    std::mutex& m_mixLock;
    ClipLoader& m_loader;
    StreamFeeder& m_feeder;
    std::unique_ptr<ClipData> m_data;  // guarded by m_mixLock
    std::atomic<AudioDataLoadState> m_state{AudioDataLoadState::Unloaded};
    std::atomic<std::uint64_t> m_generation{0};  // bumped by each request and release
};

}  // namespace zorblent
