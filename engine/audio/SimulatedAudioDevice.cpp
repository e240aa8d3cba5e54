#include "engine/audio/SimulatedAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

SimulatedAudioDevice::SimulatedAudioDevice(Mixer& mixer, int bufferFrames)
    : m_mixer(mixer),
      m_bufferFrames(std::max(bufferFrames, 1)),
      m_buffer(static_cast<std::size_t>(m_bufferFrames) * kAudioChannels) {
    m_mixer.SetClock(this);
    TakeBuffer();
}

SimulatedAudioDevice::~SimulatedAudioDevice() {
    m_mixer.SetClock(nullptr);
}

void SimulatedAudioDevice::Advance(std::int64_t frames) {
    m_heard += std::max<std::int64_t>(frames, 0);
    while (m_rendered < m_heard + m_bufferFrames) TakeBuffer();
}

void SimulatedAudioDevice::TakeBuffer() {
    m_mixer.Render(m_buffer.data(), m_bufferFrames);
    m_rendered += m_bufferFrames;
    if (m_recorder != nullptr) m_recorder->insert(m_recorder->end(), m_buffer.begin(), m_buffer.end());
}

void SimulatedAudioDevice::AdvanceSeconds(double seconds) {
    // A device plays at most what it can in one stall; a longer gap (or a nonsense one: negative,
    // NaN, infinite) is heard as that much, so one frame never renders hours of audio.
    constexpr double kLongestStall = 1.0;
    seconds = seconds > 0.0 ? std::min(seconds, kLongestStall) : 0.0;
    const double frames = SecondsToFrames(seconds) + m_fraction;
    const double whole = std::floor(frames);
    m_fraction = frames - whole;
    Advance(static_cast<std::int64_t>(whole));
}

std::int64_t SimulatedAudioDevice::HeardFrames(std::int64_t renderedFrames) const {
    return std::min(m_heard, renderedFrames);
}

}  // namespace zorblent
