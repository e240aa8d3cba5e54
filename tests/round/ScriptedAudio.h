// Sound and music sources that keep their state and count their plays, and a scene's worth of them
// found by name. A playing source advances with the frames (at its pitch), as a real one would, so
// the round clock has music to follow.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Audio.h"

namespace zorblent {

class ScriptedClip : public AudioClip {
public:
    float Length() const override { return length; }
    AudioDataLoadState LoadState() const override { return AudioDataLoadState::Loaded; }
    void LoadAudioData() override {}
    void UnloadAudioData() override {}
    float length = 64.0f;
};

class ScriptedSource : public AudioSource {
public:
    explicit ScriptedSource(AudioClip* audioClip = nullptr) : clip(audioClip) {}
    AudioClip* Clip() override { return clip; }
    void Play() override {
        if (playing || paused) time = 0.0f;
        playing = true;
        paused = false;
        ++plays;
    }
    void Stop() override {
        playing = paused = false;
        time = 0.0f;
    }
    void Pause() override {
        paused = playing;
        playing = false;
    }
    void UnPause() override {
        playing = playing || paused;
        paused = false;
    }
    bool IsPlaying() const override { return playing; }
    float Time() const override { return time; }
    void SetTime(float seconds) override { time = seconds; }
    float Pitch() const override { return pitch; }
    void SetPitch(float p) override { pitch = p; }
    void SetVolume(float gain) override { volume = gain; }

    void Advance(float seconds) {
        if (playing) time += seconds * pitch;
    }

    AudioClip* clip;
    bool playing = false;
    bool paused = false;
    int plays = 0;
    float time = 0.0f;
    float pitch = 1.0f;
    float volume = 1.0f;
};

// Every source the scene asks for exists; the music sources share one loaded clip.
class ScriptedAudio : public Audio {
public:
    AudioSource* FindSource(std::string_view name) override { return &Source(name); }

    ScriptedSource& Source(std::string_view name) {
        auto it = sources.find(name);
        if (it == sources.end()) {
            it = sources.emplace(std::string(name), ScriptedSource(name.starts_with("music") ? &musicClip : nullptr))
                     .first;
        }
        return it->second;
    }

    void Advance(float seconds) {
        for (auto& entry : sources) entry.second.Advance(seconds);
    }

    ScriptedClip musicClip;
    std::map<std::string, ScriptedSource, std::less<>> sources;
};

}  // namespace zorblent
