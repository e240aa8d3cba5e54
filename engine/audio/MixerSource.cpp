/*
 * Turns a voice's play, pause, seek and pitch calls into a read position, and mixes its clip from
 * there with linear interpolation. Starts, and seeks or pitch changes while playing, lay an anchor
 * at the current rendered frame count; Mix then moves the read position on by the pitch for each
 * output frame. The reported time does not use that read position: it is worked out from the
 * anchors and the frames heard, which may lag the mix. While the voice is not playing, the rest
 * frame holds its position.
 */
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
    // A playing voice restarts from the top; a paused or stopped one goes on from the rest frame,
    // which SetTime may have moved.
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
    // A negative pitch becomes 0, which leaves the voice playing but holding its place.
    m_pitch = std::max(pitch, 0.0f);
    if (m_state == State::Playing) Reanchor();
}

void MixerSource::StartAt(double clipFrame, bool keepHeardTail) {
    // This must come before the state and anchor are overwritten: a restart or seek keeps the old
    // anchor for audio still to be heard, while a start from rest has none to keep.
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
    // With the listener at 8379 and a seek to clip frame 44100 anchored at 8820, the old anchor
    // still counts; at 9261 the new one gives 44100 + 441 = 44541 at rate 1.
    const Anchor& a = (heard >= m_anchor.outputFrame || !m_previous.valid) ? m_anchor : m_previous;
    // After a start from rest the listener may not have reached the anchor yet; elapsed is then 0
    // and the position waits at the start frame.
    const double elapsed = static_cast<double>(std::max<std::int64_t>(heard - a.outputFrame, 0));
    return WrapOrClamp(a.clipFrame + elapsed * a.rate);
}

double MixerSource::ClipFrames() const {
    return m_clip != nullptr ? static_cast<double>(m_clip->Frames()) : 0.0;
}

double MixerSource::WrapOrClamp(double clipFrame) const {
    const double length = ClipFrames();
    if (length <= 0.0) return 0.0;
    // For a length of 1000, 2300 gives 300 and -100 gives 900.
    if (m_loop) return clipFrame - std::floor(clipFrame / length) * length;
    return std::clamp(clipFrame, 0.0, length);
}

// Adds the frames read from `left` and `right` (none for a silent clip) at the slots `slotOf`
// gives each clip frame; a frame whose slot is -1 (a stream's not read yet) adds silence.
template <class SlotOf>
void MixerSource::MixFrom(const std::int16_t* left, const std::int16_t* right, const SlotOf& slotOf, float* out,
                          int frames) {
    const double length = ClipFrames();
    const auto last = static_cast<std::int64_t>(length) - 1;
    const double step = m_pitch;
    const float volume = m_volume * m_gain;
    double pos = m_readFrame;
    for (int i = 0; i < frames; ++i) {
        // Without samples the position still moves on, so a clip that loads late is joined where
        // it would have been by then, and a voice that does not loop still ends.
        if (left != nullptr) {
            const auto index = static_cast<std::int64_t>(pos);
            const std::int64_t a = slotOf(index);
            // The last frame's neighbour is frame 0 in a loop, so the join is interpolated too,
            // and otherwise the frame itself.
            const std::int64_t b = slotOf(index < last ? index + 1 : (m_loop ? 0 : index));
            if (a >= 0 && b >= 0) {
                const auto frac = static_cast<float>(pos - static_cast<double>(index));
                const float al = FromPcm(left[a]), bl = FromPcm(left[b]);
                const float ar = FromPcm(right[a]), br = FromPcm(right[b]);
                out[2 * i] += (al + (bl - al) * frac) * volume;
                out[2 * i + 1] += (ar + (br - ar) * frac) * volume;
            }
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

void MixerSource::Mix(float* out, int frames) {
    if (m_state != State::Playing) return;
    // A voice without a clip also has 0 frames, so m_clip is not null below this line.
    if (ClipFrames() <= 0.0) return;
    const ClipData* data = m_clip->Data();
    if (data != nullptr && data->stream != nullptr) {
        // Played from its file: the ring's slots, and the feeder told where to read ahead of.
        MusicStream& stream = *data->stream;
        MixFrom(
            stream.Left(), stream.Right(), [&stream](std::int64_t frame) { return stream.SlotOf(frame); }, out, frames);
        // A voice that has just played out asks for frame 0, matching its rewind.
        stream.Want(m_state == State::Playing ? static_cast<std::int64_t>(m_readFrame) : 0);
        return;
    }
    const bool audible = data != nullptr && !data->Silent();
    MixFrom(
        audible ? data->left.data() : nullptr, audible ? data->right.data() : nullptr,
        [](std::int64_t frame) { return frame; }, out, frames);
}

}  // namespace zorblent
