// The headless host's audio device: time is counted in frames and moves only when the host says
// so, once per game frame. Like a real device it keeps a buffer rendered ahead of the listener, so
// positions lag what was rendered exactly as they would on a machine with sound.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/PlaybackClock.h"

namespace zorblent {

class SimulatedAudioDevice final : public PlaybackClock {
public:
    static constexpr int kDefaultBufferFrames = 441;  // 10 ms, as the desktop device

    // Takes the first buffer at once, as a real device does when it opens.
    explicit SimulatedAudioDevice(Mixer& mixer, int bufferFrames = kDefaultBufferFrames);
    ~SimulatedAudioDevice() override;
    SimulatedAudioDevice(const SimulatedAudioDevice&) = delete;
    SimulatedAudioDevice& operator=(const SimulatedAudioDevice&) = delete;

    // The listener hears this many more frames; the mixer renders whatever that needs.
    void Advance(std::int64_t frames);
    // The same for a span of seconds; fractions of a frame carry over to the next call.
    void AdvanceSeconds(double seconds);

    std::int64_t HeardFrames(std::int64_t renderedFrames) const override;
    std::int64_t Heard() const { return m_heard; }
    // Appends every buffer the device takes from now on (interleaved stereo), for tests that
    // listen; null stops recording.
    void SetRecorder(std::vector<float>* recorder) { m_recorder = recorder; }

private:
    void TakeBuffer();

    Mixer& m_mixer;
    int m_bufferFrames;
    std::vector<float> m_buffer;
    std::vector<float>* m_recorder = nullptr;
    std::int64_t m_heard = 0;
    std::int64_t m_rendered = 0;
    double m_fraction = 0.0;
};

}  // namespace zorblent
