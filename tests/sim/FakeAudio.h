// An audio with sources that play nothing but answer like a device: a position that moves on
// its own between questions, as a sound card's does, and clips that finish loading when they like.
#pragma once

#include <string>
#include <vector>

#include "platform/Audio.h"

namespace zorblent {

class FakeAudio : public Audio {
public:
    class Clip : public AudioClip {
    public:
        float Length() const override { return 32.0f; }
        AudioDataLoadState LoadState() const override {
            return ++loadQuestions > 3 ? AudioDataLoadState::Loaded : AudioDataLoadState::Loading;
        }
        void LoadAudioData() override {}
        void UnloadAudioData() override {}
        mutable int loadQuestions = 0;
    };
    class Source : public AudioSource {
    public:
        AudioClip* Clip() override { return &clip; }
        void Play() override {
            ++plays;
            playing = true;
        }
        void Stop() override { playing = false; }
        void Pause() override { playing = false; }
        void UnPause() override { playing = true; }
        bool IsPlaying() const override { return playing; }
        // Drifts by an odd amount at every question, like a position read from another thread.
        float Time() const override { return time += 0.0171234f; }
        void SetTime(float seconds) override { time = seconds; }
        float Pitch() const override { return pitch; }
        void SetPitch(float p) override { pitch = p; }

        FakeAudio::Clip clip;
        int plays = 0;
        bool playing = false;
        mutable float time = 0.0f;
        float pitch = 1.0f;
    };

    explicit FakeAudio(std::vector<std::string> names = {"soundCoin", "soundUIAccept", "soundUICycle", "soundUIWelcome",
                                                         "musicEasy", "musicMedium"})
        : m_names(std::move(names)), m_sources(m_names.size()) {}

    AudioSource* FindSource(std::string_view name) override {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return &m_sources[i];
        return nullptr;
    }
    Source& source(std::string_view name) { return *static_cast<Source*>(FindSource(name)); }

private:
    std::vector<std::string> m_names;
    std::vector<Source> m_sources;
};

}  // namespace zorblent
