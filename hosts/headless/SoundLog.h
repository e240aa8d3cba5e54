// Notes every sound the game starts, by source name, whatever audio stands behind it. The game
// reaches its sources only through FindSource, so wrapping the world's audio here sees every Play
// without the audio implementation knowing: the silent stand-in today, the engine's mixer with a
// simulated device tomorrow (swap it in with SetInner before the game binds its sources).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace zorblent {

class SoundLog final : public Audio {
public:
    explicit SoundLog(Audio& inner) : m_inner(&inner) {}

    // The inner audio's source wrapped; null when the inner audio has none of that name.
    AudioSource* FindSource(std::string_view name) override;
    // Only before the game has bound its sources: earlier wrappers would keep the old sources.
    void SetInner(Audio& inner);

    // Plays are kept in a fixed ring, so a sound played every frame never allocates.
    static constexpr int kKept = 4096;
    // Plays since the start.
    std::uint64_t PlayCount() const { return m_playCount; }
    // The source of play number `index` (counted from 0); "" once it has left the ring.
    std::string_view PlayedName(std::uint64_t index) const;

private:
    class Source final : public AudioSource {
    public:
        Source(SoundLog& log, int index, std::string name, AudioSource& inner)
            : m_log(log), m_index(index), m_name(std::move(name)), m_inner(inner) {}
        AudioClip* Clip() override { return m_inner.Clip(); }
        void Play() override;
        void Stop() override { m_inner.Stop(); }
        void Pause() override { m_inner.Pause(); }
        void UnPause() override { m_inner.UnPause(); }
        bool IsPlaying() const override { return m_inner.IsPlaying(); }
        float Time() const override { return m_inner.Time(); }
        void SetTime(float seconds) override { m_inner.SetTime(seconds); }
        float Pitch() const override { return m_inner.Pitch(); }
        void SetPitch(float pitch) override { m_inner.SetPitch(pitch); }
        void SetVolume(float gain) override { m_inner.SetVolume(gain); }
        const std::string& Name() const { return m_name; }

    private:
        SoundLog& m_log;
        int m_index;
        std::string m_name;
        AudioSource& m_inner;
    };

    Audio* m_inner;
    std::vector<std::unique_ptr<Source>> m_sources;
    std::vector<int> m_ring = std::vector<int>(kKept, -1);  // indices into m_sources
    std::uint64_t m_playCount = 0;
};

}  // namespace zorblent
