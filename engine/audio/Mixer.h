// Our audio mixer: one voice per sound or music source of the scene, each playing one clip.
//
// The game thread calls the sources (play, stop, pause, pitch, position); an audio device calls
// Render from its own thread for each buffer it needs. Both sides take one lock, held by Render
// for the short time of one buffer's mix and by each source call for a few instructions; Render
// allocates nothing and frees nothing (released samples are freed on the game thread).
//
// The device also tells the mixer what the listener has heard (a PlaybackClock), so the sources'
// positions are those of the sound coming out of the speakers. Without a clock, heard = rendered.
//
// Clips are made from recipes: those of sounds (entries that do not loop) are small and are made
// in the background at once; music clips are made when the game asks for them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/MixerClip.h"
#include "engine/audio/MixerSource.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/audio/StreamFeeder.h"
#include "platform/Audio.h"
#include "platform/Scene.h"

namespace zorblent {

class Mixer final : public Audio {
public:
    Mixer(const std::vector<SoundEntry>& entries, const ClipRecipeLookup& recipes,
          LoadMode loadMode = LoadMode::Background);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    AudioSource* FindSource(std::string_view name) override;
    MixerClip* FindClip(std::string_view clipId);
    // Entries whose clip id has no recipe, one line each naming both; their sources have no clip.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // The device thread's call: fills frames of interleaved stereo output.
    void Render(float* out, int frames);
    // The device's report of what has been heard; null for none. Set before the device starts.
    void SetClock(const PlaybackClock* clock);
    void WaitForLoads() { m_loader.WaitUntilIdle(); }
    bool LoadsIdle() { return m_loader.Idle(); }
    // Fills the rings of the clips played from their files; what the feeding thread does, for a
    // mixer in immediate mode, which has none.
    void FeedStreams() { m_feeder.FeedAll(); }
    // A voice of a streamed clip moved: its ring is filled at the new place now.
    void WakeFeeder() { m_feeder.Wake(); }

    // For the sources and devices, with the lock held.
    std::mutex& MixLock() const { return m_mutex; }
    std::int64_t RenderedFrames() const { return m_renderedFrames; }
    std::int64_t HeardFrames() const;

private:
    struct Named {
        std::string name;
        std::unique_ptr<MixerSource> source;
    };

    MixerClip* ClipFor(const std::string& clipId, const ClipRecipeLookup& recipes);

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<MixerClip>> m_clips;
    std::vector<Named> m_sources;
    std::vector<std::string> m_problems;
    const PlaybackClock* m_clock = nullptr;
    std::int64_t m_renderedFrames = 0;
    StreamFeeder m_feeder;
    // Declared last so it is destroyed first: no request is being made while the clips go.
    ClipLoader m_loader;
};

}  // namespace zorblent
