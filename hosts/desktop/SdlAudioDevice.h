// The desktop's audio output through SDL2: a small buffer (512 frames, about 12 ms) filled by our
// mixer from SDL's audio thread. The device tells the mixer what has been heard: the frames handed
// to SDL before the last callback, less the buffer still queued in front of them, plus the real
// time since that callback, so positions move smoothly between callbacks.
//
// OpenDesktopAudio falls back to a wall-clock device when no output can be opened (a server or
// CI, where SDL finds no sound system): the game then runs silently with the music clock moving
// in real time, exactly as with sound.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/PlaybackClock.h"

namespace zorblent {

class SdlAudioDevice final : public PlaybackClock {
public:
    static constexpr int kBufferFrames = 512;

    explicit SdlAudioDevice(Mixer& mixer) : m_mixer(mixer) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output and starts it; false, with the reason in Error(), when none opens.
    bool Open();
    const std::string& Error() const { return m_error; }

    std::int64_t HeardFrames(std::int64_t renderedFrames) const override;

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    void Fill(float* out, int frames);

    Mixer& m_mixer;
    std::string m_error;
    SDL_AudioDeviceID m_device = 0;
    bool m_subsystemStarted = false;
    int m_bufferFrames = kBufferFrames;
    std::int64_t m_rendered = 0;  // the audio thread's own count
    // Written by the audio thread, read by the game thread; the sequence number tells a reader
    // that caught the pair half written to read again.
    std::atomic<std::uint32_t> m_sequence{0};
    std::atomic<std::int64_t> m_renderedBeforeCallback{0};
    std::atomic<std::int64_t> m_callbackNanoseconds{0};
};

// The desktop host's audio: SDL's output when it opens, else the silent wall-clock device. The
// note says which, for the host's log.
std::unique_ptr<PlaybackClock> OpenDesktopAudio(Mixer& mixer, std::string& note);

}  // namespace zorblent
