// A music source whose heard position the test sets, to check how the round clock follows it.
#pragma once

#include <string_view>

#include "platform/Audio.h"

namespace zorblent {

class FakeClip : public AudioClip {
public:
    float Length() const override { return length; }
    AudioDataLoadState LoadState() const override { return state; }
    void LoadAudioData() override { state = AudioDataLoadState::Loaded; }
    void UnloadAudioData() override { state = AudioDataLoadState::Unloaded; }
    float length = 64.0f;
    AudioDataLoadState state = AudioDataLoadState::Unloaded;
};

class FakeMusic : public AudioSource {
public:
    AudioClip* Clip() override { return &clip; }
    void Play() override { playing = true; }
    void Stop() override {
        playing = false;
        position = 0.0f;
    }
    void Pause() override { playing = false; }
    void UnPause() override { playing = true; }
    bool IsPlaying() const override { return playing; }
    float Time() const override { return position; }
    void SetTime(float seconds) override { position = seconds; }
    float Pitch() const override { return pitch; }
    void SetPitch(float p) override { pitch = p; }

    FakeClip clip;
    float position = 0.0f;
    float pitch = 1.0f;
    bool playing = false;
};

// Every stage's music is the same fake; sounds are absent.
class FakeMusicAudio : public Audio {
public:
    AudioSource* FindSource(std::string_view name) override { return name.starts_with("music") ? &music : nullptr; }
    FakeMusic music;
};

}  // namespace zorblent
