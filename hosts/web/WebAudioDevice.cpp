#include "hosts/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

namespace {

// The mix runs this far ahead of what the page's audio has taken: about 46 ms, several of the
// browser's 128-frame quanta, so a busy page thread or a late thread wake-up is not heard.
constexpr std::uint32_t kAheadFrames = 2048;
constexpr int kBlockFrames = 256;

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// 1 once the page's audio context runs (it starts suspended until a gesture on phones).
EM_JS(int, zorblent_audio_running, (), { return window.zorblentAudio && window.zorblentAudio.running() ? 1 : 0; });

// Starts playing the ring; returns 1 when the page took it.
EM_JS(int, zorblent_audio_start, (int ring, int frames, int written, int read),
      { return window.zorblentAudio.start(wasmMemory, ring, frames, written, read) ? 1 : 0; });

EM_JS(double, zorblent_audio_latency, (), { return window.zorblentAudio ? window.zorblentAudio.latency() : 0; });

EM_JS(char*, zorblent_audio_kind, (), { return stringToNewUTF8(window.zorblentAudio.kind()); });
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice(Mixer& mixer)
    : m_mixer(mixer),
      m_wallClock(std::make_unique<WallClockAudioDevice>(mixer)),
      m_ring(static_cast<std::size_t>(kRingFrames) * kAudioChannels),
      m_block(static_cast<std::size_t>(kBlockFrames) * kAudioChannels) {}

WebAudioDevice::~WebAudioDevice() {
    if (m_pump.joinable()) {
        StopPump();
        m_mixer.SetClock(nullptr);
    }
}

std::string WebAudioDevice::Update() {
    if (m_playing) {
        m_latencyFrames.store(static_cast<std::int32_t>(zorblent_audio_latency() * kAudioSampleRate),
                              std::memory_order_relaxed);
        return {};
    }
    if (zorblent_audio_running() == 0) return {};
    // The wall clock stops before the ring starts, so only one of them renders the mix.
    m_wallClock.reset();
    m_mixer.SetClock(this);
    m_pump = std::thread([this] { Pump(); });
    const auto address = [](const void* p) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(p)); };
    if (zorblent_audio_start(address(m_ring.data()), static_cast<int>(kRingFrames), address(&m_written),
                             address(&m_read)) == 0) {
        StopPump();
        m_wallClock = std::make_unique<WallClockAudioDevice>(m_mixer);
        return "audio: the page's output did not start; playing silently on the wall clock";
    }
    m_playing = true;
    char* kind = zorblent_audio_kind();
    std::string note = std::string("audio: Web Audio through ") + kind + ", 44100 Hz stereo";
    std::free(kind);
    return note;
}

void WebAudioDevice::StopPump() {
    m_stop.store(true, std::memory_order_relaxed);
    m_pump.join();
    m_stop.store(false, std::memory_order_relaxed);
}

void WebAudioDevice::Pump() {
    while (!m_stop.load(std::memory_order_relaxed)) {
        std::uint32_t written = m_written.load(std::memory_order_relaxed);
        while (written - m_read.load(std::memory_order_acquire) < kAheadFrames) {
            m_mixer.Render(m_block.data(), kBlockFrames);
            for (int i = 0; i < kBlockFrames; ++i) {
                const std::size_t at =
                    static_cast<std::size_t>((written + static_cast<std::uint32_t>(i)) % kRingFrames) * kAudioChannels;
                m_ring[at] = m_block[static_cast<std::size_t>(i) * 2];
                m_ring[at + 1] = m_block[static_cast<std::size_t>(i) * 2 + 1];
            }
            written += kBlockFrames;
            m_written.store(written, std::memory_order_release);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

std::int64_t WebAudioDevice::HeardFrames(std::int64_t renderedFrames) const {
    if (!m_playing) return 0;
    const std::uint32_t queued = m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
    const std::int64_t heard =
        renderedFrames - static_cast<std::int64_t>(queued) - m_latencyFrames.load(std::memory_order_relaxed);
    return std::clamp<std::int64_t>(heard, 0, renderedFrames);
}

}  // namespace zorblent
