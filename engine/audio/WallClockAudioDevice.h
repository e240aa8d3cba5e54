// The device of a machine without sound (a server, CI): nothing is played, but a thread renders
// and discards the mix at the pace of real time, so positions advance, sounds end and the music
// clock behaves exactly as with a sound card.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/PlaybackClock.h"

namespace zorblent {

class WallClockAudioDevice final : public PlaybackClock {
public:
    explicit WallClockAudioDevice(Mixer& mixer);
    ~WallClockAudioDevice() override;
    WallClockAudioDevice(const WallClockAudioDevice&) = delete;
    WallClockAudioDevice& operator=(const WallClockAudioDevice&) = delete;

    std::int64_t HeardFrames(std::int64_t renderedFrames) const override;

private:
    static constexpr int kBlockFrames = 441;
    std::int64_t ElapsedFrames() const;
    void Run();

    Mixer& m_mixer;
    std::chrono::steady_clock::time_point m_start;
    std::vector<float> m_buffer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace zorblent
