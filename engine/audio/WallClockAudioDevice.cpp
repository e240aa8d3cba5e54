/*
 * Paces a background render loop by the steady clock: the time since construction, converted to
 * frames, is both the position reported as heard and the target the loop renders towards. The mix
 * lands in one scratch buffer that each block overwrites.
 */
#include "engine/audio/WallClockAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

WallClockAudioDevice::WallClockAudioDevice(Mixer& mixer)
    : m_mixer(mixer),
      m_start(std::chrono::steady_clock::now()),
      m_buffer(static_cast<std::size_t>(kBlockFrames) * kAudioChannels) {
    m_mixer.SetClock(this);
    m_thread = std::thread([this] { Run(); });
}

WallClockAudioDevice::~WallClockAudioDevice() {
    m_stop.store(true, std::memory_order_relaxed);
    // Joining first means no render is still running when the clock is detached and the members
    // are destroyed.
    m_thread.join();
    m_mixer.SetClock(nullptr);
}

std::int64_t WallClockAudioDevice::ElapsedFrames() const {
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    return microseconds * kAudioSampleRate / 1'000'000;
}

std::int64_t WallClockAudioDevice::HeardFrames(std::int64_t renderedFrames) const {
    // The thread can wake late, leaving the clock ahead of the rendered frames, so the position is
    // capped there.
    return std::min(ElapsedFrames(), renderedFrames);
}

void WallClockAudioDevice::Run() {
    std::int64_t rendered = 0;
    while (!m_stop.load(std::memory_order_relaxed)) {
        // Stay one block ahead of real time, as a device's buffer would.
        while (rendered < ElapsedFrames() + kBlockFrames) {
            m_mixer.Render(m_buffer.data(), kBlockFrames);
            rendered += kBlockFrames;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

}  // namespace zorblent
