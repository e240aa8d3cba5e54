#include "hosts/desktop/SdlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/WallClockAudioDevice.h"

namespace zorblent {

namespace {

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// While the audio device is looked for, the sound library beneath SDL prints its own lines about
// every card it cannot find (on a machine with no sound card, eight of them); SDL's error says the
// same in one line, which the game prints. Standard error is closed for that moment only.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(dup(STDERR_FILENO)) {
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && nothing >= 0) dup2(nothing, STDERR_FILENO);
        if (nothing >= 0) close(nothing);
    }
    ~QuietStandardError() {
        if (m_saved < 0) return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // waits for a callback in progress
        m_mixer.SetClock(nullptr);
    }
    if (m_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    m_subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees
    // its own format.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        m_error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    m_bufferFrames = obtained.samples > 0 ? obtained.samples : kBufferFrames;
    m_mixer.SetClock(this);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * kAudioChannels);
    static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Fill(float* out, int frames) {
    m_sequence.fetch_add(1, std::memory_order_acq_rel);
    m_renderedBeforeCallback.store(m_rendered, std::memory_order_relaxed);
    m_callbackNanoseconds.store(NowNanoseconds(), std::memory_order_relaxed);
    m_sequence.fetch_add(1, std::memory_order_acq_rel);
    m_mixer.Render(out, frames);
    m_rendered += frames;
}

std::int64_t SdlAudioDevice::HeardFrames(std::int64_t renderedFrames) const {
    std::int64_t before = 0;
    std::int64_t at = 0;
    std::uint32_t sequence = 0;
    do {
        sequence = m_sequence.load(std::memory_order_acquire);
        before = m_renderedBeforeCallback.load(std::memory_order_relaxed);
        at = m_callbackNanoseconds.load(std::memory_order_relaxed);
    } while ((sequence & 1u) != 0 || sequence != m_sequence.load(std::memory_order_acquire));
    if (at == 0) return 0;
    // At a callback the buffer handed over last time is starting to play; it plays out at the
    // sample rate until the next one.
    const std::int64_t since = (NowNanoseconds() - at) * kAudioSampleRate / 1'000'000'000;
    const std::int64_t heard = before - m_bufferFrames + std::clamp<std::int64_t>(since, 0, m_bufferFrames);
    return std::clamp<std::int64_t>(heard, 0, renderedFrames);
}

namespace {

// The wall clock, with the device that did not open kept until the end: closing SDL's audio waits
// for its thread that watches for devices, a tenth of a second that start-up need not pay.
class SilentDesktopAudio final : public PlaybackClock {
public:
    SilentDesktopAudio(Mixer& mixer, std::unique_ptr<SdlAudioDevice> unopened)
        : m_unopened(std::move(unopened)), m_clock(mixer) {}
    std::int64_t HeardFrames(std::int64_t renderedFrames) const override { return m_clock.HeardFrames(renderedFrames); }

private:
    std::unique_ptr<SdlAudioDevice> m_unopened;
    WallClockAudioDevice m_clock;
};

}  // namespace

std::unique_ptr<PlaybackClock> OpenDesktopAudio(Mixer& mixer, std::string& note) {
    auto device = std::make_unique<SdlAudioDevice>(mixer);
    if (device->Open()) {
        note = "audio: SDL output, 44100 Hz stereo";
        return device;
    }
    note = device->Error() + "; playing silently on the wall clock";
    return std::make_unique<SilentDesktopAudio>(mixer, std::move(device));
}

}  // namespace zorblent
