#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <span>

#include "engine/audio/ClipCacheFile.h"

namespace zorblent {

MusicStream::MusicStream(std::unique_ptr<ByteReader> file, std::int64_t frames, bool loops, std::string name,
                         std::function<void(const std::string& line)> report)
    : m_file(std::move(file)),
      m_frames(frames),
      m_loops(loops),
      m_name(std::move(name)),
      m_report(std::move(report)),
      m_left(static_cast<std::size_t>(kRingFrames)),
      m_right(static_cast<std::size_t>(kRingFrames)) {}

bool MusicStream::Read(std::int64_t first, std::int64_t count, std::int16_t* left, std::int16_t* right,
                       std::string* error) {
    // The file holds the whole left channel, then the whole right one.
    const auto frameBytes = static_cast<std::uint64_t>(sizeof(std::int16_t));
    const std::uint64_t leftAt = kClipCacheHeaderBytes + static_cast<std::uint64_t>(first) * frameBytes;
    const std::uint64_t rightAt = leftAt + static_cast<std::uint64_t>(m_frames) * frameBytes;
    const auto bytes = static_cast<std::size_t>(count) * sizeof(std::int16_t);
    return m_file->ReadAt(leftAt, std::span<char>(reinterpret_cast<char*>(left), bytes), error) &&
           m_file->ReadAt(rightAt, std::span<char>(reinterpret_cast<char*>(right), bytes), error);
}

// Lock held: the frames well behind the voice's are done with; a voice outside the window (a
// seek) starts a new one there.
void MusicStream::FollowVoice() {
    const std::int64_t wanted = std::clamp<std::int64_t>(m_wanted, 0, m_frames - 1);
    std::int64_t d = wanted - m_start;
    if (d < 0 && m_loops) d += m_frames;
    if (d < 0 || d > m_count) {
        m_start = wanted;
        m_startSlot = 0;
        m_count = 0;
        return;
    }
    d = std::max<std::int64_t>(d - kKeptBehindFrames, 0);
    m_start = m_loops && m_start + d >= m_frames ? m_start + d - m_frames : m_start + d;
    m_startSlot = (m_startSlot + d) % kRingFrames;
    m_count -= d;
}

void MusicStream::Feed(std::mutex& mixLock) {
    if (m_frames <= 0) return;
    while (true) {
        std::int64_t from = 0, frames = 0, slot = 0;
        {
            std::lock_guard lock(mixLock);
            // After a failed read what was read still plays out, and nothing more.
            FollowVoice();
            if (m_failed) return;
            const std::int64_t room = kRingFrames - m_count;
            std::int64_t end = m_start + m_count;
            if (end >= m_frames) {
                if (!m_loops) return;
                end -= m_frames;
            }
            slot = (m_startSlot + m_count) % kRingFrames;
            frames = std::min({kBlockFrames, room, m_frames - end, kRingFrames - slot});
            // A read is made a block at a time, or what is left of the clip or the ring's end.
            if (frames <= 0 || (frames < kBlockFrames && room < kBlockFrames)) return;
            from = end;
        }
        // The slots past the window are the feeder's alone until the count takes them in.
        const auto at = static_cast<std::size_t>(slot);
        if (!Read(from, frames, m_left.data() + at, m_right.data() + at, &m_error)) {
            {
                std::lock_guard lock(mixLock);
                m_failed = true;
            }
            if (m_report) m_report(m_name + ": " + m_error + "; the music goes on in silence");
            return;
        }
        std::lock_guard lock(mixLock);
        m_count += frames;
    }
}

}  // namespace zorblent
