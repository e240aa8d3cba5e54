#include "engine/audio/MixerSource.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerClip.h"
#include "engine/audio/MusicStream.h"

namespace zorblent {

MixerSource::MixerSource(Mixer& mixer, MixerClip* clip, bool loop, float volume)
    : m_mixer(mixer), m_clip(clip), m_loop(loop), m_volume(volume) {}

AudioClip* MixerSource::Clip() {
    return m_clip;
}

void MixerSource::Play() {
    std::lock_guard lock(m_mixer.MixLock());
    if (m_state == State::Playing) {
        StartAt(0.0, true);
    } else {
        StartAt(m_restFrame, false);
    }
}

void MixerSource::Stop() {
    std::lock_guard lock(m_mixer.MixLock());
    m_state = State::Stopped;
    m_restFrame = 0.0;
    TellStream(0.0);
}

void MixerSource::Pause() {
    std::lock_guard lock(m_mixer.MixLock());
    if (m_state != State::Playing) return;
    // Resume from what was heard, not from what was rendered ahead of it.
    m_restFrame = HeardClipFrame();
    m_state = State::Paused;
}

void MixerSource::UnPause() {
    std::lock_guard lock(m_mixer.MixLock());
    if (m_state == State::Paused) StartAt(m_restFrame, false);
}

void MixerSource::SetVolume(float gain) {
    std::lock_guard lock(m_mixer.MixLock());
    m_gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

bool MixerSource::IsPlaying() const {
    std::lock_guard lock(m_mixer.MixLock());
    return m_state == State::Playing;
}

float MixerSource::Time() const {
    std::lock_guard lock(m_mixer.MixLock());
    const double frame = m_state == State::Playing ? HeardClipFrame() : m_restFrame;
    return static_cast<float>(FramesToSeconds(frame));
}

void MixerSource::SetTime(float seconds) {
    std::lock_guard lock(m_mixer.MixLock());
    const double frame = std::clamp(SecondsToFrames(static_cast<double>(seconds)), 0.0, ClipFrames());
    if (m_state == State::Playing) {
        StartAt(frame, true);
    } else {
        m_restFrame = frame;
        TellStream(frame);
    }
}

float MixerSource::Pitch() const {
    std::lock_guard lock(m_mixer.MixLock());
    return m_pitch;
}

void MixerSource::SetPitch(float pitch) {
    std::lock_guard lock(m_mixer.MixLock());
    m_pitch = std::max(pitch, 0.0f);
    if (m_state == State::Playing) Reanchor();
}

void MixerSource::StartAt(double clipFrame, bool keepHeardTail) {
    m_previous = keepHeardTail && m_state == State::Playing ? m_anchor : Anchor{};
    m_state = State::Playing;
    m_readFrame = WrapOrClamp(clipFrame);
    m_anchor = {m_mixer.RenderedFrames(), m_readFrame, static_cast<double>(m_pitch), true};
    TellStream(m_readFrame);
}

// A clip played from its file reads ahead of where this voice will read next.
void MixerSource::TellStream(double clipFrame) {
    const ClipData* data = m_clip != nullptr ? m_clip->Data() : nullptr;
    if (data == nullptr || data->stream == nullptr) return;
    data->stream->Want(static_cast<std::int64_t>(clipFrame));
    m_mixer.WakeFeeder();
}

void MixerSource::Reanchor() {
    m_previous = m_anchor;
    m_anchor = {m_mixer.RenderedFrames(), m_readFrame, static_cast<double>(m_pitch), true};
}

double MixerSource::HeardClipFrame() const {
    const std::int64_t heard = m_mixer.HeardFrames();
    const Anchor& a = (heard >= m_anchor.outputFrame || !m_previous.valid) ? m_anchor : m_previous;
    const double elapsed = static_cast<double>(std::max<std::int64_t>(heard - a.outputFrame, 0));
    return WrapOrClamp(a.clipFrame + elapsed * a.rate);
}

double MixerSource::ClipFrames() const {
    return m_clip != nullptr ? static_cast<double>(m_clip->Frames()) : 0.0;
}

double MixerSource::WrapOrClamp(double clipFrame) const {
    const double length = ClipFrames();
    if (length <= 0.0) return 0.0;
    if (m_loop) return clipFrame - std::floor(clipFrame / length) * length;
    return std::clamp(clipFrame, 0.0, length);
}

void MixerSource::Mix(float* out, int frames) {
    if (m_state != State::Playing) return;
    const double length = ClipFrames();
    if (length <= 0.0) return;
    const ClipData* data = m_clip->Data();
    if (data != nullptr && data->stream != nullptr) {
        MixStreamed(*data->stream, out, frames);
        return;
    }
    const bool audible = data != nullptr && !data->Silent();
    const std::int16_t* left = audible ? data->left.data() : nullptr;
    const std::int16_t* right = audible ? data->right.data() : nullptr;
    const auto last = static_cast<std::int64_t>(length) - 1;
    const double step = m_pitch;
    const float volume = m_volume * m_gain;
    double pos = m_readFrame;
    for (int i = 0; i < frames; ++i) {
        if (audible) {
            const auto index = static_cast<std::int64_t>(pos);
            const auto frac = static_cast<float>(pos - static_cast<double>(index));
            const std::int64_t next = index < last ? index + 1 : (m_loop ? 0 : index);
            const float al = FromPcm(left[index]), bl = FromPcm(left[next]);
            const float ar = FromPcm(right[index]), br = FromPcm(right[next]);
            out[2 * i] += (al + (bl - al) * frac) * volume;
            out[2 * i + 1] += (ar + (br - ar) * frac) * volume;
        }
        pos += step;
        if (pos >= length) {
            if (!m_loop) {
                // A sound that has played out stops and rewinds, ready to be played afresh.
                m_state = State::Stopped;
                m_restFrame = 0.0;
                return;
            }
            pos -= length;
        }
    }
    m_readFrame = pos;
}

}  // namespace zorblent

namespace zorblent {

// As Mix, from the stream's ring: a frame not read yet plays as silence, and the position moves on
// regardless, as the clock does.
void MixerSource::MixStreamed(MusicStream& stream, float* out, int frames) {
    const double length = ClipFrames();
    const auto last = static_cast<std::int64_t>(length) - 1;
    const std::int16_t* left = stream.Left();
    const std::int16_t* right = stream.Right();
    const double step = m_pitch;
    const float volume = m_volume * m_gain;
    double pos = m_readFrame;
    for (int i = 0; i < frames; ++i) {
        const auto index = static_cast<std::int64_t>(pos);
        const std::int64_t next = index < last ? index + 1 : (m_loop ? 0 : index);
        const std::int64_t a = stream.SlotOf(index);
        const std::int64_t b = stream.SlotOf(next);
        if (a >= 0 && b >= 0) {
            const auto frac = static_cast<float>(pos - static_cast<double>(index));
            const float al = FromPcm(left[a]), bl = FromPcm(left[b]);
            const float ar = FromPcm(right[a]), br = FromPcm(right[b]);
            out[2 * i] += (al + (bl - al) * frac) * volume;
            out[2 * i + 1] += (ar + (br - ar) * frac) * volume;
        }
        pos += step;
        if (pos >= length) {
            if (!m_loop) {
                m_state = State::Stopped;
                m_restFrame = 0.0;
                stream.Want(0);
                return;
            }
            pos -= length;
        }
    }
    m_readFrame = pos;
    stream.Want(static_cast<std::int64_t>(pos));
}

}  // namespace zorblent
