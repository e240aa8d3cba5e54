// Sound and music as the game sees them: sources that play one clip each at a pitch (rate factor),
// report their playback position, pause and resume; clips whose audio data is loaded in the
// background. The engine's mixer implements these for every host.
#pragma once

#include <string_view>

namespace zorblent {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual float Length() const = 0;  // seconds at pitch 1
    virtual AudioDataLoadState LoadState() const = 0;
    virtual void LoadAudioData() = 0;    // starts a background load; a no-op when loading or loaded
    virtual void UnloadAudioData() = 0;  // releases the samples; a playing source falls silent
};

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual AudioClip* Clip() = 0;  // may be null: a source with nothing assigned
    // Starts playing from the current position if stopped or paused; if already playing,
    // restarts from the beginning (so every play of a sound starts it afresh).
    virtual void Play() = 0;
    virtual void Stop() = 0;     // stops and rewinds to 0
    virtual void Pause() = 0;    // keeps the position
    virtual void UnPause() = 0;  // resumes a paused source; nothing otherwise
    virtual bool IsPlaying() const = 0;
    // Playback position in seconds of the clip, from the samples the device has actually played.
    virtual float Time() const = 0;
    virtual void SetTime(float seconds) = 0;
    virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;  // 0.5 = half speed, an octave lower
    // The player's volume, 0 (silent) to 1, on top of the scene's own volume for the source. It
    // changes only what is heard: the position goes on as before, also at 0. Sources that make no
    // sound (stand-ins, a silent world) ignore it.
    virtual void SetVolume(float gain) { (void)gain; }
};

// The scene's sound and music sources, found by name at start-up.
class Audio {
public:
    virtual ~Audio() = default;
    virtual AudioSource* FindSource(std::string_view name) = 0;  // null when the scene has none
};

}  // namespace zorblent
