// The web's audio output: our mixer renders on a thread of its own into a ring of samples in the
// module's shared memory, and the page's Web Audio graph plays the ring (an AudioWorklet that reads
// the shared memory where the browser has one, else a script processor on the page's thread; see
// shell/audio.js). What has been heard is what the player took from the ring, less the output's
// own latency as the browser reports it, so the music clock follows the speakers.
//
// Browsers start sound only after a gesture. Until the page's audio runs, the mixer is driven by
// the wall clock, silently, exactly as on a machine without sound; the first touch or key starts
// the output and the ring takes over from there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/audio/WallClockAudioDevice.h"

namespace zorblent {

class WebAudioDevice final : public PlaybackClock {
public:
    explicit WebAudioDevice(Mixer& mixer);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // Once a frame on the page's thread: hands the ring to the page's audio once it runs, and
    // takes the output latency the browser reports. Returns a line for the log when the output
    // started, else empty.
    std::string Update();
    bool Playing() const { return m_playing; }

    std::int64_t HeardFrames(std::int64_t renderedFrames) const override;

    // The ring as the page's audio reads it: interleaved stereo floats, and the frame counts
    // written and read (each wrapping at 2^32, the ring's size a power of two below that).
    static constexpr std::uint32_t kRingFrames = 8192;

private:
    void Pump();
    void StopPump();

    Mixer& m_mixer;
    std::unique_ptr<WallClockAudioDevice> m_wallClock;
    std::vector<float> m_ring;
    std::vector<float> m_block;
    alignas(4) std::atomic<std::uint32_t> m_written{0};
    alignas(4) std::atomic<std::uint32_t> m_read{0};
    std::atomic<std::int32_t> m_latencyFrames{0};
    bool m_playing = false;
    std::atomic<bool> m_stop{false};
    std::thread m_pump;
};

}  // namespace zorblent
